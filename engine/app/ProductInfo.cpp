/*
 * Reads the program's names and version from the settings and derives from them the window title
 * and the folder for the user's data.
 */
#include "engine/app/ProductInfo.h"

#include "engine/core/Path.h"
#include "engine/core/SettingsGroup.h"
#include "engine/core/TextConversion.h"
#include "engine/graphics/StringTable.h"
#include "platform/system/Folders.h"

#include <algorithm>

namespace nf::core
{

namespace
{

constexpr uint32_t kVersionsPerMajor = 100;
/// A file name holds 255 bytes, and a UTF-16 unit takes at most three.
constexpr size_t kMaxFolderNameLength = 85;

// The minor part is not padded: 105 gives "1.5" and 112 gives "1.12".
std::u16string FormatVersion(uint32_t version)
{
    return Utf8ToWide(std::to_string(version / kVersionsPerMajor) + "." + std::to_string(version % kVersionsPerMajor));
}

// Makes any text a single path component: separators and control characters become underscores,
// and the length is cut to fit a file name.
std::u16string ToFolderName(std::u16string_view text)
{
    std::u16string name(text.substr(0, kMaxFolderNameLength));
    // These two names would lead to the same or the parent folder, so their dots are replaced as
    // well: ".." becomes "__".
    const bool isLink = name == u"." || name == u"..";
    std::replace_if(
        name.begin(), name.end(), [isLink](char16_t c) { return isLink || c == u'/' || c == u'\\' || c < u' '; }, u'_');
    return name;
}

} // namespace

ProductInfo ProductInfo::Read(const CSettingsGroup& settings)
{
    const auto readText = [&](std::string_view key) {
        return graphics::CStringTable::Instance().ExpandNarrow(settings.GetAttribute(key));
    };

    ProductInfo info;
    info.Company = readText("company");
    info.Product = readText("product");
    settings.ReadInt("version", info.Version);
    settings.ReadWideString("full_version", info.FullVersion);
    info.WindowTitle = readText("window_title");
    // Product "Game" with version 105 and no full version gives "Game 1.5"; a full version takes
    // the place of the formatted number.
    if (info.WindowTitle.empty())
        info.WindowTitle =
            info.Product + u' ' + (info.FullVersion.empty() ? FormatVersion(info.Version) : info.FullVersion);
    return info;
}

std::u16string ProductInfo::GetUserDataFolder() const
{
    std::u16string folder = GetAppDataFolder();
    for (const std::u16string& name : {Company, Product})
    {
        // An empty name adds no level, so with both empty the result is the application-data
        // folder itself.
        if (!name.empty())
            AppendPathComponent(folder, ToFolderName(name));
    }
    return folder;
}

std::u16string GetAppDataFolder()
{
    const std::string folder = platform::GetApplicationDataFolder();
    return folder.empty() ? u"." : Utf8ToWide(folder);
}

} // namespace nf::core
