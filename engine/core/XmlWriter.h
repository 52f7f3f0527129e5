#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nf::core
{

// Text as UTF-8 that may stand in an attribute value or an element: markup and control characters become references.
std::string XmlEscapeUtf8(std::string_view text);
std::string XmlEscape(std::u16string_view text);
std::string XmlEscapeAnsi(std::string_view text);

/// An XML document that is built in memory, through `CXmlElement`, and saved in one go.
class CXmlWriter
{
public:
    /// The document grows by blocks of this size, so what is written never moves.
    static constexpr size_t kBlockSize = 256 * 1024;

    explicit CXmlWriter(bool writeDeclaration);

    void Append(std::string_view text);
    void AppendEscaped(std::u16string_view text);

    /// Replaces the file, all or nothing. A failure is logged and leaves the previous file as it was.
    bool Save(std::u16string_view path) const;

    /// A copy of the whole document.
    std::string GetBuffer() const;

private:
    void AddBlock();

    std::vector<std::string> m_Blocks;
};

/// Writes an element's start when it is constructed and its end when it is closed or destroyed. Attributes come before
/// the first child, and a child is closed before its parent.
class CXmlElement
{
public:
    CXmlElement(CXmlWriter& writer, std::string_view name);
    CXmlElement(CXmlElement& parent, std::string_view name);
    CXmlElement(const CXmlElement&) = delete;
    CXmlElement& operator=(const CXmlElement&) = delete;
    ~CXmlElement() { Close(); }

    /// For numbers and identifiers: the value is not escaped.
    void WriteAttribute(std::string_view name, std::string_view value);
    /// For free text.
    void WriteEscapedAttribute(std::string_view name, std::u16string_view value);
    void WriteInt(std::string_view name, int value);
    void WriteUShort(std::string_view name, uint16_t value);
    void WriteBool(std::string_view name, bool value);

    /// Ends the start tag, so that content can follow.
    void CloseStartTag();
    void Close();

private:
    CXmlWriter& BeginContent();

    CXmlWriter& m_Writer;
    std::string m_Name;
    bool m_HasChildren = false;
    bool m_Closed = false;
};

} // namespace nf::core
