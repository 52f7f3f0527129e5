#pragma once

#include <string_view>

// A message box is modal. One shown by a background thread, or under a channel's lock, would freeze the game, so the
// audio back end queues its boxes for the main thread.
namespace nf::sound
{

enum class BoxVisibility
{
    UnlessSilent,
    Always,
};

/// Any thread. A box that is already waiting is not queued again.
void DeferMessageBox(std::string_view caption, std::string_view text,
                     BoxVisibility visibility = BoxVisibility::UnlessSilent);

/// Main thread, with no audio lock held.
void ShowDeferredMessageBoxes();

} // namespace nf::sound
