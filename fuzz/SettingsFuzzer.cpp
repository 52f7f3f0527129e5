/*
 * Parses each input into a settings tree, runs lookups on it, copies it and walks both trees,
 * converting their attributes and checking the links between parent and child. The copy then loses
 * the first child of a window and is walked again from there. Conversion results are dropped: the
 * conversions only have to cope with the text they are given.
 */
#include "engine/core/Settings.h"
#include "fuzz/support/FuzzTarget.h"

namespace nf::fuzz
{
namespace
{

using namespace core;

// Several values sit at the edge of a type: -2147483648 is the smallest 32-bit int, 65535 the
// largest 16-bit unsigned value, and -16777216 has the bits 0xFF000000.
constexpr std::string_view kDocument = R"(<?xml version="1.0" encoding="utf-8"?>
<settings company="Me &amp; Co" version="1.5" debug="true" count="-2147483648" port="65535"/>
<window id="main" position="10 -2.5e3" color="#255 1 2 3" tint="-16777216">
  <named_object name="caption">
    <label text="$12" id="a"><named_object name="inner"><image/></named_object></label>
  </named_object>
  <button id="a" id="b"/>
</window>)";

void ConvertAttribute(const CSettingsGroup& group, std::string_view name)
{
    group.GetBool(name);
    group.GetInt(name);
    group.GetUShort(name);
    group.GetFloat(name);
    group.GetColor(name);
    group.GetVector2Attribute(name);
    group.GetWideString(name);
    Name text;
    group.GetFixedString(name, text);
}

/// Converts every attribute of a tree to every type and looks every element up; returns how many elements there are.
size_t Walk(const CSettingsGroup& group)
{
    for (int index = 0; index < group.GetAttributeCount(); ++index)
    {
        const std::string_view name = group.GetAttributeName(index).GetView();
        EXPECT_TRUE(group.HasAttribute(name));
        ConvertAttribute(group, name);
    }

    // Starts at 1 for the group itself, so a leaf returns 1 and a group with two leaves returns 3.
    size_t count = 1;
    for (const SettingsGroupPtr& child : group.GetChildren())
    {
        EXPECT_EQ(child->GetParent(), &group);
        // Siblings may share a name, so the lookup has to find some child, not necessarily this
        // one.
        EXPECT_TRUE(group.FindChild(child->GetName().GetView()));
        group.IsNamedChild(*child);
        child->FindNextSibling();
        count += Walk(*child);
    }
    return count;
}

/// The settings tree: loading, lookups, conversions, copying and pruning.
class CSettingsTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override { return {{"game.xml", ToBytes(kDocument)}}; }

    void Run(ByteSpan file) override
    {
        CSettings settings;
        settings.ParseXml(AsText(file)); // What precedes a fault stays in the tree.
        settings.GetChild("image", true);
        settings.GetChild("window").GetNamedChild("inner", true);
        settings.GetChildByAttribute("button", "id", "a", true);

        CSettingsGroup copy;
        settings.CopyTo(copy);
        // Only the element counts are compared. Walking the copy also proves that the parents of
        // its elements lie in the copy and not in the source tree.
        EXPECT_EQ(Walk(settings), Walk(copy));

        if (CSettingsGroup* window = copy.FindChild("window"))
        {
            window->RemoveChild(window->FindFirstChild());
            Walk(*window);
        }
    }
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CSettingsTarget>();
}

} // namespace nf::fuzz
