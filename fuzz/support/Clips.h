#pragma once

#include "engine/anim/ClipLayerKinds.h"
#include "engine/core/Bytes.h"
#include "tests/support/ManualClock.h"
#include "tests/support/graphics/TestRenderer.h"
#include "tests/support/sound/LoopbackOutput.h"

#include <string>
#include <vector>

namespace nf::fuzz
{

/// Clip documents that declare every layer kind with path points, keys, sound points and key events.
std::vector<std::string> MakeClipDocuments();

/// Whether compiling the document could meet the 256th record of a kind in a layer, which ends the program.
bool MayOverfillALayer(std::string_view xml);

/// Loads every clip of the declarations held, plays, updates, moves, copies and draws it. Layers of a kind that the
/// engine does not make yet are recording ones.
class CClipUser
{
public:
    CClipUser();
    ~CClipUser();

    void UseAll();

private:
    test::CManualClock m_Clock;
    test::CLoopbackOutput m_Output;
    test::CRecordingRenderer m_Renderer;
    std::shared_ptr<std::vector<std::string>> m_Calls = std::make_shared<std::vector<std::string>>();
    misc::ClipLayerCreator m_Previous;
};

} // namespace nf::fuzz
