#pragma once

#include "engine/core/SettingsGroup.h"
#include "engine/core/XmlReader.h"

#include <string>
#include <string_view>

namespace nf::core
{

/// The nameless root of a settings tree; every top-level element of every document loaded becomes one of its children.
///
/// A <named_object name="x"> element does not appear in the tree: it gives the object name x to the elements it wraps.
class CSettings : public CSettingsGroup
{
public:
    CSettings() = default;

    /// Loads a content file through the file system. A failure is logged and, when `failure` is given, said there
    /// in the words of the log line ("the file was not found", "the file is cut off at byte 120").
    bool LoadXml(std::string_view path, std::string* failure = nullptr);
    /// Loads a loose file from anywhere on disk, such as a profile. A failure is logged.
    bool LoadXml(std::u16string_view path);

    /// Loads a document from memory; it must begin with an XML declaration. `fault`, when given, says why it was
    /// refused.
    bool ParseXml(std::string_view document, XmlFault* fault = nullptr);
    bool LoadXmlText(std::string_view document) { return ParseXml(document); }

    /// Loads the loose files that match `pattern`, or `fallback` when none does, and returns how many matched.
    int LoadXmlFiles(std::u16string_view pattern, std::u16string_view fallback);
    /// Adds a group `groupName` holding copies of the children of every top-level `elementName` of the matching files.
    /// Unless `patternFirst` is set, the two patterns change places.
    void MergeXmlFiles(std::u16string_view pattern, std::u16string_view fallback, std::string_view groupName,
                       std::string_view elementName, bool patternFirst);
};

} // namespace nf::core
