/*
 * Makes a whole clip behave as one layer by passing pose and playback on to an embedded clip.
 * Loading fills that clip before the base class applies the layer record, since the base's
 * settings land in it.
 */
#include "engine/anim/ClipViewObject.h"

#include "engine/core/Log.h"

#include <cmath>

namespace nf::misc
{
namespace
{

Quad CentredQuad(const Vector2& size)
{
    return Quad(-size.X / 2, -size.Y / 2, size.X, size.Y);
}

} // namespace

void CClipViewObject::SetClip(const Name& name)
{
    m_ClipName = name;
    m_Clip.Load(name.GetView(), true);
}

void CClipViewObject::Render(graphics::CRenderer& renderer)
{
    if (IsVisible())
        m_Clip.Render(renderer);
}

void CClipViewObject::SetQuad(const Quad& quad)
{
    // Opposite corners give the size, so the quad's place is lost and a mirrored one still counts
    // as positive: (30, -10) and (-30, 10) make 60 by 20.
    const Vector2& topLeft = quad.Corners[0];
    const Vector2& bottomRight = quad.Corners[2];
    m_Clip.SetSize({std::fabs(bottomRight.X - topLeft.X), std::fabs(bottomRight.Y - topLeft.Y)});
}

Quad CClipViewObject::GetQuad() const
{
    return CentredQuad(m_Clip.GetSize());
}

void CClipViewObject::ResetQuad()
{
    SetQuad(CentredQuad(m_Clip.GetDeclaredSize()));
}

void CClipViewObject::Load(const ClipLayerRecord& record, LoadPathHelper& paths)
{
    m_ClipName = Name(record.GetResourceName(clip_layout::kClipViewId));
    // This has to be asked before loading, which would otherwise descend into the same clip again
    // and again.
    if (CClip::WouldNest(m_ClipName.GetView(), paths))
    {
        m_Clip.Clear();
        core::LogError("anim", "Clip '%s' shows itself, its view stays empty",
                       std::string(m_ClipName.GetView()).c_str());
    }
    else
        m_Clip.Load(m_ClipName.GetView(), true, paths);
    // Runs for an empty view too, so that the layer keeps its own pose and keys.
    CClipObject::Load(record, paths);
}

void CClipViewObject::SetMuted(bool muted)
{
    CClipObject::SetMuted(muted);
    m_Clip.SetMuted(muted);
}

void CClipViewObject::StopSounds()
{
    CClipObject::StopSounds();
    m_Clip.StopSounds();
}

void CClipViewObject::Seek(int time, bool apply, const ClipTransform& transform)
{
    CClipObject::Seek(time, apply, transform);
    // The nested clip follows the same time, but the transform goes to the base alone.
    m_Clip.Seek(time);
}

void CClipViewObject::SetTime(int time, bool apply, const ClipTransform& transform)
{
    CClipObject::SetTime(time, apply, transform);
    m_Clip.SetTime(time);
}

void CClipViewObject::Play()
{
    CClipObject::Play();
    m_Clip.Play();
}

void CClipViewObject::Pause()
{
    CClipObject::Pause();
    m_Clip.Pause();
}

void CClipViewObject::Stop()
{
    CClipObject::Stop();
    m_Clip.Stop();
}

} // namespace nf::misc
