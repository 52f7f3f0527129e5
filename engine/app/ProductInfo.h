#pragma once

#include <cstdint>
#include <string>

namespace nf::core
{

class CSettingsGroup;

/// Who made the program and what it is called, as the group "settings" of "game.xml" tells.
struct ProductInfo
{
    std::u16string Company;
    std::u16string Product;
    int32_t Version = 0; ///< 100 * major + minor.
    std::u16string FullVersion;
    std::u16string WindowTitle;

    /// Texts are expanded by the string table. Without a window title, one is made of product and version.
    static ProductInfo Read(const CSettingsGroup& settings);

    /// The application-data folder, then company and product, each as one path component whatever it holds.
    std::u16string GetUserDataFolder() const;
    /// Without company and product the data folder would be the one that every program shares.
    bool HasOwnDataFolder() const { return !Company.empty() || !Product.empty(); }
};

/// The folder under which programs keep this user's data; the working folder for a user without a home.
std::u16string GetAppDataFolder();

} // namespace nf::core
