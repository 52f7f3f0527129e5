#pragma once

#include "engine/gui/CursorTable.h"
#include "game/play/GameParts.h"

#include <string_view>

namespace qe
{
class CScene;
class CSceneView;
} // namespace qe

namespace game
{

/// Picks the game's cursor from what lies under the pointer in the scene shown: look at it, use the held item on it,
/// take or press it, walk somewhere, or enter a puzzle. Main thread only.
class CCursorKinds final : public ICursorKinds
{
public:
    // The game's cursor kinds, beside the engine's pointer (100) and hand (101).
    static constexpr int32_t kCursorExit = 0;    ///< A way to another main scene.
    static constexpr int32_t kCursorUseItem = 1; ///< The held item fits the object.
    static constexpr int32_t kCursorLook = 2;    ///< Something to look at more closely.
    static constexpr int32_t kCursorPuzzle = 3;  ///< A close-up that holds an active minigame.

    /// The four kinds, in id order.
    static nf::gui::CursorTable MakeCursorTable();

    /// Adds the four kinds to the cursor manager the first time in the process. The minigame manager, which must
    /// outlive the cursor kinds, tells which close-ups hold a puzzle.
    explicit CCursorKinds(const IMinigameManager& minigames);

    /// After mouse moves and hover refreshes: the cursor for the last hover classification of the view's scene.
    void Update(qe::CSceneView& view) override;
    /// At every scene change; the same as `Update`.
    void OnSceneChanged(qe::CSceneView& view) override { Update(view); }

    /// The cursor kind for a hover code and its object's name and target scene; nothing for an unknown code.
    int32_t PickCursor(int code, std::string_view objectName, const qe::CScene* target) const;

private:
    const IMinigameManager& m_Minigames;
};

} // namespace game
