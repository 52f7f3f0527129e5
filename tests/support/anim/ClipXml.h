#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Small clip XML documents for tests, and the clip declarations made from them.
namespace nf::test
{

/// An XML element with its attributes in order and its children.
struct XmlNode
{
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Attributes;
    std::vector<XmlNode> Children;

    XmlNode(std::string name, std::vector<std::pair<std::string, std::string>> attributes = {},
            std::vector<XmlNode> children = {})
        : Name(std::move(name)), Attributes(std::move(attributes)), Children(std::move(children))
    {
    }

    /// The element as text; attribute values are written as they are, unescaped.
    std::string ToText() const;
};

/// A whole document: the XML declaration, then the root element.
std::string MakeXmlDocument(const XmlNode& root);

/// Writes the document as "properties/clips.xml" and loads the clip declarations from it.
void DeclareClips(const XmlNode& root);
/// The same with a document of several clips under one root.
void DeclareClips(std::initializer_list<XmlNode> clips);

} // namespace nf::test
