#pragma once

#include "engine/anim/ClipRecords.h"
#include "engine/anim/ClipTransform.h"
#include "engine/anim/LayerGeometry.h"
#include "engine/core/Timer.h"
#include "sound/SoundValues.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace nf::graphics
{
class CRenderer;
}

namespace nf::misc
{
class CPathObject;
}

namespace nf::misc::anim
{

/// The base of every layer of a clip: the link to its compiled record, the key-point animation with its clock, play
/// mode and direction, the sounds it starts at its sound points, the key events it reports and the path it follows.
class CClipObject
{
public:
    /// Finds a path layer of the clip by name while the clip builds its layers.
    class LoadPathHelper
    {
    public:
        /// Null for an empty name or when no path has it.
        virtual CPathObject* FindPath(std::string_view name) = 0;
        /// Whether the declaration at these bytes is building its layers, in this load or one further out, so that a
        /// clip view showing it would nest the clip in itself. Declarations are told apart by where they lie, since a
        /// damaged image may file one under another name than its own.
        virtual bool IsBuilding(const uint8_t* declaration) const = 0;

    protected:
        ~LoadPathHelper() = default;
    };

    /// Receives the names of the key events that the layer passes.
    class KeyEventListener
    {
    public:
        virtual void OnKeyEvent(const Name& event) = 0;

    protected:
        ~KeyEventListener() = default;
    };

    enum State
    {
        Playing = 0,
        Paused = 1,
        Stopped = 2,
    };

    CClipObject();
    /// Copies every field; the timer is cloned and an owned key copy copied, while the sounds stay with the original.
    CClipObject(const CClipObject& other) = default;
    CClipObject& operator=(const CClipObject&) = delete;
    /// Stops the layer's sounds.
    virtual ~CClipObject();

    virtual void Render(graphics::CRenderer& renderer) = 0;
    virtual void Update() {}
    virtual Name GetResourceName() const { return {}; }
    virtual Vector2 GetPosition() const = 0;
    virtual void SetQuad(const Quad& quad) = 0;
    virtual Quad GetQuad() const = 0;
    virtual void ResetQuad() = 0;
    virtual void SetAngle(float angle) = 0;
    virtual float GetAngle() const = 0;
    virtual void SetColor(const Color& color) = 0;
    virtual Color GetColor() const = 0;
    virtual void SetAdditiveBlend(bool additive) = 0;
    virtual bool IsAdditiveBlend() const = 0;
    virtual int GetFlip() const = 0;
    virtual void SetFlip(int flip) = 0;
    virtual void AddFlip(int bits) { SetFlip(GetFlip() | bits); }
    virtual void RemoveFlip(int bits) { SetFlip(GetFlip() & ~bits); }
    virtual int GetControlFlags() const = 0;
    virtual void SetControlFlags(int flags) = 0;
    virtual void AddControlFlags(int bits) { SetControlFlags(GetControlFlags() | bits); }
    virtual void RemoveControlFlags(int bits) { SetControlFlags(GetControlFlags() & ~bits); }
    virtual void Reserved22(int) {}
    virtual void SetPath(CPathObject* path) { m_Path = path; }
    virtual LayerGeometry GetGeometry() const { return {GetPosition(), GetQuad(), GetAngle()}; }
    /// Whether the point lies in the world quad of the geometry.
    virtual bool HitTest(const Vector2& point) const;
    virtual void RefreshTexture() {}
    /// Takes the pose, flags and keys of the record; each kind calls it after it has loaded its resource part.
    virtual void Load(const ClipLayerRecord& record, LoadPathHelper& paths);
    /// "image", "clip", "path", "text" or "particle".
    virtual const char* GetTypeName() const = 0;
    virtual std::unique_ptr<CClipObject> Clone() const = 0;
    virtual void SetMuted(bool muted);
    virtual void StopSounds();
    /// Moves the clock to the time; only keys exactly at that time fire when the pose is applied.
    virtual void Seek(int time, bool apply, const ClipTransform& transform);
    /// Moves the clock to the time; applying fires every key passed since the last applied time.
    virtual void SetTime(int time, bool apply, const ClipTransform& transform);
    virtual void Play();
    virtual void Pause();
    virtual void Stop();
    virtual void SetPosition(const Vector2& position) = 0;

