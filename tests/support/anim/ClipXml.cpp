/*
 * Turns a tree of nodes into XML text, writes it to the clip file and loads the declarations from
 * there, so tests go through the real loader.
 */
#include "tests/support/anim/ClipXml.h"

#include "engine/anim/ClipDeclarations.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace nf::test
{

std::string XmlNode::ToText() const
{
    std::string text = "<" + Name;
    for (const auto& [name, value] : Attributes)
        text += " " + name + "=\"" + value + "\"";
    // A childless element closes itself: a node "kp" with time 5 gives `<kp time="5"/>`.
    if (Children.empty())
        return text + "/>";
    text += ">";
    for (const XmlNode& child : Children)
        text += child.ToText();
    return text + "</" + Name + ">";
}

std::string MakeXmlDocument(const XmlNode& root)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + root.ToText();
}

void DeclareClips(const XmlNode& root)
{
    WriteFile("properties/clips.xml", MakeXmlDocument(root));
    // A failed load marks the test as failed, but the test goes on.
    EXPECT_TRUE(misc::CClipDeclarations::Instance().Load());
}

void DeclareClips(std::initializer_list<XmlNode> clips)
{
    DeclareClips(XmlNode("clips", {}, clips));
}

} // namespace nf::test
