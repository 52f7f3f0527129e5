/*
 * Feeds arbitrary bytes to the XML reader twice, once with callbacks that read the names, values
 * and texts they are handed and once with none, and compares the two verdicts. The attribute and
 * text callbacks go through the element callback first, which checks the frame index. The seeds
 * cover the syntax, a document that declares no encoding, and nesting of kXmlMaxDepth elements.
 */
#include "engine/core/TextConversion.h"
#include "engine/core/XmlReader.h"
#include "engine/core/XmlWriter.h"
#include "fuzz/support/FuzzTarget.h"

#include <list>

namespace nf::fuzz
{
namespace
{

using namespace core;

// The byte order mark is a literal of its own because a raw string would keep the escapes as plain
// characters.
constexpr std::string_view kEveryConstruct = "\xEF\xBB\xBF"
                                             R"(<?xml version="1.0" encoding="utf-8"?>
<!-- comment -->
<!DOCTYPE root>
<root a="1" b = 'two &amp; &lt;3&gt;' c="&#x4F;&#65;&#9;&quot;&apos;&unknown;">
  <empty/>
  <text>plain &#xA; ünï</text>
  <data><![CDATA[<raw>]]></data>
  <?instruction?>
  <mixed>before<inner />after</mixed>
</root>)";

void OnElement(void*, XmlElementFrame* frames, int index)
{
    ASSERT_TRUE(index >= 0 && index < kXmlMaxDepth) << index;
    Touch(frames[index].GetName());
    if (index > 0)
        Touch(frames[index - 1].GetName());
}

void OnAttribute(void* user, XmlElementFrame* frames, int index, XmlSpan name, XmlSpan value, bool /*utf8*/)
{
    OnElement(user, frames, index);
    Touch(name.GetView());
    Touch(WideToUtf8(Utf8ToWide(value.GetView())));
}

void OnText(void* user, XmlElementFrame* frames, int index, bool /*utf8*/)
{
    OnElement(user, frames, index);
    Touch(frames[index].GetText());
}

std::string WriteDeepDocument()
{
    CXmlWriter writer(true);
    // A list keeps its elements in place as it grows, so the reference that each child is built
    // from stays valid.
    std::list<CXmlElement> elements;
    elements.emplace_back(writer, "root").WriteEscapedAttribute("text", u"<\"я\"\t&>");
    while (elements.size() < kXmlMaxDepth)
        elements.emplace_back(elements.back(), "e");
    // Innermost first, so that no child outlives its parent; the list's own destruction promises
    // no such order.
    while (!elements.empty())
        elements.pop_back();
    return writer.GetBuffer();
}

/// The XML reader, with every callback and with none.
class CXmlTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        return {{"constructs.xml", ToBytes(kEveryConstruct)},
                {"ansi.xml", ToBytes("<?xml version='1.0'?><a b='&#233;'>\xE9</a>")},
                {"deep.xml", ToBytes(WriteDeepDocument())}};
    }

    void Run(ByteSpan file) override
    {
        const std::string_view text = AsText(file);
        const bool isAccepted =
            ParseXml(text.data(), text.size(), nullptr, OnElement, OnAttribute, OnElement, OnElement, OnText);
        // Rejected above but accepted here is allowed; the reverse is a failure.
        const bool isAcceptedUnread =
            ParseXml(text.data(), text.size(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        // Texts are decoded, and so checked, only for a text callback.
        EXPECT_TRUE(isAcceptedUnread || !isAccepted);
    }
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CXmlTarget>();
}

} // namespace nf::fuzz
