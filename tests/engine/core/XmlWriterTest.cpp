/*
 * Checks the bytes that CXmlWriter builds and saves, and reads them back through ParseXml for the
 * round trip. A CXmlElement writes its end on Close or when it is destroyed, so the inner blocks
 * of the tests decide when the text is complete. The last test lowers the file size limit of the
 * process to make a save fail, then looks at the result, the folder and the log.
 */
#include "engine/core/XmlWriter.h"

#include "engine/core/TextConversion.h"
#include "engine/core/XmlReader.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestFiles.h"

#include <gmock/gmock.h>

#include <csignal>
#include <map>

#include <sys/resource.h>

namespace nf::core
{
namespace
{

using Attributes = std::map<std::string, std::string>;
using testing::ElementsAre;

// Gathers the attributes of all elements in one map; emplace keeps the first of two equal names.
Attributes ReadAttributes(const std::string& document)
{
    const auto onAttribute = [](void* user, XmlElementFrame*, int, XmlSpan name, XmlSpan value, bool) {
        static_cast<Attributes*>(user)->emplace(name.GetView(), value.GetView());
    };
    Attributes read;
    EXPECT_TRUE(ParseXml(document.data(), document.size(), &read, nullptr, onAttribute, nullptr, nullptr, nullptr));
    return read;
}

/// Makes every write beyond a file size fail, as on a full disk.
class CFileSizeLimit
{
public:
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignoring it first
    // turns the event into a failed write.
    explicit CFileSizeLimit(rlim_t bytes) : m_PreviousHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_Previous);
        // Only the soft limit drops. The hard limit stays, since an unprivileged process could not
        // raise it again.
        const rlimit limit{bytes, m_Previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }

    ~CFileSizeLimit()
    {
        // The limit goes back before the handler, so the signal cannot strike in between.
        setrlimit(RLIMIT_FSIZE, &m_Previous);
        std::signal(SIGXFSZ, m_PreviousHandler);
    }

private:
    rlimit m_Previous{};
    sighandler_t m_PreviousHandler;
};

TEST(XmlWriter, SavesExactBytesThatReadBack)
{
    // Holds the five characters with named references, a non-ASCII letter, a character that takes
    // a surrogate pair in UTF-16, and a tab, which must be written as a reference because XML
    // parsers turn a literal tab in an attribute into a space.
    const std::u16string_view player = u"\"Zoë\" & <\U0001F511>\t'";
    CXmlWriter writer(true);
    {
        CXmlElement settings(writer, "GameSettings");
        settings.WriteInt("screen_mode", -1);
        settings.WriteUShort("volume", 65535);
        settings.WriteBool("preserve_aspect_ratio", true);
        settings.WriteEscapedAttribute("player", player);
    }
    ASSERT_TRUE(writer.Save(u"settings.xml"));

    const std::string saved = test::ReadFile("settings.xml");
    EXPECT_EQ(saved, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<GameSettings screen_mode=\"-1\" volume=\"65535\" preserve_aspect_ratio=\"true\" "
                     "player=\"&quot;Zoë&quot; &amp; &lt;\U0001F511&gt;&#x09;&apos;\" />\n");
    EXPECT_EQ(ReadAttributes(saved), (Attributes{{"screen_mode", "-1"},
                                                 {"volume", "65535"},
                                                 {"preserve_aspect_ratio", "true"},
                                                 {"player", WideToUtf8(player)}}));
}

TEST(XmlWriter, NestsElementsAndClosesEachOnce)
{
    CXmlWriter writer(false);
    {
        CXmlElement root(writer, "a");
        root.WriteAttribute("raw", "<");
        CXmlElement first(root, "b");
        // The destructor runs later on this closed element and must not write a second end.
        first.Close();
        CXmlElement second(root, "c");
        // Text may follow only once the start tag is closed. It also makes the element end with
        // "</c>" instead of " />".
        second.CloseStartTag();
        writer.AppendEscaped(u"1<2\x1F");
    }
    EXPECT_EQ(writer.GetBuffer(), "<a raw=\"<\" >\n<b />\n<c >\n1&lt;2&#x1F;</c>\n</a>\n");
}

TEST(XmlWriter, LosesNothingAtBlockBorders)
{
    CXmlWriter writer(false);
    std::string expected;
    char fill = 'a';
    // Covers an exactly full block, one byte behind it, a piece that spans several blocks, and an
    // empty piece. Each piece has its own letter, so a lost or swapped one shows.
    for (const size_t size : {CXmlWriter::kBlockSize, size_t{1}, 2 * CXmlWriter::kBlockSize + 5, size_t{0}})
    {
        const std::string piece(size, fill++);
        writer.Append(piece);
        expected += piece;
    }
    ASSERT_TRUE(writer.Save(u"large.xml"));
    EXPECT_TRUE(test::ReadFile("large.xml") == expected);
    EXPECT_TRUE(writer.GetBuffer() == expected);
}

TEST(XmlWriter, AFailedSaveIsReportedAndLeavesThePreviousFile)
{
    test::CLogCapture log;
    test::WriteFile("anna.prf", "previous");
    CXmlWriter writer(true);
    bool saved = true;
    {
        // Ten bytes are fewer than the XML declaration needs, so the write fails after the file
        // was opened. The result is checked after this block, when output of the test itself is no
        // longer limited.
        const CFileSizeLimit fullDisk(10);
        saved = writer.Save(u"anna.prf");
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(writer.Save(u"missing/anna.prf"));

    EXPECT_EQ(test::ReadFile("anna.prf"), "previous");
    std::vector<std::u16string> files;
    FindFiles(files, u"*");
    // A temporary file left behind by either failed save would appear here.
    EXPECT_THAT(files, ElementsAre(u"anna.prf"));
    EXPECT_THAT(log.GetLines(), ElementsAre("[xmlwriter][3]: Cannot open file to save (\"anna.prf\")",
                                            "[xmlwriter][3]: Cannot open file to save (\"missing/anna.prf\")"));
}

} // namespace
} // namespace nf::core
