#pragma once

#include "engine/core/Geometry.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One-scene quests for minigame tests, written object by object.
namespace game::test
{

/// A generated image that the quest's image objects show.
struct GeneratedImage
{
    std::string Name;
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t Argb = 0xFFFFFFFF;
};

/// Builds a quest.xml of one level: a scene of 1024 x 768 (or a 512 x 512 miniscene) with objects in live order,
/// front first, and the minigame blocks on it. More scenes can follow; objects and blocks go into the last one.
class CMinigameQuest
{
public:
    using Arguments = std::vector<std::pair<std::string, std::string>>;

    static constexpr const char* kLevel = "level";
    static constexpr const char* kScene = "room";

    explicit CMinigameQuest(bool miniscene = false) { AddScene(kScene, miniscene); }

    /// A main scene of 1024 x 768 or a miniscene of 512 x 512. The first scene is the start scene.
    CMinigameQuest& AddScene(const std::string& id, bool miniscene);
    /// A rectangle of area points.
    CMinigameQuest& Area(const std::string& id, const nf::Rect& rect, uint16_t objectFlags = 0);
    /// An image object centred on `centre`, showing a generated image of its own size and one colour.
    CMinigameQuest& Image(const std::string& id, nf::Vector2 centre, nf::Point size, uint32_t argb = 0xFFFFFFFF,
                          uint16_t objectFlags = 0);
    /// The objects added until `EndGroup` are the group's children.
    CMinigameQuest& BeginGroup(const std::string& id);
    CMinigameQuest& EndGroup();
    /// A clip object of a declared clip.
    CMinigameQuest& Clip(const std::string& id, const std::string& clipId, nf::Vector2 centre, nf::Vector2 size,
                         bool play = true);
    /// Gives the object added last (a group before its children) a hint text.
    CMinigameQuest& Hint(const std::string& hint);
    /// A minigame block that starts with the scripts; `blockId` defaults to the minigame's name.
    CMinigameQuest& Minigame(const std::string& name, const Arguments& arguments = {}, const std::string& blockId = {},
                             const std::string& inputs = {});
    /// Script blocks written as they are.
    CMinigameQuest& Scripts(const std::string& xml);

    std::string ToXml() const;
    const std::vector<GeneratedImage>& GetImages() const { return m_Images; }

private:
    struct Scene
    {
        std::string Id;
        bool Mini = false;
        std::string Objects;
        std::string Scripts;
    };

    std::string NextGuid(char kind);

    std::vector<Scene> m_Scenes;
    std::vector<GeneratedImage> m_Images;
    int m_NextGuid = 1;
    /// The open group, whose name the images of its children carry.
    std::string m_Group;
};

} // namespace game::test
