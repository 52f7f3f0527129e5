#pragma once

#include "engine/core/FixedString.h"

#include <functional>

namespace qe
{
class CScene;
class CSceneObject;
class CSceneView;
} // namespace qe

// What the inventory and the hint button reach of the parts around them on the in-game screen: the held item, the
// scene stack, and the tutorial and notepad through their owner. The real parts implement these (or the screen
// adapts them); tests give doubles.
namespace game
{

/// The item on the mouse pointer, as far as the inventory uses it.
class IHudHeldItem
{
public:
    /// The object held, or null.
    virtual qe::CSceneObject* GetObject() const = 0;
    /// Puts the object on the pointer, drawn as `visual`; anything held is released first.
    virtual void Take(qe::CSceneObject* object, qe::CSceneObject* visual, bool hide) = 0;
    virtual void Release() = 0;

protected:
    ~IHudHeldItem() = default;
};

/// The game window's stack of scene views.
class IHudSceneStack
{
public:
    /// The view on top: the main view, or the last miniscene opened. Null before a level starts.
    virtual qe::CSceneView* GetTopView() const = 0;
    /// Closes an open miniscene.
    virtual void CloseScene(qe::CScene* scene) = 0;

protected:
    ~IHudSceneStack() = default;
};

/// What the inventory and the hint button tell or ask of the screen that owns them.
class IHudOwner
{
public:
    /// The tutorial's inventory-open flag (`CTutorial::SetInventoryOpen`).
    virtual void SetTutorialInventoryOpen(bool open) = 0;
    /// The hint button was pressed (`CTutorial::OnHintButton`).
    virtual void OnTutorialHintButton() = 0;
    /// The notepad is open (`CNotepad::IsOpen`): no hint glows then.
    virtual bool IsNotepadOpen() const = 0;

protected:
    ~IHudOwner() = default;
};

/// Plays a declared sound in a volume group with its declared values.
using HudSoundPlayer = std::function<void(const nf::Name& sound, const nf::Name& group)>;

/// The audio manager's `PlayInGroup`.
HudSoundPlayer GetAudioManagerSoundPlayer();

} // namespace game
