/*
 * Assembles quest XML as text: each call appends a finished fragment to the objects or the scripts
 * of the last scene, and ToXml wraps the fragments into one document. The calls return the
 * builder, so they chain, and their order is the order in the XML. Image also notes the picture it
 * needs, which the harness declares as a texture. Ids, hints and values are written without
 * escaping, so they must already be valid inside an XML attribute.
 */
#include "tests/support/minigames/MinigameQuest.h"

namespace game::test
{
namespace
{

// Formats two numbers without trailing zeros. std::to_string gives six decimals, so 12.5 goes from
// "12.500000" to "12.5", and 100 from "100.000000" through "100." to "100". The decimal point
// stops the trimming, which keeps the zeros of 100 itself.
std::string Pair(float x, float y)
{
    const auto number = [](float value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.')
            text.pop_back();
        return text;
    };
    return number(x) + " " + number(y);
}

// The result starts with a space so that it can follow another attribute directly; 0 leaves the
// attribute out.
std::string Flags(uint16_t flags)
{
    return flags ? " object_flags=\"" + std::to_string(flags) + "\"" : std::string();
}

} // namespace

// One counter serves objects and blocks in all scenes, so numbers never repeat: O1, O2, M3.
std::string CMinigameQuest::NextGuid(char kind)
{
    return std::string(1, kind) + std::to_string(m_NextGuid++);
}

CMinigameQuest& CMinigameQuest::AddScene(const std::string& id, bool miniscene)
{
    m_Scenes.push_back({id, miniscene, {}, {}});
    return *this;
}

CMinigameQuest& CMinigameQuest::Area(const std::string& id, const nf::Rect& rect, uint16_t objectFlags)
{
    const float left = static_cast<float>(rect.X);
    const float top = static_cast<float>(rect.Y);
    const float right = left + static_cast<float>(rect.Width);
    const float bottom = top + static_cast<float>(rect.Height);
    std::string& objects = m_Scenes.back().Objects;
    objects += "<area id=\"" + id + "\" guid=\"" + NextGuid('O') + "\"" + Flags(objectFlags) + ">";
    // The corners run round the rectangle from the top left. A rect at 10, 20 of size 30 x 40
    // gives 10 20, 40 20, 40 60 and 10 60.
    for (const auto& [x, y] : {std::pair{left, top}, {right, top}, {right, bottom}, {left, bottom}})
        objects += "<point offset=\"" + Pair(x, y) + "\"/>";
    objects += "</area>";
    return *this;
}

CMinigameQuest& CMinigameQuest::Image(const std::string& id, nf::Vector2 centre, nf::Point size, uint32_t argb,
                                      uint16_t objectFlags)
{
    // Children of different groups may share a name, but not an image.
    const std::string image = "mg_" + m_Scenes.back().Id + "_" + (m_Group.empty() ? "" : m_Group + "_") + id;
    // In scene "room", an image "hand" is named mg_room_hand, or mg_room_dial_hand inside group
    // "dial".
    m_Images.push_back({image, static_cast<uint32_t>(size.X), static_cast<uint32_t>(size.Y), argb});
    m_Scenes.back().Objects +=
        "<image id=\"" + id + "\" guid=\"" + NextGuid('O') + "\" color=\"#255 255 255 255\" image_id=\"" + image +
        "\" offset=\"" + Pair(centre.X, centre.Y) + "\" size=\"" +
        Pair(static_cast<float>(size.X), static_cast<float>(size.Y)) + "\"" + Flags(objectFlags) + "/>";
    return *this;
}

// One group name is held, not a stack, so groups go one level deep. EndGroup must come before
// another scene is added, because the closing tag goes into the last scene.
CMinigameQuest& CMinigameQuest::BeginGroup(const std::string& id)
{
    m_Scenes.back().Objects += "<group id=\"" + id + "\" guid=\"" + NextGuid('O') + "\">";
    m_Group = id;
    return *this;
}

CMinigameQuest& CMinigameQuest::EndGroup()
{
    m_Scenes.back().Objects += "</group>";
    m_Group.clear();
    return *this;
}

CMinigameQuest& CMinigameQuest::Clip(const std::string& id, const std::string& clipId, nf::Vector2 centre,
                                     nf::Vector2 size, bool play)
{
    m_Scenes.back().Objects += "<clip id=\"" + id + "\" guid=\"" + NextGuid('O') +
                               "\" color=\"#255 255 255 255\" clip_id=\"" + clipId + "\" offset=\"" +
                               Pair(centre.X, centre.Y) + "\" size=\"" + Pair(size.X, size.Y) +
                               "\" animation_flags=\"" + (play ? "1" : "0") + "\"/>";
    return *this;
}

CMinigameQuest& CMinigameQuest::Hint(const std::string& hint)
{
    std::string& objects = m_Scenes.back().Objects;
    // An object writes its guid in its opening tag, so the last guid marks the object opened last.
    // After EndGroup that is still the group's last child, not the group.
    const size_t guid = objects.rfind(" guid=\"");
    if (guid != std::string::npos)
        objects.insert(objects.find('"', guid + 8) + 1, " hint=\"" + hint + "\"");
    return *this;
}

CMinigameQuest& CMinigameQuest::Minigame(const std::string& name, const Arguments& arguments,
                                         const std::string& blockId, const std::string& inputs)
{
    // The inputs are placed inside the block, ahead of the arguments.
    std::string block = "<minigame_block guid=\"" + NextGuid('M') + "\" id=\"" + (blockId.empty() ? name : blockId) +
                        "\" minigame=\"" + name + "\">" + inputs;
    if (!arguments.empty())
    {
        block += "<arguments>";
        for (const auto& [key, value] : arguments)
            block += "<a key=\"" + key + "\" value=\"" + value + "\"/>";
        block += "</arguments>";
    }
    m_Scenes.back().Scripts += block + "</minigame_block>";
    return *this;
}

// The text shares the scene with generated blocks, so its guids should not reuse their M numbers.
CMinigameQuest& CMinigameQuest::Scripts(const std::string& xml)
{
    m_Scenes.back().Scripts += xml;
    return *this;
}

std::string CMinigameQuest::ToXml() const
{
    std::string structure;
    std::string contents;
    for (size_t index = 0; index < m_Scenes.size(); ++index)
    {
        const Scene& scene = m_Scenes[index];
        // The same guid stands in the structure and in the content, which ties a scene's two
        // halves together.
        const std::string guid = "S" + std::to_string(index);
        // Bit 1 marks the start scene and bit 2 a miniscene: a first scene that is a miniscene
        // gets 3, a later main scene 0.
        const int flags = (index == 0 ? 1 : 0) | (scene.Mini ? 2 : 0);
        const char* size = scene.Mini ? "512 512" : "1024 768";
        structure += "<scene id=\"" + scene.Id + "\" guid=\"" + guid + "\" flags=\"" + std::to_string(flags) +
                     "\" size=\"" + size + "\" work_area=\"0 0 " + size + "\"/>\n";
        contents += "<scene_content guid=\"" + guid + "\"><objects>" + scene.Objects + "</objects><scripts>" +
                    scene.Scripts + "</scripts></scene_content>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quest><Structure><level id=\"" + std::string(kLevel) +
           "\">\n" + structure + "</level></Structure>\n" + contents + "</quest>\n";
}

} // namespace game::test
