/*
 * Checks which callbacks ParseXml makes, in which order, and what it refuses. Trace passes itself
 * as the user pointer, so its static callbacks append to one Events string that the tables compare
 * with the expected text. Most documents get kProlog in front, because a document whose first tag
 * does not name xml is refused before any event. Later tests look at the fault kind and offset,
 * and a last one feeds random pieces to the parser.
 */
#include "engine/core/XmlReader.h"

#include <gtest/gtest.h>

#include <random>

namespace nf::core
{
namespace
{

/// A parse written out: "<name@depth", " name=value", ">", "[text]", "/name" and, when it was refused, "!".
struct Trace
{
    /// Parses from a heap block of the exact size, so that the sanitizer sees any read past the end.
    explicit Trace(std::string_view document)
    {
        const std::vector<char> block(document.begin(), document.end());
        if (!ParseXml(block.data(), block.size(), this, OnStart, OnAttribute, OnDone, OnEnd, OnText))
            Events += '!';
    }

    static Trace& Of(void* user) { return *static_cast<Trace*>(user); }

    static void OnStart(void* user, XmlElementFrame* frames, int index)
    {
        Of(user).Events += '<' + std::string(frames[index].GetName()) + '@' + std::to_string(index);
    }

    static void OnAttribute(void* user, XmlElementFrame*, int, XmlSpan name, XmlSpan value, bool utf8)
    {
        Of(user).Events += ' ' + std::string(name.GetView()) + '=' + std::string(value.GetView());
        // The encoding flag arrives only with an attribute. A document without one leaves this
        // false, so the encoding tests carry an attribute.
        Of(user).Utf8 = utf8;
    }

    static void OnDone(void* user, XmlElementFrame*, int) { Of(user).Events += '>'; }

    static void OnEnd(void* user, XmlElementFrame* frames, int index)
    {
        Of(user).Events += '/' + std::string(frames[index].GetName());
    }

    static void OnText(void* user, XmlElementFrame* frames, int index, bool)
    {
        Of(user).Events += '[' + std::string(frames[index].GetText()) + ']';
    }

