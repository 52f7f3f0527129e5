/*
 * Runs the XML walk for callers that pass function pointers, and holds the parts of it that do not
 * depend on the handler's type. ParseXml wraps the callbacks in a CCallbackHandler and gives it to
 * WalkXml, which reports each construct through it as it is read. DecodeReference serves the walk
 * when a value or text contains '&', and DescribeXmlFault words the reason for a refusal.
 */
#include "engine/core/XmlReader.h"

#include "engine/core/XmlParser.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

namespace nf::core
{
namespace
{

/// Hands the walk to the callbacks, any of which may be null.
class CCallbackHandler
{
public:
    CCallbackHandler(void* user, XmlElementCallback onStart, XmlAttributeCallback onAttribute,
                     XmlElementCallback onAttributesDone, XmlElementCallback onEnd, XmlTextCallback onText)
        : m_User(user), m_Start(onStart), m_Attribute(onAttribute), m_AttributesDone(onAttributesDone), m_End(onEnd),
          m_Text(onText)
    {
    }

    void OnStart(XmlElementFrame* frames, int index) { Report(m_Start, frames, index); }
    void OnAttribute(XmlElementFrame* frames, int index, XmlSpan name, XmlSpan value, bool utf8)
    {
        if (m_Attribute)
            m_Attribute(m_User, frames, index, name, value, utf8);
    }
    void OnAttributesDone(XmlElementFrame* frames, int index) { Report(m_AttributesDone, frames, index); }
    void OnEnd(XmlElementFrame* frames, int index) { Report(m_End, frames, index); }
    // The walk asks this before OnText, which therefore calls its pointer without a null check. A
    // null callback also spares the decoding of text.
    bool WantsText() const { return m_Text != nullptr; }
    void OnText(XmlElementFrame* frames, int index, bool utf8) { m_Text(m_User, frames, index, utf8); }

private:
    void Report(XmlElementCallback callback, XmlElementFrame* frames, int index)
    {
        if (callback)
            callback(m_User, frames, index);
    }

    void* const m_User;
    const XmlElementCallback m_Start;
    const XmlAttributeCallback m_Attribute;
    const XmlElementCallback m_AttributesDone;
    const XmlElementCallback m_End;
    const XmlTextCallback m_Text;
};

} // namespace

namespace detail
{

// Expects `text` to start at the '&' and to end with the value or text being decoded, so a
// reference never reaches into the markup behind it.
std::optional<Reference> DecodeReference(std::string_view text)
{
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    // Named entities must be tried first: "&lt;" has its ';' at index 3 and would pass for a
    // one-digit reference below.
    for (const auto& [entity, byte] : kEntities)
    {
        if (text.starts_with(entity))
            return Reference{byte, entity.size()};
    }

    const bool isHex = text.size() > 2 && text[2] == 'x';
    const size_t first = isHex ? 3 : 2;
    // Hex letters count from 'A', the upper-case form that XmlEscapeUtf8 writes.
    const auto digitAt = [&](size_t index) {
        const char digit = text[index];
        return isHex && (digit < '0' || digit > '9') ? digit - 'A' + 10 : digit - '0';
    };
    // One digit is tested before two, or the ';' would be taken for the second digit. "&#9;" gives
    // byte 9 and length 4.
    if (text.size() >= first + 2 && text[first + 1] == ';')
        return Reference{static_cast<char>(digitAt(first)), first + 2};
    // "&#x41;" has its digits at 3 and 4: 4 * 16 + 1 is 65, the byte 'A', and the length is 6.
    if (text.size() >= first + 3)
        return Reference{static_cast<char>(digitAt(first) * (isHex ? 16 : 10) + digitAt(first + 1)), first + 3};
    if (text.starts_with("&#"))
        return std::nullopt;
    return Reference{'&', 1}; // A bare ampersand, as in "R&D", with no room for a reference behind it.
}

} // namespace detail

// Returns string literals, which the caller must not free. The 64 in the text repeats kXmlMaxDepth
// and has to change with it.
const char* DescribeXmlFault(XmlFaultKind kind)
{
    switch (kind)
    {
    case XmlFaultKind::None:
        return "no fault";
    case XmlFaultKind::NoDeclaration:
        return "the first tag is not an XML declaration <?xml ...?>";
    case XmlFaultKind::TooDeep:
        return "elements nest deeper than 64";
    case XmlFaultKind::CutOff:
        return "the file is cut off";
    case XmlFaultKind::BadReference:
        return "a character reference is cut off";
    case XmlFaultKind::TooLarge:
        return "the file has 4 GiB or more";
    }
    return "unknown fault";
}

bool ParseXml(const char* data, size_t length, void* user, XmlElementCallback onStart, XmlAttributeCallback onAttribute,
              XmlElementCallback onAttributesDone, XmlElementCallback onEnd, XmlTextCallback onText, XmlFault* fault)
{
    // The handler lives on the stack for this one walk; `user` is passed on to each callback
    // untouched.
    CCallbackHandler handler(user, onStart, onAttribute, onAttributesDone, onEnd, onText);
    return detail::WalkXml(data, length, handler, fault);
}

} // namespace nf::core
