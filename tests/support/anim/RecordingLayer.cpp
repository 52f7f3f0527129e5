/*
 * Stands in for real clip layers and writes down the operations they receive. While a
 * `CRecordingLayers` lives, the layer creator hands out `CRecordingLayer` objects that all append
 * to one shared list, so calls to different layers keep their order.
 */
#include "tests/support/anim/RecordingLayer.h"

#include "engine/graphics/Renderer.h"

#include <utility>

namespace nf::test
{

CRecordingLayer::CRecordingLayer(uint32_t kind, std::shared_ptr<std::vector<std::string>> calls)
    : m_Kind(kind), m_Calls(std::move(calls))
{
}

void CRecordingLayer::Render(graphics::CRenderer& renderer)
{
    Note("Render");
    // Keeps the renderer's state as of the latest `Render`; an earlier one is overwritten.
    m_RenderTransform = renderer.GetTransform();
    m_RenderColor = renderer.GetColor();
    m_RenderBlendMode = renderer.GetBlendMode();
}

void CRecordingLayer::SetMuted(bool muted)
{
    Note(muted ? "SetMuted true" : "SetMuted false");
    // The note comes before the base call, here and below, so operations the base triggers in turn
    // are listed after it.
    CClipObject::SetMuted(muted);
}

void CRecordingLayer::StopSounds()
{
    Note("StopSounds");
    CClipObject::StopSounds();
}

void CRecordingLayer::Seek(int time, bool apply, const misc::ClipTransform& transform)
{
    Note("Seek");
    CClipObject::Seek(time, apply, transform);
}

void CRecordingLayer::SetTime(int time, bool apply, const misc::ClipTransform& transform)
{
    Note("SetTime");
    CClipObject::SetTime(time, apply, transform);
}

void CRecordingLayer::Play()
{
    Note("Play");
    CClipObject::Play();
}

void CRecordingLayer::Pause()
{
    Note("Pause");
    CClipObject::Pause();
}

void CRecordingLayer::Stop()
{
    Note("Stop");
    CClipObject::Stop();
}

void CRecordingLayer::Note(const char* operation) const
{
    m_Calls->push_back(std::string(GetName()) + " " + operation);
}

CRecordingLayers::CRecordingLayers()
{
    // The creator holds its own share of the list, so layers that outlive this object can still
    // append to it.
    m_Previous =
        misc::SetClipLayerCreator([calls = m_Calls](uint32_t kind) -> std::unique_ptr<misc::anim::CClipObject> {
            if (kind < misc::ClipLayerImage || kind > misc::ClipLayerText)
                return nullptr;
            return std::make_unique<CRecordingLayer>(kind, calls);
        });
}

CRecordingLayers::~CRecordingLayers()
{
    misc::SetClipLayerCreator(std::move(m_Previous));
}

std::vector<std::string> CRecordingLayers::Take()
{
    // Empties the shared list in place, so existing layers go on recording into it and the next
    // call returns only newer entries.
    return std::exchange(*m_Calls, {});
}

} // namespace nf::test
