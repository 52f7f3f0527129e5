/*
 * Checks the settings tree from both ends: XML text is parsed into groups of sorted attributes,
 * and the tree is then searched, edited, copied and merged. Most tests pass a short body through
 * Load, which adds the XML declaration, and compare the result as one line of text from Outline.
 * Loads add to the tree that is there, so a test can parse several times into m_Root and look at
 * the sum. Equal attribute values share one stored string in a process-wide pool, so some tests
 * compare addresses or byte counts instead of text. The file tests write their own files and read
 * failures back from the captured log.
 */
#include "engine/core/Settings.h"

#include "engine/core/FileSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Printers.h"
#include "tests/support/TestFiles.h"
#include "tools/pack/PackWriter.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <map>

namespace nf::core
{
namespace
{

using testing::HasSubstr;

// Puts the declaration in front because a load fails when the first tag is anything else. It is 38
// bytes long, which the byte offsets in the failed-load test include.
std::string Document(std::string_view body)
{
    return R"(<?xml version="1.0" encoding="utf-8"?>)" + std::string(body);
}

/// The tree below a group, as "a(b c) d".
std::string Outline(const CSettingsGroup& group)
{
    std::string outline;
    for (const CSettingsGroup* child = group.FindFirstChild(); child; child = child->FindNextSibling())
    {
        outline.append(outline.empty() ? "" : " ").append(child->GetName().GetView());
        if (child->GetChildCount() > 0)
            outline += "(" + Outline(*child) + ")";
    }
    return outline;
}

// The log capture is a member, so it lives as long as the test and holds the messages of each
// load.
class Settings : public testing::Test
{
protected:
    // ASSERT_TRUE returns from Load alone, so after a failed parse the test body still goes on
    // with whatever was read.
    void Load(std::string_view body) { ASSERT_TRUE(m_Root.ParseXml(Document(body))); }

