/*
 * Builds an XML document in memory as a list of text blocks and saves it or returns it as one
 * string. A CXmlElement writes straight into its CXmlWriter, so the order of calls is the order in
 * the document: attributes first, then content or children, then Close. Creating a child ends the
 * parent's start tag, and a child has to be closed before its parent.
 */
#include "engine/core/XmlWriter.h"

#include "engine/core/Log.h"
#include "engine/core/TextConversion.h"
#include "platform/system/Files.h"

#include <cassert>
#include <utility>

namespace nf::core
{
namespace
{

// Null means that the character needs no entity.
const char* FindEntity(char character)
{
    switch (character)
    {
    case '"':
        return "&quot;";
    case '&':
        return "&amp;";
    case '\'':
        return "&apos;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    default:
        return nullptr;
    }
}

std::string MakeCharacterReference(unsigned char character)
{
    // The size counts the NUL, and two hex digits are enough for any byte: a tab becomes "&#x09;".
    char reference[sizeof("&#xFF;")];
    std::snprintf(reference, sizeof(reference), "&#x%02X;", character);
    return reference;
}

} // namespace

std::string XmlEscapeUtf8(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char character : text)
    {
        // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and be
        // escaped as control characters. Line breaks and tabs do become references.
        if (static_cast<unsigned char>(character) < ' ')
            escaped += MakeCharacterReference(character);
        else if (const char* entity = FindEntity(character))
            escaped += entity;
        else
            escaped += character;
    }
    return escaped;
}

std::string XmlEscape(std::u16string_view text)
{
    return XmlEscapeUtf8(WideToUtf8(text));
}

std::string XmlEscapeAnsi(std::string_view text)
{
    return XmlEscape(AnsiToWide(text));
}

CXmlWriter::CXmlWriter(bool writeDeclaration)
{
    // Append looks at the last block, so one must exist before the first text.
    AddBlock();
    if (writeDeclaration)
        Append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
}

void CXmlWriter::Append(std::string_view text)
{
    while (!text.empty())
    {
        if (m_Blocks.back().size() == kBlockSize)
            AddBlock();
        // A text that does not fit is split at the byte where the block is full, even inside a tag
        // or a UTF-8 character. The blocks make sense only when joined in order.
        const std::string_view fitting = text.substr(0, kBlockSize - m_Blocks.back().size());
        m_Blocks.back() += fitting;
        text.remove_prefix(fitting.size());
    }
}

void CXmlWriter::AppendEscaped(std::u16string_view text)
{
    Append(XmlEscape(text));
}

bool CXmlWriter::Save(std::u16string_view path) const
{
    const std::string utf8Path = WideToUtf8(path);
    // The pieces are views into the blocks, so saving does not join the document in memory first.
    const std::vector<std::string_view> pieces(m_Blocks.begin(), m_Blocks.end());
    if (platform::ReplaceFile(utf8Path, pieces))
        return true;
    LogError("xmlwriter", "Cannot open file to save (\"%s\")", utf8Path.c_str());
    return false;
}

std::string CXmlWriter::GetBuffer() const
{
    std::string document;
    for (const std::string& block : m_Blocks)
        document += block;
    return document;
}

void CXmlWriter::AddBlock()
{
    // Reserving the full size at once spares the block from growing while Append fills it.
    m_Blocks.emplace_back().reserve(kBlockSize);
}

CXmlElement::CXmlElement(CXmlWriter& writer, std::string_view name) : m_Writer(writer), m_Name(name)
{
    // The start tag stays open for attributes. The name is written as given, without escaping.
    m_Writer.Append("<" + m_Name + " ");
}

// BeginContent runs before the delegated constructor writes, so the parent's '>' comes before the
// child's '<'.
CXmlElement::CXmlElement(CXmlElement& parent, std::string_view name) : CXmlElement(parent.BeginContent(), name) {}

void CXmlElement::WriteAttribute(std::string_view name, std::string_view value)
{
    // The value goes out unescaped; text that may hold markup belongs in WriteEscapedAttribute.
    assert(!m_HasChildren && !m_Closed && "the start tag is closed");
    m_Writer.Append(name);
    m_Writer.Append("=\"");
    m_Writer.Append(value);
    m_Writer.Append("\" ");
}

void CXmlElement::WriteEscapedAttribute(std::string_view name, std::u16string_view value)
{
    WriteAttribute(name, XmlEscape(value));
}

void CXmlElement::WriteInt(std::string_view name, int value)
{
    WriteAttribute(name, IntToString(value));
}

void CXmlElement::WriteUShort(std::string_view name, uint16_t value)
{
    WriteAttribute(name, IntToString(value));
}

void CXmlElement::WriteBool(std::string_view name, bool value)
{
    WriteAttribute(name, BoolToString(value));
}

void CXmlElement::CloseStartTag()
{
    // Only the first call writes the '>', so each further child can call this again.
    if (!std::exchange(m_HasChildren, true))
        m_Writer.Append(">\n");
}

void CXmlElement::Close()
{
    // An element without content ends in "/>" and needs no closing tag. A second call writes
    // nothing.
    if (!std::exchange(m_Closed, true))
        m_Writer.Append(m_HasChildren ? "</" + m_Name + ">\n" : "/>\n");
}

CXmlWriter& CXmlElement::BeginContent()
{
    CloseStartTag();
    return m_Writer;
}

} // namespace nf::core
