/*
 * Hands widget sounds to a single player shared by the whole GUI.
 */
#include "engine/gui/GuiSound.h"

namespace nf::gui
{

namespace
{

GuiSoundPlayer g_Player;

} // namespace

void SetGuiSoundPlayer(GuiSoundPlayer player)
{
    g_Player = std::move(player);
}

void PlayGuiSound(const Name& sound)
{
    // Calling an empty std::function would throw.
    if (g_Player && !sound.IsEmpty())
        g_Player(sound);
}

} // namespace nf::gui
