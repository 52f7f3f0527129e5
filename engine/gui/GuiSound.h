#pragma once

#include "engine/core/FixedString.h"

#include <functional>

// The GUI lies below the sound system: the application says here how a widget's sound is played.
namespace nf::gui
{

using GuiSoundPlayer = std::function<void(const Name& sound)>;

/// Until a player is set, and after an empty one is, the GUI is silent.
void SetGuiSoundPlayer(GuiSoundPlayer player);

/// Plays a sound as it is declared. An empty name plays nothing.
void PlayGuiSound(const Name& sound);

} // namespace nf::gui
