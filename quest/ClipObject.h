#pragma once

#include "engine/anim/Clip.h"
#include "quest/SceneObject.h"

namespace qe
{

/// A scene object that plays a declared clip. The game and the minigames animate through its `CClip`.
class CClipObject : public CSceneObject
{
public:
    enum Flags : uint8_t
    {
        ClipUseAlpha = 1, ///< Hit tests look at the pixels.
        ClipPlaying = 2,
        ClipPrepared = 4, ///< The first-use setup has run.
    };

    /// The bit of a saved state that says the clip plays.
    static constexpr uint32_t kSavedPlaying = 0x40000000;

    explicit CClipObject(CScene* scene) : CSceneObject(scene) {}

    void Init(const QuestObjectView& record);

    nf::misc::CClip& GetClip() { return m_Clip; }
    const nf::misc::CClip& GetClip() const { return m_Clip; }
    void SetColor(const nf::Color& color) { m_Clip.SetColor(color); }
    const nf::Color& GetColor() const { return m_Clip.GetColor(); }

    /// Restarts the clip from its beginning.
    void Play();
    void Stop();
    void SetTime(int time) { m_Clip.SetTime(time); }
    void SetMuted(bool muted);
    /// The longest of the play-once layers, in milliseconds; -1 without such a layer.
    int GetAnimationDuration() const;

    uint8_t GetClipFlags() const { return m_ClipFlags; }
    bool IsPlaying() const { return (m_ClipFlags & ClipPlaying) != 0; }
    bool IsPrepared() const { return (m_ClipFlags & ClipPrepared) != 0; }

    /// The u32 of the saved state: the object flags, and `kSavedPlaying` while the clip plays.
    uint32_t GetSavedFlags() const;
    /// False when the guid is not the object's; prepares the clip.
    bool LoadState(uint64_t guid, uint32_t savedFlags);
    /// The guid and `GetSavedFlags`, so the play bit goes into the saved game.
    void SaveState(CBinaryWriter& writer) const override;
    bool LoadState(CBinaryReader& reader) override;

    void Update() override;
    bool HitTest(const nf::Point& point) const override;
    int GetType() const override { return SceneObjectClip; }
    std::unique_ptr<CSceneObject> Clone() const override;
    void SetPosition(float x, float y) override { m_Clip.SetPosition({x, y}); }
    nf::Vector2 GetPosition() const override { return m_Clip.GetPosition(); }
    nf::Vector2 GetSize() const override { return m_Clip.GetSize(); }
    void SetSize(float width, float height) override { m_Clip.SetSize({width, height}); }
    float GetAngle() const override { return m_Clip.GetAngle(); }
    void SetAngle(float radians) override { m_Clip.SetAngle(radians); }
    void Draw(nf::graphics::CRenderer& renderer) override;

protected:
    CClipObject(const CClipObject&) = default;

private:
    /// Once: shows a playing clip at the end of its play-once layers, silently.
    void Prepare();

    nf::misc::CClip m_Clip;
    bool m_Muted = false;
    uint8_t m_ClipFlags = 0;
};

/// Whether a point in the clip's declared-size frame falls on an opaque pixel of one of its visible layers: image
/// layers by their pixels, nested clips recursively, other kinds never.
bool IsClipPixelHit(const nf::misc::CClip& clip, const nf::Vector2& point);

} // namespace qe
