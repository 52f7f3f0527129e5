#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nf::core
{

/// A range of bytes without a terminator. It lies in the document, or, when entities were decoded, in a buffer that
/// is valid only during the callback.
struct XmlSpan
{
    const char* Data = nullptr;
    uint32_t Length = 0;

    std::string_view GetView() const { return {Data, Length}; }
};

/// One open element. The user words start as zero and then belong to the callbacks: the reader never touches them.
struct XmlElementFrame
{
    const char* Name = nullptr;
    uint32_t NameLength = 0;
    void* User = nullptr;
    uintptr_t User2 = 0;
    uint32_t User3 = 0;
    const char* Text = nullptr; ///< Null when the element has no text to report.
    uint32_t TextLength = 0;

    std::string_view GetName() const { return {Name, NameLength}; }
    std::string_view GetText() const { return Text ? std::string_view(Text, TextLength) : std::string_view(); }
};

/// The number of frames in the element stack.
constexpr int kXmlMaxDepth = 64;

// `frames[index]` is the element concerned, `frames[index - 1]` its parent; the root has index 0.
using XmlElementCallback = void (*)(void* user, XmlElementFrame* frames, int index);
using XmlAttributeCallback = void (*)(void* user, XmlElementFrame* frames, int index, XmlSpan name, XmlSpan value,
                                      bool utf8);
using XmlTextCallback = void (*)(void* user, XmlElementFrame* frames, int index, bool utf8);

/// Why a document was refused.
enum class XmlFaultKind
{
    None,
    NoDeclaration, ///< The first tag is not an XML declaration.
    TooDeep,       ///< Elements nest deeper than kXmlMaxDepth.
    CutOff,        ///< A tag, comment or value is not finished when the document ends.
    BadReference,  ///< A character reference is cut off.
    TooLarge,      ///< The document has 4 GiB or more.
};

struct XmlFault
{
    XmlFaultKind Kind = XmlFaultKind::None;
    size_t Offset = 0; ///< Where the refused construct starts, in bytes from the start of the document.
};

/// The fault in words, as "the file is cut off".
const char* DescribeXmlFault(XmlFaultKind kind);

/// Walks a document in place and reports it through the callbacks, any of which may be null. Text is reported only
/// for elements that hold nothing else.
///
/// The reader is lenient: it matches no closing names and needs no '='. It returns false when the first tag does not
/// contain "xml", when a tag, comment, value or character reference is cut off, and when elements nest deeper than
/// `kXmlMaxDepth`; what came before the fault has been reported by then, and `fault`, when given, says which it was.
bool ParseXml(const char* data, size_t length, void* user, XmlElementCallback onStart, XmlAttributeCallback onAttribute,
              XmlElementCallback onAttributesDone, XmlElementCallback onEnd, XmlTextCallback onText,
              XmlFault* fault = nullptr);

} // namespace nf::core
