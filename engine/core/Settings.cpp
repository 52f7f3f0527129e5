#include "engine/core/Settings.h"

#include "engine/core/AsciiText.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/TextConversion.h"
#include "engine/core/XmlReader.h"
#include "platform/system/MappedFile.h"

#include <array>

namespace nf::core
{
namespace
{

/// What the callbacks of one parse share. A frame's User is the element's group, or null for a <named_object>.
struct ParseContext
{
    CSettingsGroup& Root;
    std::array<std::string, kXmlMaxDepth> ObjectNames; ///< For each open <named_object>, by depth.
};

CSettingsGroup& FindEnclosingGroup(const ParseContext& context, const XmlElementFrame* frames, int index)
{
    while (--index >= 0)
        if (frames[index].User)
            return *static_cast<CSettingsGroup*>(frames[index].User);
    return context.Root;
}

void OnSettingsElement(void* user, XmlElementFrame* frames, int index)
{
    auto& context = *static_cast<ParseContext*>(user);
    XmlElementFrame& frame = frames[index];
    frame.User = nullptr;
    context.ObjectNames[index].clear();
    if (EqualsNoCase(frame.GetName(), "named_object"))
        return;

    auto group = std::make_shared<CSettingsGroup>(frame.GetName());
    frame.User = group.get();
    const std::string_view objectName = index > 0 ? context.ObjectNames[index - 1] : std::string_view();
    FindEnclosingGroup(context, frames, index).AddChild(std::move(group), objectName);
}

void OnSettingsAttribute(void* user, XmlElementFrame* frames, int index, XmlSpan name, XmlSpan value, bool /*utf8*/)
{
    if (auto* group = static_cast<CSettingsGroup*>(frames[index].User))
        group->AddAttribute(name.GetView(), value.GetView());
    else if (EqualsNoCase(name.GetView(), "name"))
        static_cast<ParseContext*>(user)->ObjectNames[index] = value.GetView();
}

void LogLoading(const std::string& path)
{
    LogDetail("core", "CSettings::LoadXml loading %s", path.c_str());
}

bool LogOutcome(const std::string& path, bool loaded)
{
    if (!loaded)
        LogError("core", "CSettings::LoadXml failed on file %s", path.c_str());
    return loaded;
}

} // namespace

bool CSettings::LoadXml(std::string_view path)
{
    const std::string name(path);
    LogLoading(name);
    const CFileBlock file = CFileSystem::Instance().Read(name);
    return LogOutcome(name, file && ParseXml(file.GetText()));
}

bool CSettings::LoadXml(std::u16string_view path)
{
    const std::string name = WideToUtf8(path);
    LogLoading(name);
    const platform::CMappedFile file(name);
    return LogOutcome(name, file.IsOpen() && ParseXml(AsText(file.GetBytes())));
}

bool CSettings::ParseXml(std::string_view document)
{
    ParseContext context{*this, {}};
    return core::ParseXml(document.data(), document.size(), &context, OnSettingsElement, OnSettingsAttribute, nullptr,
                          nullptr, nullptr);
}

int CSettings::LoadXmlFiles(std::u16string_view pattern, std::u16string_view fallback)
{
    std::vector<std::u16string> paths;
    ListFiles(paths, pattern);
    if (paths.empty())
        ListFiles(paths, fallback);
    for (const std::u16string& path : paths)
        LoadXml(WideToAnsi(path));
    return static_cast<int>(paths.size());
}

void CSettings::MergeXmlFiles(std::u16string_view pattern, std::u16string_view fallback, std::string_view groupName,
                              std::string_view elementName, bool patternFirst)
{
    if (!patternFirst)
        std::swap(pattern, fallback);
    CSettings documents;
    documents.LoadXmlFiles(pattern, fallback);

    const auto merged = std::make_shared<CSettingsGroup>(groupName);
    for (const SettingsGroupPtr& element : documents.GetChildren())
        if (element->HasName(elementName))
            element->CopyChildrenTo(*merged);
    AddChild(merged);
}

} // namespace nf::core