    CSettings m_Root;
    test::CLogCapture m_Log;
};

// The wrapper's tag and its name attribute match in any letter case, while ordinary tags keep
// theirs: window and Window are two different children. The name goes to the first element inside,
// so the button gets it and the label stays nameless.
TEST_F(Settings, NamedObjectsNameTheirContentAndStayOutOfTheTree)
{
    Load(R"(<window>
              <NAMED_object NAME="ok &amp; close" other="ignored"><button id="1"/><label id="2"/></NAMED_object>
              <panel><named_object name="hidden"><image/></named_object></panel>
              <named_object name="frame"><box><named_object name="inner"><image id="3"/></named_object></box></named_object>
            </window>
            <Window/>)");
    EXPECT_EQ(Outline(m_Root), "window(button label panel(image) box(image)) Window");
    EXPECT_EQ(m_Root.GetChildCount("window"), 1);

    const CSettingsGroup& window = m_Root.GetChild("window");
    EXPECT_EQ(window.FindNamedChild("ok & close"), window.FindChild("button"));
    EXPECT_EQ(window.FindNamedChild("inner"), nullptr);
    // The search reaches inner through box, which carries the name frame. The image in panel is
    // not reached in the same way, as panel itself has no name.
    EXPECT_EQ(window.GetNamedChild("inner", true).GetInt("id"), 3);
    EXPECT_EQ(window.FindNamedChild("hidden", true), nullptr) << "only named children are descended into";
}

// With wrappers inside wrappers, each name goes to the first element directly in its own wrapper:
// inner names d, and outer skips the nested wrapper and names e.
TEST_F(Settings, MisplacedNamedObjectsAddToTheNearestGroup)
{
    Load(R"(<named_object name="top"><a/></named_object>
            <named_object><b/></named_object>
            <c><named_object name="outer"><named_object name="inner"><d/></named_object><e/></named_object></c>)");
    EXPECT_EQ(Outline(m_Root), "a b c(d e)");
    EXPECT_EQ(m_Root.GetNamedChild("top").GetName(), "a");
    EXPECT_EQ(m_Root.GetChild("c").GetNamedChild("inner").GetName(), "d");
    EXPECT_EQ(m_Root.GetChild("c").GetNamedChild("outer").GetName(), "e");

    // With a gone, b is the first child left. A name that leaked from the first wrapper into the
    // second would now be found on it.
    m_Root.RemoveChild(m_Root.FindChild("a"));
    EXPECT_EQ(m_Root.FindNamedChild("top"), nullptr) << "the nameless wrapper must not inherit a name";
}

// The text ends inside the value of w. Element b is already in the tree by then, and v, which was
// complete, has to be stored with it even though the parse reports failure.
TEST_F(Settings, TheValuesOfTheLastElementReadBeforeAFaultStay)
{
    EXPECT_FALSE(m_Root.ParseXml(Document(R"(<a><b v="cut_value" w=")")));
    EXPECT_EQ(m_Root.GetChild("b", true).GetAttribute("v"), "cut_value");
}

// Both values contain an entity, so neither can be taken straight from the source text. If the
// second decoding overwrote the first, x would read 3<4 as well.
TEST_F(Settings, EachDecodedValueKeepsItsOwnText)
{
    Load(R"(<a x="1&amp;2" y="3&lt;4"/>)");
    EXPECT_EQ(m_Root.GetChild("a").GetAttribute("x"), "1&2");
    EXPECT_EQ(m_Root.GetChild("a").GetAttribute("y"), "3<4");
}

// A recursive lookup finishes the subtree of one child before it looks at the next sibling, so the
// t inside a wins over the later t at the top. Without the flag only direct children count.
TEST_F(Settings, RecursiveLookupsGoDepthFirstAndGetLookupsChain)
{
    Load(R"(<a><t id="x" at="deep"/><u id="y"/></a><t id="x" at="top"/><t at="no id"/><t id="" at="empty id"/>)");
    EXPECT_EQ(m_Root.GetChild("t").GetAttribute("at"), "top");
    EXPECT_EQ(m_Root.GetChild("t", true).GetAttribute("at"), "deep");
    EXPECT_EQ(m_Root.GetChildByAttribute("t", "id", "x").GetAttribute("at"), "top");
    EXPECT_EQ(m_Root.GetChildByAttribute("t", "id", "x", true).GetAttribute("at"), "deep");
    // An empty value matches only an attribute that is present and empty. The t without an id
    // comes earlier in the document and has to be passed over.
    EXPECT_EQ(m_Root.GetChildByAttribute("t", "id", "").GetAttribute("at"), "empty id");
    EXPECT_EQ(m_Root.FindChildByAttribute("t", "id", "y", true), nullptr);
    // A failed Get lookup returns the one shared empty group, whose own lookups return it again.
    // Comparing addresses proves that no step of the chain made a new group.
    EXPECT_EQ(&m_Root.GetChild("none").GetChild("t").GetFirstChild().GetNextSibling(), &CSettingsGroup::GetEmpty());
}

// Sorting is by name and keeps duplicates in document order, so a=1 stays ahead of a=2 and a
// lookup by name gives 1.
TEST_F(Settings, AttributesAreSortedAndEqualValuesShared)
{
    Load(R"(<a b="same" a="1" c="3" a="2"/><z y="same"/>)");
    const CSettingsGroup& group = m_Root.GetFirstChild();
    std::string names;
    // Starts one below the first index and ends one past the last; both give an empty name, so
    // they add nothing to the text.
    for (int i = -1; i <= group.GetAttributeCount(); ++i)
        names += group.GetAttributeName(i).GetView();
    EXPECT_EQ(names, "aabc");
    EXPECT_EQ(group.GetAttribute("a"), "1");
    // Compares addresses, not text: same occurs in two elements but is stored once.
    EXPECT_EQ(&group.GetAttribute("b"), &m_Root.GetChild("z").GetAttribute("y"));
}

// Guards the sharing of values against a comparison that skips a byte or the length. For size 3
// the list gets abc, #bc, a#c, ab# and abc again: the first four must be stored apart and the last
// must reuse the first.
TEST_F(Settings, ValuesThatDifferInAnyByteOrInLengthStayApartAndEqualOnesAreShared)
{
    // Of each length, a text and its copies with one byte changed, then the text again; and more short texts of a
    // few lengths than a load keeps at hand.
    std::vector<std::string> values;
    // Gives 400 different numbers of one to four digits.
    for (int number = 0; number < 1200; number += 3)
        values.push_back(std::to_string(number));
    for (size_t size = 0; size <= 12; ++size)
    {
        std::string text;
        for (size_t i = 0; i < size; ++i)
            text += static_cast<char>('a' + i);
        values.push_back(text);
        for (size_t at = 0; at < size; ++at)
        {
            std::string other = text;
            other[at] = '#';
            values.push_back(other);
        }
        values.push_back(text);
    }
    std::string body;
    for (const std::string& value : values)
        body += "<e v=\"" + value + "\"/>";
    Load(body);

    const CSettingsGroup* group = m_Root.FindFirstChild();
    std::map<std::string, const std::string*> stored;
    for (const std::string& value : values)
    {
        ASSERT_NE(group, nullptr);
        const std::string& text = group->GetAttribute("v");
        EXPECT_EQ(text, value);
        // emplace keeps the address seen first for a text, so a repeated value that was stored a
        // second time shows up as a different address.
        const auto [known, added] = stored.emplace(value, &text);
        EXPECT_EQ(known->second, &text) << value;
        group = group->FindNextSibling();
    }
}

TEST_F(Settings, ALoadCountsEachNewValueOnceAndItsTreeGivesEveryReferenceBack)
{
    CSettingsStringPool& pool = CSettingsStringPool::Instance();
    // Read before known is created, so the 12 bytes of held_before (11 characters and 1) count as
    // growth in both checks below.
    const size_t before = pool.GetReferencedBytes();
    const CSettingsRefCountedConstString known("held_before");
    {
        CSettings settings;
        ASSERT_TRUE(settings.ParseXml(Document(
            R"(<a v="only_here_1" w="held_before"><b v="twice_here" w="twice_here"/></a><c v="twice_here"/>)")));
        // Length + 1 for each value the pool did not hold yet; the one held already is counted once.
        EXPECT_EQ(pool.GetReferencedBytes(), before + 12 + 12 + 11);
        EXPECT_EQ(settings.GetChild("b", true).GetAttribute("v"), "twice_here");
    }
    // The tree is destroyed here, and only the string held by known remains counted.
    EXPECT_EQ(pool.GetReferencedBytes(), before + 12);
    EXPECT_EQ(known.GetString(), "held_before");
}

// Neighbouring elements repeat an attribute order, change it, drop attributes or have none, so an
// order worked out for one element and wrongly applied to the next would show.
TEST_F(Settings, EveryElementSortsItsOwnAttributes)
{
    Load(R"(<e c="1" a="2" b="3"/><e c="4" a="5" b="6"/><e a="7" c="8" b="9"/><e c="x" a="y"/><e/><e b="1" b="2"/>)");
    std::string sorted;
    for (const CSettingsGroup* group = m_Root.FindFirstChild(); group; group = group->FindNextSibling())
    {
        for (int i = 0; i < group->GetAttributeCount(); ++i)
        {
            const std::string_view name = group->GetAttributeName(i).GetView();
            // Reads the value by name, not by index, so the duplicate b of the last element prints
            // its first value twice: b=1 b=1.
            sorted.append(name).append("=").append(group->GetAttribute(name)).append(" ");
        }
        sorted += "| ";
    }
    EXPECT_EQ(sorted, "a=2 b=3 c=1 | a=5 b=6 c=4 | a=7 b=9 c=8 | a=y c=x | | b=1 b=1 | ");
}

TEST_F(Settings, LoadedGroupsOutliveTheirRootAndStayEditable)
{
    SettingsGroupPtr kept;
    {
        CSettings root;
        ASSERT_TRUE(root.ParseXml(Document(R"(<a><b x="1"><c/></b><d/></a>)")));
        // Takes a shared reference to b, a grandchild of the root, which keeps b and its child c
        // alive after the root is destroyed.
        kept = root.GetFirstChild().GetChildren()[0];
        root.FindChild("a")->FindChild("d")->AddAttribute("y", "2");
    }
    // The parent link must be cleared when the parent dies, or it would point to freed memory.
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(kept->GetInt("x"), 1);
    EXPECT_EQ(Outline(*kept), "c");

    // Added out of order on purpose: with x from the document there are five attributes, and a
    // must come first.
    for (const std::string name : {"w", "a", "z", "m"})
        kept->AddAttribute(name, name + "!");
    kept->AddChild(std::make_shared<CSettingsGroup>("e"), "named");
    kept->RemoveChild(kept->FindChild("c"));
    EXPECT_EQ(kept->GetAttributeCount(), 5);
    EXPECT_EQ(kept->GetAttributeName(0), "a");
    EXPECT_EQ(kept->GetAttribute("z"), "z!");
    EXPECT_EQ(kept->FindNamedChild("named"), kept->FindChild("e"));
    EXPECT_EQ(Outline(*kept), "e");
}

// An attribute that is present but empty counts as read: ReadInt returns true and replaces 7 with
// 0. A missing one returns false and leaves the variable alone.
TEST_F(Settings, ReadKeepsTheDefaultOnlyForAMissingAttribute)
{
    Load("<a empty='' text='Gr\xC3\xBC\xC3\x9F'/>");
    const CSettingsGroup& group = m_Root.GetFirstChild();
    int32_t number = 7;
    EXPECT_FALSE(group.ReadInt("missing", number));
    EXPECT_EQ(number, 7);
    EXPECT_TRUE(group.ReadInt("empty", number));
    EXPECT_EQ(number, 0);
    EXPECT_EQ(group.GetColor("missing"), Color(0u));
    EXPECT_EQ(group.GetWideString("text"), u"Gr\u00FC\u00DF");

    Name name;
    group.GetFixedString("text", name);
    EXPECT_EQ(name, "Gr\xC3\xBC\xC3\x9F");
}

// Siblings are linked to each other, so each removal or move has to repair the links on both
// sides. Outline walks those links and would expose a broken one.
TEST_F(Settings, LinksStaySoundWhenChildrenAreRemovedMovedOrOutliveTheirParent)
{
    Load("<a/><b><x/></b><c/><d/>");
    m_Root.RemoveChild(m_Root.FindChild("x", true)); // Not a child.
    m_Root.RemoveChild(m_Root.FindChild("a"));
    EXPECT_EQ(Outline(m_Root), "b(x) c d");

    // With a removed, index 1 is c. Adding it to other also takes it out of m_Root.
    const SettingsGroupPtr moved = m_Root.GetChildren()[1];
    {
        CSettingsGroup other("other");
        other.AddChild(moved);
        EXPECT_EQ(Outline(m_Root), "b(x) d");
    }
    // Neither its former neighbour d nor anything of the destroyed parent may still be linked.
    EXPECT_EQ(moved->FindNextSibling(), nullptr);
}

// The target keeps its own children and gets the copies after them, while its attributes and its
// name are replaced. That is why the remaining group prints as source(kept x y(z)).
TEST_F(Settings, CopyToAppendsDeepCopiesAndReplacesAttributes)
{
    Load(
        R"(<source a="1"><x/><named_object name="n"><y><z b="2"/></y></named_object></source><target old="1"><kept/></target>)");
    CSettingsGroup& target = *m_Root.FindChild("target");
    m_Root.GetChild("source").CopyTo(target);
    // Removes the original before the checks, so they pass only if the copies share no groups with
    // it.
    m_Root.RemoveChild(m_Root.FindFirstChild());

    EXPECT_EQ(Outline(m_Root), "source(kept x y(z))");
    EXPECT_TRUE(target.HasAttribute("a") && !target.HasAttribute("old"));
    EXPECT_EQ(target.GetNamedChild("n").GetChild("z").GetInt("b"), 2);
}

// The same name exists in the pack and on the disk with different content, so the element that
// arrives tells which one was read.
TEST_F(Settings, NarrowPathsGoThroughThePackAndWidePathsToTheDisk)
{
    tools::CPackWriter pack;
    pack.Add("game.xml", Document("<packed/>"));
    ASSERT_TRUE(pack.Save("settings.pack") && CFileSystem::Instance().MountPack("settings.pack"));
    test::WriteFile("game.xml", Document("<loose/>"));

    EXPECT_TRUE(m_Root.LoadXml("game.xml"));
    EXPECT_TRUE(m_Root.LoadXml(u"game.xml"));
    EXPECT_TRUE(m_Root.LoadXml(std::filesystem::absolute("game.xml").u16string()));
    EXPECT_EQ(Outline(m_Root), "packed loose loose");
    EXPECT_EQ(m_Log.Count("[core][0]: CSettings::LoadXml loading "), 3);
    // The file system is shared by the whole process, so the test does not leave its mounted pack
    // to others.
    CFileSystem::DestroyInstance();
}

TEST_F(Settings, AFailedLoadSaysWhyAndKeepsWhatWasRead)
{
    test::WriteFile("cut.xml", Document("<a/><b x='"));
    test::WriteFile("plain.xml", "<c/>");
    std::string deep = Document("");
    // Opens 65 elements, one more than the limit of 64.
    for (int depth = 0; depth <= kXmlMaxDepth; ++depth)
        deep += "<d>";
    test::WriteFile("deep.xml", deep);
    EXPECT_FALSE(m_Root.LoadXml("cut.xml"));
    EXPECT_FALSE(m_Root.LoadXml(u"plain.xml"));
    EXPECT_FALSE(m_Root.LoadXml("deep.xml"));
    EXPECT_FALSE(m_Root.LoadXml("missing.xml"));
    EXPECT_FALSE(m_Root.LoadXml(u"missing.xml"));
    EXPECT_EQ(m_Log.Count("[core][3]: CSettings::LoadXml failed on file "), 5);
    const std::string log = m_Log.GetText();
    // The declaration takes 38 bytes and <a/><b  with its space 7 more, so byte 45 is where the
    // attribute with the unfinished value begins.
    EXPECT_THAT(log, HasSubstr("failed on file cut.xml: the file is cut off at byte 45\n"));
    EXPECT_THAT(log,
                HasSubstr("failed on file plain.xml: the first tag is not an XML declaration <?xml ...?> at byte 0\n"));
    // The 65th <d> starts at 38 + 64 * 3 = 230.
    EXPECT_THAT(log, HasSubstr("failed on file deep.xml: elements nest deeper than 64 at byte 230\n"));
    EXPECT_THAT(log, HasSubstr("failed on file missing.xml: the file was not found\n"));

    EXPECT_TRUE(m_Root.FindChild("a") && m_Root.FindChild("b"));
    EXPECT_EQ(m_Root.GetChild("d").GetChild("d", true).GetName(), "d") << "the open elements stay too";
}

// The fallback pattern is used only when the first one matches no file. The result counts matched
// files, so the damaged one is included: 3.
TEST_F(Settings, LoadsAndMergesTheFilesOfAPatternOrOfItsFallback)
{
    test::WriteFile("first/1.xml", Document("<list id='1'><a/></list><other><x/></other>"));
    test::WriteFile("first/2.xml", Document("<list><b/></list>"));
    test::WriteFile("first/3.xml", "damaged");
    test::WriteFile("second/1.xml", Document("<list><c/></list>"));

    EXPECT_EQ(CSettings().LoadXmlFiles(u"first/*.xml", u"second/*.xml"), 3);
    EXPECT_EQ(CSettings().LoadXmlFiles(u"none/*.xml", u"second/*.xml"), 1);

    // Gathers the children of each list element under one new group and leaves out other. With
    // false as the last argument the children come from the second pattern although the first has
    // matches.
    m_Root.MergeXmlFiles(u"first/*.xml", u"second/*.xml", "merged", "list", true);
    m_Root.MergeXmlFiles(u"first/*.xml", u"second/*.xml", "swapped", "list", false);
    EXPECT_EQ(Outline(m_Root), "merged(a b) swapped(c)");
}

} // namespace
} // namespace nf::core
