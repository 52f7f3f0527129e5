/*
 * Builds a playable clip from its declaration and passes playback, time, sound and drawing on to
 * its layers. Layers hold plain pointers to the clip's path objects, so the paths are created
 * before the layers and must outlive them. The clip's own placement takes effect in one of two
 * ways: Render normally applies it as a matrix, while a clip with an absolute transform has it
 * worked into the poses of its layers. In that second case the setters must adjust the layers by
 * the difference between the old and the new value.
 */
#include "engine/anim/Clip.h"

#include "engine/anim/ClipDeclarations.h"
#include "engine/anim/ClipLayerKinds.h"
#include "engine/graphics/Renderer.h"

#include <algorithm>
#include <utility>

namespace nf::misc
{
namespace
{

// Shared by all clips and read while a clip loads, so a change does not affect layers that already
// exist.
bool g_CreateHiddenLayers = false;

ClipLayerCreator& GetLayerCreator()
{
    // Created on first use, so a creator can be installed even during static initialisation.
    static ClipLayerCreator creator;
    return creator;
}

std::unique_ptr<anim::CClipObject> MakeLayer(uint32_t kind)
{
    // An installed creator replaces the built-in one entirely: if it returns null there is no
    // second attempt, and Load skips the record.
    if (const ClipLayerCreator& creator = GetLayerCreator())
        return creator(kind);
    return CreateClipLayer(kind);
}

bool HasArea(const RectF& rect)
{
    return rect.Width != 0 && rect.Height != 0;
}

} // namespace

ClipLayerCreator SetClipLayerCreator(ClipLayerCreator creator)
{
    // Returns the previous creator, so that a caller can put it back later.
    return std::exchange(GetLayerCreator(), std::move(creator));
}

bool CClip::LoadPathHelper::IsBuilding(const uint8_t* declaration) const
{
    // Asks each enclosing load in turn. If clip A shows B and B shows A, the helper of B does not
    // match A's declaration, but its outer helper does.
    return declaration == m_Declaration || (m_Outer && m_Outer->IsBuilding(declaration));
}

CPathObject* CClip::LoadPathHelper::FindPath(std::string_view name)
{
    // Without this test an empty name would match the first unnamed path.
    if (name.empty())
        return nullptr;
    for (CPathObject& path : m_Paths)
    {
        if (path.GetName() == name)
            return &path;
    }
    return nullptr;
}

CClip::CClip() = default;

CClip::CClip(const CClip& other)
{
    CopyFrom(other);
}

CClip& CClip::operator=(const CClip& other)
{
    if (this != &other)
    {
        // CopyFrom appends layers, so the old ones must be gone first.
        Clear();
        CopyFrom(other);
    }
    return *this;
}

CClip::~CClip()
{
    // Members are destroyed in reverse order of declaration, which would take the paths before the
    // layers. Deleting the layers here keeps their path pointers valid until they are gone.
    DeleteLayers();
}

void CClip::CopyFrom(const CClip& other)
{
    m_Layers.reserve(other.m_Layers.size());
    m_Paths = std::vector<CPathObject>(other.m_Paths);
    m_Rect = other.m_Rect;
    m_Name = other.m_Name;
    m_Position = other.m_Position;
    m_Size = other.m_Size;
    m_Angle = other.m_Angle;
    m_Color = other.m_Color;
    m_FlipFlags = other.m_FlipFlags;
    m_Additive = other.m_Additive;
    m_Muted = other.m_Muted;
    m_AbsoluteTransform = other.m_AbsoluteTransform;

    // A copied path that follows a path would still point into the other clip.
    for (CPathObject& path : m_Paths)
    {
        // Finds the path of the same name among this clip's own paths, or sets null if there is
        // none. The temporary string supplies the terminated name that FindPath takes.
        if (const CPathObject* followed = path.GetPath())
            path.SetPath(FindPath(std::string(followed->GetName()).c_str()));
    }
    for (const auto& layer : other.m_Layers)
    {
        std::unique_ptr<anim::CClipObject> clone = layer->Clone();
        if (const CPathObject* followed = clone->GetPath())
            clone->SetPath(FindPath(std::string(followed->GetName()).c_str()));
        m_Layers.push_back(std::move(clone));
    }
}

bool CClip::Load(std::string_view name, bool reset)
{
    return Load(name, reset, nullptr);
}

bool CClip::Load(std::string_view name, bool reset, const anim::CClipObject::LoadPathHelper* outer)
{
    // Clearing before the lookup is what leaves the clip empty when the name is not declared.
    Clear();
    const ClipDeclaration declaration = CClipDeclarations::Instance().Find(name);
    if (!declaration)
        return false;
    m_Name = declaration.GetName();
    m_AbsoluteTransform = (declaration.GetFlags() & ClipDeclaration::kAbsoluteTransform) != 0;
    m_Rect = declaration.GetRect();

    const std::vector<ClipLayerRecord> records = declaration.GetLayers();
    // The address of the declaration's bytes identifies this load, and nested clips compare
    // against it through IsBuilding.
    LoadPathHelper paths(m_Paths, declaration.GetBytes().data(), outer);
    // The paths come first, all at once, since layers keep pointers to them.
    m_Paths.reserve(std::count_if(records.begin(), records.end(),
                                  [](const ClipLayerRecord& record) { return record.GetKind() == ClipLayerPath; }));
    for (const ClipLayerRecord& record : records)
    {
        // While this loop runs, the helper searches just the paths added so far.
        if (record.GetKind() == ClipLayerPath)
            m_Paths.emplace_back().Load(record, paths);
    }
    for (const ClipLayerRecord& record : records)
    {
        if (record.GetVisible() != 1 && !g_CreateHiddenLayers)
            continue;
        if (std::unique_ptr<anim::CClipObject> layer = MakeLayer(record.GetKind()))
        {
            layer->Load(record, paths);
            m_Layers.push_back(std::move(layer));
        }
    }

    if (reset)
    {
        // Set directly, not through the setters, which would shift the new layers of a clip with
        // an absolute transform. The declared size gives a scale of 1.
        m_Position = {};
        m_Size = {m_Rect.Width, m_Rect.Height};
        m_Angle = 0;
        m_Color = Color();
        m_Additive = false;
        m_FlipFlags = 0;
        m_Muted = false;
    }
    // Comes after the reset, because the transform handed to the layers is computed from the
    // position, size, angle and flips.
    SetTime(0);
    Play();
    return true;
}

void CClip::Clear()
{
    DeleteLayers();
    m_Paths.clear();
    m_Rect = {};
    m_Name = {};
}

void CClip::DeleteLayers()
{
    m_Layers.clear();
}

void CClip::Play()
{
    for (auto layer = m_Layers.rbegin(); layer != m_Layers.rend(); ++layer)
        (*layer)->Play();
}

void CClip::Pause()
{
    for (auto layer = m_Layers.rbegin(); layer != m_Layers.rend(); ++layer)
        (*layer)->Pause();
}

void CClip::Stop()
{
    for (auto layer = m_Layers.rbegin(); layer != m_Layers.rend(); ++layer)
        (*layer)->Stop();
}

void CClip::Seek(int time)
{
    const ClipTransform transform = GetTransform();
    for (auto layer = m_Layers.rbegin(); layer != m_Layers.rend(); ++layer)
        (*layer)->Seek(time, true, transform);
}

void CClip::SetTime(int time)
{
    const ClipTransform transform = GetTransform();
    for (auto layer = m_Layers.rbegin(); layer != m_Layers.rend(); ++layer)
        (*layer)->SetTime(time, true, transform);
}

void CClip::Update()
{
    const ClipTransform transform = GetTransform();
    for (const auto& layer : m_Layers)
    {
        layer->Update();
        // Key points are applied just when the layer's time differs from the last applied one. A
        // layer standing still keeps the pose that SetPosition, SetAngle or SetSize gave it.
        if (layer->GetTime() != layer->GetLastAppliedKeyTime())
            layer->ApplyKeyPoints(transform);
    }
}

Vector2 CClip::GetFlipSigns() const
{
    return {(m_FlipFlags & kFlipLeftRight) ? -1 : 1, (m_FlipFlags & kFlipTopBottom) ? -1 : 1};
}

ClipTransform CClip::GetTransform() const
{
    // A rectangle without area has no scale: its layers keep the points of their keys.
    if (!m_AbsoluteTransform || !HasArea(m_Rect))
        return {};
    const Vector2 signs = GetFlipSigns();
    ClipTransform transform;
    // A declared 200 by 100 rectangle shown at 100 by 100 and flipped left to right gives a scale
    // of (-0.5, 1).
    transform.Scale = {m_Size.X / m_Rect.Width * signs.X, m_Size.Y / m_Rect.Height * signs.Y};
    transform.Translation = m_Position;
    transform.Origin = {m_Rect.X - m_Rect.Width / 2, m_Rect.Y - m_Rect.Height / 2};
    transform.Angle = m_Angle;
    transform.Identity = false;
    return transform;
}

Matrix3 CClip::GetRenderMatrix() const
{
    const Vector2 signs = GetFlipSigns();
    // Moves the rectangle's centre to the origin, scales and mirrors there, rotates, then moves to
    // the position. For a rectangle at (10, 20) sized 200 by 100, the point (110, 70) lands on the
    // position. The division needs a rectangle with area, which Render checks beforehand.
    return Matrix3::MakeTranslation(-m_Rect.X - m_Rect.Width / 2, -m_Rect.Y - m_Rect.Height / 2) *
           Matrix3::MakeScale(m_Size.X / m_Rect.Width * signs.X, m_Size.Y / m_Rect.Height * signs.Y) *
           Matrix3::MakeRotation(m_Angle) * Matrix3::MakeTranslation(m_Position.X, m_Position.Y);
}

void CClip::Render(graphics::CRenderer& renderer)
{
    // Nothing can be shown of a rectangle without area.
    if (!HasArea(m_Rect))
        return;
    const graphics::RendererStateGuard guard(renderer);
    const Matrix3 matrix = GetRenderMatrix();
    const Quad rect(m_Rect);
    if (!m_AbsoluteTransform)
    {
        renderer.MultiplyTransform(matrix);
        renderer.ClipToRect(rect);
    }
    else
    {
        // The layers already hold transformed poses; only the clip region is the rectangle's.
        renderer.PushTransform();
        renderer.MultiplyTransform(matrix);
        renderer.ClipToRect(rect);
        renderer.PopTransform();
    }
    // Multiplied into the colour already set, so a tint set by the caller carries over to the
    // layers.
    renderer.SetColor(renderer.GetColor() * m_Color);
    // Otherwise the blend mode set by the caller stays in force.
    if (m_Additive)
        renderer.SetBlendMode(graphics::BlendAdditive);
    for (const auto& layer : m_Layers)
        layer->Render(renderer);
}

void CClip::SetPosition(const Vector2& position)
{
    if (m_AbsoluteTransform)
    {
        // The layers move by the difference, so the stored position has to be updated after them.
        // The same order holds for the angle and the size below.
        const Vector2 delta = position - m_Position;
        for (const auto& layer : m_Layers)
            layer->PlaceAt(layer->GetPosition() + delta);
    }
    m_Position = position;
}

void CClip::SetAngle(float angle)
{
    if (m_AbsoluteTransform)
    {
        const float delta = angle - m_Angle;
        for (const auto& layer : m_Layers)
        {
            layer->SetAngle(layer->GetAngle() + delta);
            // The layer turns by the difference about its own position, and that position then
            // circles the clip's.
            layer->PlaceAt(RotatePoint(layer->GetPosition() - m_Position, delta) + m_Position);
        }
    }
    m_Angle = angle;
}

void CClip::SetSize(const Vector2& size)
{
    // A clip shown at no size has nothing to scale its layers from.
    if (m_AbsoluteTransform && m_Size.X != 0 && m_Size.Y != 0)
    {
        const Vector2 signs = GetFlipSigns();
        const Vector2 factor{size.X / m_Size.X * signs.X, size.Y / m_Size.Y * signs.Y};
        const auto scale = [&](Vector2 v) { return Vector2(v.X * factor.X, v.Y * factor.Y); };
        for (const auto& layer : m_Layers)
        {
            // The layer's angle relative to the clip. Each corner is turned by it into the clip's
            // axes, scaled there and turned back, so the stretch follows the clip's width and
            // height and not the layer's.
            const float turn = layer->GetAngle() - m_Angle;
            Quad quad = layer->GetQuad();
            for (Vector2& corner : quad.Corners)
                corner = RotatePoint(scale(RotatePoint(corner, turn)), -turn);
            layer->SetQuad(quad);
            // Likewise, the layer's offset is scaled along the clip's axes: the clip's angle is
            // removed first and restored afterwards.
            const Vector2 offset =
                RotatePoint(scale(RotatePoint(layer->GetPosition() - m_Position, -m_Angle)), m_Angle);
            layer->PlaceAt(m_Position + offset);
        }
    }
    m_Size = size;
}

void CClip::SetMuted(bool muted)
{
    m_Muted = muted;
    for (const auto& layer : m_Layers)
        layer->SetMuted(muted);
}

void CClip::StopSounds()
{
    for (const auto& layer : m_Layers)
        layer->StopSounds();
}

void CClip::RefreshTextures()
{
    for (const auto& layer : m_Layers)
        layer->RefreshTexture();
    for (CPathObject& path : m_Paths)
        path.RefreshTexture();
}

std::vector<anim::CClipObject*> CClip::GetLayers() const
{
    // The clip keeps ownership, so the pointers last until its layers are deleted by Clear,
    // another Load or DeleteLayers.
    std::vector<anim::CClipObject*> layers;
    for (const auto& layer : m_Layers)
        layers.push_back(layer.get());
    return layers;
}

anim::CClipObject* CClip::FindLayer(const char* name) const
{
    for (const auto& layer : m_Layers)
    {
        if (layer->GetName() == name)
            return layer.get();
    }
    return nullptr;
}

CPathObject* CClip::FindPath(const char* name)
{
    for (CPathObject& path : m_Paths)
    {
        // The first path with the name wins. Unlike the helper's lookup, an empty name matches an
        // unnamed path here.
        if (path.GetName() == name)
            return &path;
    }
    return nullptr;
}

void CClip::SetCreateHiddenLayers(bool create)
{
    g_CreateHiddenLayers = create;
}

bool CClip::WouldNest(std::string_view name, const anim::CClipObject::LoadPathHelper& outer)
{
    const ClipDeclaration declaration = CClipDeclarations::Instance().Find(name);
    // Compares declarations, not names. An undeclared name gives false and is left for Load to
    // report.
    return declaration && outer.IsBuilding(declaration.GetBytes().data());
}

bool CClip::GetCreateHiddenLayers()
{
    return g_CreateHiddenLayers;
}

} // namespace nf::misc
