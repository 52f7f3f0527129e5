#pragma once

#include "engine/anim/ClipObject.h"
#include "engine/anim/PathObject.h"

#include <memory>
#include <string_view>
#include <vector>

namespace nf::misc
{

/// One playing instance of a declared clip: its layers, its path layers, and the transform, tint, mirror, blending and
/// mute state of the whole. Owners hold it by value, call Load once, then Update and Render every frame.
class CClip
{
public:
    /// Bits of the flip flags.
    static constexpr int kFlipLeftRight = 1;
    static constexpr int kFlipTopBottom = 2;

    /// Finds a path of the clip by the layer name, and knows the chain of loads the clip is built in.
    class LoadPathHelper final : public anim::CClipObject::LoadPathHelper
    {
    public:
        /// For the layers of the declaration at those bytes; outer is the load of the clip whose layer this clip is,
        /// null for a clip loaded on its own.
        LoadPathHelper(std::vector<CPathObject>& paths, const uint8_t* declaration,
                       const anim::CClipObject::LoadPathHelper* outer)
            : m_Paths(paths), m_Declaration(declaration), m_Outer(outer)
        {
        }
        CPathObject* FindPath(std::string_view name) override;
        bool IsBuilding(const uint8_t* declaration) const override;

    private:
        std::vector<CPathObject>& m_Paths;
        const uint8_t* m_Declaration;
        const anim::CClipObject::LoadPathHelper* m_Outer;
    };

    CClip();
    /// The copy's layers follow the copy's own paths.
    CClip(const CClip& other);
    CClip& operator=(const CClip& other);
    CClip(CClip&&) noexcept = default;
    CClip& operator=(CClip&&) noexcept = default;
    ~CClip();

    /// Builds the layers of the declared clip and plays it from 0. False, leaving the clip empty, when the name is not
    /// declared. With reset the transform, tint and flags return to their defaults and the size to the declared one.
    bool Load(std::string_view name, bool reset);
    bool Load(const Name& name, bool reset) { return Load(name.GetView(), reset); }
    bool Load(const char* name, bool reset) { return Load(std::string_view(name), reset); }
    /// Load for a layer of a clip that outer is building, so that the clips this one shows in turn see the whole chain.
    bool Load(std::string_view name, bool reset, const anim::CClipObject::LoadPathHelper& outer)
    {
        return Load(name, reset, &outer);
    }
    /// Whether loading that clip for a layer of the clip that outer is building would nest a clip in itself.
    static bool WouldNest(std::string_view name, const anim::CClipObject::LoadPathHelper& outer);
    /// Deletes every layer and path and forgets the declaration.
    void Clear();
    void DeleteLayers();

    // The layer operations, last layer first.
    void Play();
    void Pause();
    void Stop();
    void Seek(int time);
    void SetTime(int time);

    /// Each layer's Update, then its key points when its time moved, first layer first.
    void Update();
    void Render(graphics::CRenderer& renderer);

    /// Where the rectangle's centre is drawn. An absolute-transform clip moves its layers along.
    void SetPosition(const Vector2& position);
    const Vector2& GetPosition() const { return m_Position; }
    /// The displayed size. An absolute-transform clip rescales its layers about its position.
    void SetSize(const Vector2& size);
    const Vector2& GetSize() const { return m_Size; }
    /// The declared rectangle's width and height; (0, 0) while no clip is loaded.
    Vector2 GetDeclaredSize() const { return {m_Rect.Width, m_Rect.Height}; }
    const RectF& GetRect() const { return m_Rect; }
    /// An absolute-transform clip turns its layers about its position.
    void SetAngle(float angle);
    float GetAngle() const { return m_Angle; }
    void SetColor(const Color& color) { m_Color = color; }
    const Color& GetColor() const { return m_Color; }
    void SetAdditiveBlend(bool additive) { m_Additive = additive; }
    bool IsAdditiveBlend() const { return m_Additive; }
    void SetFlipFlags(int flags) { m_FlipFlags = flags; }
    void AddFlipFlags(int flags) { m_FlipFlags |= flags; }
    int GetFlipFlags() const { return m_FlipFlags; }
    /// First layer first.
    void SetMuted(bool muted);
    bool IsMuted() const { return m_Muted; }
    void StopSounds();
    void RefreshTextures();

    /// The name of the declaration; empty before Load.
    std::string_view GetName() const { return m_Name; }
    bool HasAbsoluteTransform() const { return m_AbsoluteTransform; }
    /// The transform the layers' key points are applied with: the identity unless the clip has an absolute transform.
    ClipTransform GetTransform() const;
    /// The matrix that Render draws the layers with.
    Matrix3 GetRenderMatrix() const;

    std::vector<anim::CClipObject*> GetLayers() const;
    anim::CClipObject* FindLayer(const char* name) const;
    CPathObject* FindPath(const char* name);
    const std::vector<CPathObject>& GetPaths() const { return m_Paths; }

    /// Makes Load create the layers whose visible byte is 0 as well.
    static void SetCreateHiddenLayers(bool create);
    static bool GetCreateHiddenLayers();

private:
    bool Load(std::string_view name, bool reset, const anim::CClipObject::LoadPathHelper* outer);
    Vector2 GetFlipSigns() const;
    void CopyFrom(const CClip& other);

    std::vector<std::unique_ptr<anim::CClipObject>> m_Layers;
    /// Never changed between loads: layers point at its elements.
    std::vector<CPathObject> m_Paths;
    RectF m_Rect;
    std::string_view m_Name; ///< In the declaration image.
    Vector2 m_Position;
    Vector2 m_Size;
    float m_Angle = 0;
    Color m_Color;
    int m_FlipFlags = 0;
    bool m_Additive = false;
    bool m_Muted = false;
    bool m_AbsoluteTransform = false;
};

} // namespace nf::misc