    std::string Events;
    bool Utf8 = false;
};

// Naming utf-8 puts the parser into its multi-byte mode. Tests that need single bytes start with a
// bare "<?xml?>" instead.
const std::string kProlog = R"(<?xml version="1.0" encoding="utf-8"?>)";

void ExpectTraces(std::initializer_list<std::pair<std::string, std::string>> cases)
{
    for (const auto& [body, events] : cases)
        EXPECT_EQ(Trace(kProlog + body).Events, events) << body;
}

TEST(XmlReader, ReportsElementsAttributesAndPureText)
{
    // Text is reported just before the end of an element, and only if nothing but text stood
    // between its tags. "<c></c>" therefore gives an empty "[]", while a child or a comment
    // suppresses the text of the element around it and "<b/>" gives no text at all.
    ExpectTraces({
        {R"(<a x="1" y='2'>t</a>)", "<a@0 x=1 y=2>[t]/a"},
        {"<a>\r\n  <b/>\r\n</a>\r\n", "<a@0><b@1>/b/a"},
        {"<a><b>1</b><c></c></a>", "<a@0><b@1>[1]/b<c@1>[]/c/a"},
        {"<a>x<!-- <b> -->y</a>", "<a@0>/a"},
        {R"(<a v="<'/>"/>)", "<a@0 v=<'/>>/a"},
    });
}

TEST(XmlReader, AcceptsSloppyDocuments)
{
    // A named end tag closes the innermost element whatever name it gives. A nameless "</>" also
    // leaves "b", but without a text or end event, which is why "c" gets depth 1 again. After "<a
    // / >" the parse still succeeds but reports nothing more, so "b" does not appear.
    ExpectTraces({
        {"<a></b>", "<a@0>[]/a"},
        {R"(<a x = "1" y "2" font-size="3"/>)", "<a@0 x=1 y=2 font=3>/a"},
        {"outside<a><b>", "<a@0><b@1>"},
        {"<a><b>t</><c/></a>", "<a@0><b@1><c@1>/c/a"},
        {"<a / ><b/>", "<a@0>"},
        {"</x></x><a/>", "<a@0>/a"},
        {"<? pi/>", "<pi@0>/pi"},
    });
}

TEST(XmlReader, DecodesReferencesInValuesAndTexts)
{
    // A decoded reference is not scanned a second time: "&amp;lt;" becomes "&lt;" and stays so.
    // The last row puts 300 bytes behind a reference, so a long remainder has to come through the
    // shortening intact.
    const std::pair<std::string, std::string> cases[] = {
        {"&lt;&gt;&amp;&quot;&apos;", "<>&\"'"},
        {"a&amp;lt;b", "a&lt;b"},
        {"&#65;&#9;", "A\t"},
        {"&#x41;&#x4;&#x4A;", "A\4J"},
        {"&#x4a;", "j"},
        {"&nbsp;", "7;"},
        {"\u20AC&amp;" + std::string(300, 'x'), "\u20AC&" + std::string(300, 'x')},
    };
    // Each source serves both as a value and as a text, so the two must decode alike.
    for (const auto& [source, decoded] : cases)
        ExpectTraces({{"<a v='" + source + "'>" + source + "</a>", "<a@0 v=" + decoded + ">[" + decoded + "]/a"}});
}

TEST(XmlReader, EndsAValueAtItsQuoteWhereverTheQuoteFallsInTheScannedBytes)
{
    // Values of every length up to well past sixteen bytes, ending near the end of the document and far from it: in
    // UTF-8 mode a quote inside a sequence, the other quote and a reference do not end the value.
    for (size_t length = 0; length <= 40; ++length)
    {
        for (const std::string& tail : {std::string(), std::string("<b/>"), std::string(20, ' ')})
        {
            const std::string before(length, 'x');
            SCOPED_TRACE(testing::Message() << length << " bytes before, " << tail.size() << " after");
            // \xC3 opens a two-byte sequence, so the quote right behind it belongs to the value.
            // The reference after it shows that decoding goes on beyond that point. The trace is
            // cut to this length because the "<b/>" tail adds events of its own.
            const std::string utf8 = "<a@0 v=" + before + "\xC3'\"&z>/a";
            EXPECT_EQ(Trace(kProlog + "<a v='" + before + "\xC3'\"&amp;z'/>" + tail).Events.substr(0, utf8.size()),
                      utf8);
            // Without a named encoding \xC3 is an ordinary byte, and only the kind of quote that
            // opened the value ends it.
            const std::string bytes = "<a@0 v=" + before + "\xC3\">/a";
            EXPECT_EQ(Trace("<?xml?><a v='" + before + "\xC3\"'/>" + tail).Events.substr(0, bytes.size()), bytes);
        }
    }
}

TEST(XmlReader, EndsANameAtItsFirstOtherByteWhereverThatFallsInTheScannedBytes)
{
    // Names of every length up to well past sixteen bytes, of the bytes at the edges of the name ranges, ended by the
    // bytes just outside them and by others, near the end of the document and far from it.
    const std::string stops[] = {" ", "-", ".", ":", "@", "[", "`", "{", "\x7F", "\x80", "\xC3", "\xFF", "\t",
                                 std::string(1, '\0')};
    for (size_t length = 1; length <= 40; ++length)
    {
        std::string name;
        for (size_t i = 0; i < length; ++i)
            name += "0Az9aZ_"[i % 7];
        for (const std::string& stop : stops)
        {
            for (const std::string& tail : {std::string(), std::string(20, ' ')})
            {
                SCOPED_TRACE(testing::Message() << length << " bytes, stopped by " << int(uint8_t(stop[0])) << ", "
                                                << tail.size() << " after");
                // The stop byte is skipped between the name and what follows. A scan that ran one
                // byte too far, or ended one too early, would show in the reported name.
                EXPECT_EQ(Trace("<?xml?><a " + name + stop + "='v'/>" + tail).Events, "<a@0 " + name + "=v>/a");
                EXPECT_EQ(Trace("<?xml?><" + name + stop + "x='1'/>" + tail).Events,
                          "<" + name + "@0 x=1>/" + name);
            }
        }
    }
}

TEST(XmlReader, FirstTagNamesXmlAndTheEncoding)
{
    for (const char* refused : {"", "no tag", "<a/>", "<?XML?><xml/>"})
        EXPECT_EQ(Trace(refused).Events, "!") << refused;

    // A byte order mark may come before the declaration, and the encoding counts even when it is
    // not written as an attribute. "UTF-8" and "utf-8" are recognized, the mixed "Utf-8" is not.
    EXPECT_TRUE(Trace("\xEF\xBB\xBF<?xml UTF-8?><a v=''/>").Utf8);
    EXPECT_FALSE(Trace("<?xml Utf-8?><a v=''/>").Utf8);
    // The two modes differ on the same byte: in UTF-8 the first quote is taken into the sequence
    // and the second ends the value, while in the next line the first quote ends it.
    EXPECT_EQ(Trace("<?xml utf-8?><a v='\xC3''/>").Events, "<a@0 v=\xC3'>/a");
    EXPECT_EQ(Trace("<?xml?><a v='\xC3'/>").Events, "<a@0 v=\xC3>/a");
}

TEST(XmlReader, ABareAmpersandAtTheEndStandsForItself)
{
    // The attribute y behind the value shows that the parser found the right closing quote and
    // carried on from there.
    for (const std::string value : {"&", "R&D", "&&"})
        EXPECT_EQ(Trace(kProlog + "<a x='" + value + "' y='1'/>").Events, "<a@0 x=" + value + " y=1>/a");
    EXPECT_EQ(Trace(kProlog + "<a>R&D</a>").Events, Trace(kProlog + "<a>R&amp;D</a>").Events);
}

TEST(XmlReader, RefusesWhatIsCutOff)
{
    // Events may come before the refusal, so only the final "!" is compared. A numeric reference
    // without its ";" is refused too, unlike a bare ampersand.
    for (const char* body :
         {"<", "<a", "<a ", "<a x", "<a x=", "<a x='1", "<a x='\xF0", "<a x='1'", "<a/", "<!-", "<!-- c --", "<a></",
          "<a></a", "<a x='&#6'/>", "<a x='&#65'/>", "<a x='&#x41'/>", "<a>&#x</a>"})
    {
        EXPECT_TRUE(Trace(kProlog + body).Events.ends_with('!')) << body;
    }
}

TEST(XmlReader, RefusesNestingBeyondItsStack)
{
    std::string document = kProlog;
    for (int depth = 0; depth < kXmlMaxDepth; ++depth)
        document += "<a>";
    // The open elements fill the indexes 0 to 63. One more start tag is refused before its
    // callback runs, so no "<b@64" comes before the "!".
    EXPECT_TRUE(Trace(document).Events.ends_with("<a@63>"));
    EXPECT_TRUE(Trace(document + "<b/>").Events.ends_with("<a@63>!"));
}

TEST(XmlReader, SaysWhyAndWhereItRefusesADocument)
{
    const size_t start = kProlog.size();
    std::string deep = kProlog;
    for (int depth = 0; depth <= kXmlMaxDepth; ++depth)
        deep += "<a>";
    // Offset is where the innermost unfinished construct begins. In "<a><b x='1" that is the
    // attribute, 6 bytes after the prolog; once its quote is closed it is the tag "<b", at 3. A
    // bad reference is located at its ampersand, 7 in "<a x='1&#6'/>". In the deep document 64
    // tags of 3 bytes fit, and the fault lies at the next one.
    const struct
    {
        std::string Document;
        XmlFaultKind Kind;
        size_t Offset;
    } cases[] = {
        {"", XmlFaultKind::NoDeclaration, 0},
        {"<a/><b/>", XmlFaultKind::NoDeclaration, 0},
        {deep, XmlFaultKind::TooDeep, start + 3 * kXmlMaxDepth},
        {kProlog + "<a><b x='1", XmlFaultKind::CutOff, start + 6},
        {kProlog + "<a><b x='1' ", XmlFaultKind::CutOff, start + 3},
        {kProlog + "<a><!-- c -", XmlFaultKind::CutOff, start + 3},
        {kProlog + "<a></a", XmlFaultKind::CutOff, start + 3},
        {kProlog + "<a x='1&#6'/>", XmlFaultKind::BadReference, start + 7},
        {kProlog + "<a><b/></a>", XmlFaultKind::None, 0},
    };
    for (const auto& row : cases)
    {
        // Starts with a kind and an offset that no row expects, so a successful parse has to reset
        // both.
        XmlFault fault{XmlFaultKind::TooLarge, 99};
        const bool parsed = ParseXml(row.Document.data(), row.Document.size(), nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, &fault);
        EXPECT_EQ(parsed, row.Kind == XmlFaultKind::None) << row.Document;
        EXPECT_EQ(fault.Kind, row.Kind) << row.Document;
        EXPECT_EQ(fault.Offset, row.Offset) << row.Document;
    }
    EXPECT_STREQ(DescribeXmlFault(XmlFaultKind::TooDeep), "elements nest deeper than 64");
}

TEST(XmlReader, StaysInsideGarbage)
{
    const char* const pieces[] = {"<", ">", "/",    "a",   "'",    "\"",  "&",   "#",
                                  "x", ";", "<!--", "-->", "\xF0", "<a>", "</a>"};
    // The fixed seed makes each run build the same documents, so a failing round can be repeated.
    std::mt19937 random(1);
    for (int round = 0; round < 5000; ++round)
    {
        std::string document = kProlog;
        for (int count = round % 24; count > 0; --count)
            document += pieces[random() % std::size(pieces)];
        // Nothing is compared here: the first parse runs with callbacks on an exactly sized block,
        // the second with none, and both merely have to stay within memory.
        const Trace trace(document);
        ParseXml(document.data(), document.size(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
}

} // namespace
} // namespace nf::core