    /// Sets the position, or with the record's snap byte and a path, the nearest point of the path to it.
    void PlaceAt(const Vector2& position);

    bool IsVisible() const { return m_Visible; }
    CPathObject* GetPath() const { return m_Path; }
    /// The layer name of the record; empty before Load.
    std::string_view GetName() const { return m_Record ? m_Record.GetName() : std::string_view(); }
    const ClipLayerRecord& GetRecord() const { return m_Record; }
    int32_t GetUserFlags() const { return m_UserFlags; }
    State GetState() const { return m_State; }
    int GetPlayMode() const { return m_PlayMode; }
    int GetDirection() const { return m_Direction; }
    bool IsMuted() const { return m_Muted; }

    /// The layer's clock in milliseconds.
    int32_t GetTime() const;
    /// The time of the last key, doubled in ping-pong mode; 0 without keys.
    int64_t GetDuration() const;
    /// The clock mapped onto the key timeline by the play mode and the direction.
    int32_t GetKeyTime() const;
    /// The time that ApplyKeyPoints last showed; -1 for none.
    int32_t GetLastAppliedKeyTime() const { return m_LastApplied; }

    /// Shows the pose for the clock and fires the sound points and key events passed since the last applied time.
    void ApplyKeyPoints(const ClipTransform& transform);

    void SetKeyEventListener(KeyEventListener* listener) { m_Listener = listener; }

    int GetKeyCount() const { return m_KeyCount; }
    ClipKeyPoint GetKey(int index) const;
    /// The current pose as a key: place along the path when snapped, position, quad, angle, colour and flags.
    ClipKeyPoint CapturePose() const;
    /// The name of the first sound point at the time; empty for none.
    std::string_view GetSoundNameAt(int32_t time) const;
    std::optional<ClipKeyPoint> FindKeyPoint(int32_t time) const;
    /// Null until the keys were copied.
    ClipKeyPoint* FindKeyPointForWriting(int32_t time);

    /// The handles of the sounds that this layer started and still tracks.
    std::vector<sound::SoundHandle> GetTrackedSounds() const;

protected:
    /// Copies the keys into a block of the layer's own, so that they can be changed.
    void CopyKeys();
    /// The keys in the layer's own block, copied on the first call.
    std::span<ClipKeyPoint> GetKeysForWriting()
    {
        CopyKeys();
        return m_OwnedKeys;
    }

private:
    /// No key time: a pose that fires no sound point or key event.
    void ApplyKey(const ClipKeyPoint& key, std::optional<int32_t> keyTime, int64_t start,
                  const ClipTransform& transform);
    void ApplyStoppedPose(int32_t now, const ClipTransform& transform);
    /// False when the walk found nothing to show, so that the last applied time must stay.
    bool WalkKeys(int32_t now, const ClipTransform& transform);
    /// Whether a looping layer's keys give no cycle to walk, so that it shows its first key alone.
    bool HasNoCycle() const;
    /// How far the walk's running time moves in one cycle of a looping layer.
    int64_t GetCycleLength() const;
    void Interpolate(const ClipKeyPoint& from, const ClipKeyPoint& to, float t);
    float InterpolatePathPlace(float from, float to, float t) const;
    void StartSound(std::string_view name, int64_t start);
    void DropFinishedSounds();
    bool HasTrackedSounds() const;

    CPathObject* m_Path = nullptr;
    ClipLayerRecord m_Record;
    int32_t m_UserFlags = 0;
    bool m_Muted = false;
    bool m_Visible = true;
    bool m_KeysOwned = false;
    State m_State = Stopped;
    int m_PlayMode = PlayOnce;
    int m_Direction = 0;
    int32_t m_LastApplied = -1;
    const uint8_t* m_KeyData = nullptr; ///< In the declaration image.
    int m_KeyCount = 0;
    std::vector<ClipKeyPoint> m_OwnedKeys;
    ClipKeyPoint m_WorkKey;
    core::TimerPtr m_Timer;
    int32_t m_StartOffset;
    KeyEventListener* m_Listener = nullptr;
};

} // namespace nf::misc::anim
