#pragma once

#include "game/frontend/Profile.h"

namespace game
{

constexpr int32_t kScreenModeWindow = 0; ///< As is every value other than `kScreenModeFull`.
constexpr int32_t kScreenModeFull = 1;

/// The size that the game draws in, and that of its window.
constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;

/// The settings that belong to no player: the content of "settings.xml".
struct GameSettings
{
    /// What the document leaves out keeps the value given below.
    static GameSettings FromDocument(const nf::core::CSettings& document);
    /// Nothing when there is no such file, or when it is not XML, which is logged.
    static std::optional<GameSettings> LoadFromFile(std::u16string_view path);
    /// All or nothing; a failure is logged.
    bool SaveToFile(std::u16string_view path) const;

    int32_t ScreenMode = kScreenModeWindow;
    bool PreserveAspectRatio = false;
    std::optional<ProfileUid> CurrentProfile;
};

} // namespace game
