#pragma once

#include "engine/gui/GuiSound.h"

#include <string>
#include <utility>
#include <vector>

namespace nf::test
{

/// Stands in for the audio manager while it lives and notes the sounds that widgets play.
class CAudioRecorder
{
public:
    CAudioRecorder()
    {
        gui::SetGuiSoundPlayer([this](const Name& sound) { m_Sounds.emplace_back(sound.GetView()); });
    }
    CAudioRecorder(const CAudioRecorder&) = delete;
    CAudioRecorder& operator=(const CAudioRecorder&) = delete;
    ~CAudioRecorder() { gui::SetGuiSoundPlayer({}); }

    /// The names of the sounds played since the last call, in order.
    std::vector<std::string> Take() { return std::exchange(m_Sounds, {}); }

private:
    std::vector<std::string> m_Sounds;
};

} // namespace nf::test
