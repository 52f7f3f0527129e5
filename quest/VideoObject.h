#pragma once

#include "quest/QuestRecords.h"
#include "quest/SceneObject.h"

#include <memory>

namespace nf::graphics
{
class CVideo;
}

namespace qe
{

/// A scene object that plays a Theora or WebM video, opaque or with an alpha video. It has a player only while it
/// plays; its play bit says whether it plays when its scene is entered.
class CVideoObject : public CSceneObject
{
public:
    enum Flags : uint16_t
    {
        VideoTranslucent = 1, ///< An alpha video is declared.
        VideoPlaying = 2,     ///< Plays when the scene is entered.
        VideoMirrorX = 4,
        VideoMirrorY = 8,
    };

    /// The bit of a saved state that says the video plays.
    static constexpr uint32_t kSavedPlaying = 0x40000000;

    explicit CVideoObject(CScene* scene);
    ~CVideoObject() override;

    void Init(const QuestObjectView& record);

    /// Makes a new player from the start; a looping video keeps its play bit. The argument is not used.
    void Play(int unused);
    void PlayFromStart() { Play(0); }
    void Stop();
    void OnSceneEnter();
    void OnSceneLeave();

    bool IsLooping() const { return m_HasRecord && m_Record.Loop != 0; }
    /// Milliseconds; 0 without a player.
    int GetDuration() const;
    int GetTime() const;
    bool HasPlayer() const { return m_Player != nullptr; }
    bool IsPlayFlagSet() const { return (m_VideoFlags & VideoPlaying) != 0; }
    uint16_t GetVideoFlags() const { return m_VideoFlags; }
    const nf::Color& GetColor() const { return m_Color; }
    void SetColor(const nf::Color& color) { m_Color = color; }
    nf::graphics::CVideo* GetPlayer() const { return m_Player.get(); }

    /// The u32 of the saved state: the object flags, and `kSavedPlaying` with the play bit.
    uint32_t GetSavedFlags() const;
    /// False when the guid is not the object's; the player is left alone.
    bool LoadState(uint64_t guid, uint32_t savedFlags);
    /// The guid and `GetSavedFlags`, so the play bit goes into the saved game.
    void SaveState(CBinaryWriter& writer) const override;
    bool LoadState(CBinaryReader& reader) override;

    void Update() override;
    /// Inside the turned and scaled frame rectangle; never without a player. Mirroring does not apply.
    bool HitTest(const nf::Point& point) const override;
    int GetType() const override { return SceneObjectVideo; }
    std::unique_ptr<CSceneObject> Clone() const override;
    void SetPosition(float x, float y) override { m_Position = {x, y}; }
    nf::Vector2 GetPosition() const override { return m_Position; }
    nf::Vector2 GetSize() const override { return m_Size; }
    void SetSize(float width, float height) override { m_Size = {width, height}; }
    float GetAngle() const override { return m_Angle; }
    void SetAngle(float radians) override { m_Angle = radians; }
    void Draw(nf::graphics::CRenderer& renderer) override;

protected:
    /// Every field but the player: the clone has none until it is played.
    CVideoObject(const CVideoObject& other);

private:
    struct PlayerDeleter
    {
        void operator()(nf::graphics::CVideo* player) const;
    };

    std::unique_ptr<nf::graphics::CVideo, PlayerDeleter> m_Player;
    uint16_t m_VideoFlags = 0;
    bool m_HasRecord = false;
    VideoRecord m_Record;
    nf::Vector2 m_Position;
    nf::Vector2 m_Size;
    float m_Angle = 0;
    nf::Color m_Color = nf::Color(0xFFFFFFFF);
};

} // namespace qe
