#pragma once

#include "engine/anim/ParticleDeclarations.h"
#include "game/play/HintButton.h"
#include "game/play/Inventory.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "tests/support/TestFiles.h"
#include "tests/support/anim/ClipXml.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/play/HudFakes.h"
#include "tests/support/quest/QuestRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

// The content that the inventory and the hint button look up, a quest of items to take, and a fixture that plays
// them on the manual clock.
namespace game::test
{

using nf::test::XmlNode;

/// Colours of the items, one image each.
inline const uint32_t kItemColors[] = {0xFFD04040, 0xFFE0A030, 0xFF50B050, 0xFF4080E0,
                                       0xFF9050C0, 0xFF40C0C0, 0xFFE070B0};

/// A disc of that colour, fading to nothing at its rim.
inline nf::test::ImageBuffer Disc(uint32_t size, uint32_t argb)
{
    nf::test::ImageBuffer image(size, size);
    const float half = size / 2.0f;
    for (uint32_t y = 0; y < size; ++y)
    {
        for (uint32_t x = 0; x < size; ++x)
        {
            const float d = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
            const uint32_t alpha = d >= 1 ? 0 : static_cast<uint32_t>(255 * (1 - d * d));
            image.At(x, y) = (alpha << 24) | (argb & 0xFFFFFF);
        }
    }
    return image;
}

/// An image layer over the whole of a clip of width x height, with keys at 0 and `last` ms going from one tint to
/// another.
inline XmlNode ClipOf(const std::string& id, const std::string& image, int width, int height, int last = 0,
                      const std::string& fromColor = "-1", const std::string& toColor = "-1")
{
    const std::string quad = std::to_string(-width / 2) + " " + std::to_string(-height / 2) + " " +
                             std::to_string(width / 2) + " " + std::to_string(-height / 2) + " " +
                             std::to_string(width / 2) + " " + std::to_string(height / 2) + " " +
                             std::to_string(-width / 2) + " " + std::to_string(height / 2);
    const std::string centre = std::to_string(width / 2) + " " + std::to_string(height / 2);
    std::vector<XmlNode> keys;
    if (last > 0)
    {
        keys.emplace_back("kp", std::vector<std::pair<std::string, std::string>>{
                                    {"t", "0"}, {"p", centre}, {"py", quad}, {"c", fromColor}});
        keys.emplace_back("kp", std::vector<std::pair<std::string, std::string>>{
                                    {"t", std::to_string(last)}, {"p", centre}, {"py", quad}, {"c", toColor}});
    }
    return XmlNode("Clip",
                   {{"id", id}, {"x", "0"}, {"y", "0"}, {"w", std::to_string(width)}, {"h", std::to_string(height)}},
                   {XmlNode("image",
                            {{"id", "face"},
                             {"vis", "true"},
                             {"i_id", image},
                             {"at", "0"},
                             {"p", centre},
                             {"py", quad},
                             {"c", fromColor}},
                            std::move(keys))});
}

struct HudContent
{
    bool HintClips = true;      ///< The four state clips.
    bool HintGlow = true;       ///< "hint_glow".
    bool RefreshingClip = true; ///< "hint_normal_refreshing".
};

/// Declares the images, the clips and the trail particles. Once per test, before the parts are made.
inline void DeclareHudContent(const HudContent& content = {})
{
    nf::test::DeclareFrames("gui_button_left", 40, 56, {0xFF8A6A3A, 0xFFC09050, 0xFF5A4020, 0xFF606060});
    nf::test::DeclareFrames("gui_button_right", 40, 56, {0xFF8A6A3A, 0xFFC09050, 0xFF5A4020, 0xFF606060});
    nf::test::DeclareFrames("gui_progress", 666, 130, {0xE0302418}, 0xFFB08850);
    nf::test::DeclareImage("lock_img", 30, 30, 0xFFC0C0C0);
    nf::test::DeclareImage("hint_face", Disc(90, 0xFF3070D0));
    nf::test::DeclareImage("hint_face_busy", Disc(90, 0xFF707070));
    nf::test::DeclareImage("hint_face_refresh", Disc(90, 0xFFE08020));
    nf::test::DeclareImage("room_bg", 1024, 768, 0xFF4A3A2C);
    nf::test::DeclareImage("glow_img", Disc(96, 0xFFFFF080));
    nf::test::DeclareImage("steam_img", Disc(16, 0xFFFFFFFF));
    for (size_t index = 0; index < std::size(kItemColors); ++index)
        nf::test::DeclareImage("item_img" + std::to_string(index), Disc(70, kItemColors[index]));
    nf::test::DeclareImage("inv_img", 50, 50, 0xFFE0E0E0);
    nf::test::BuildTextures();

    std::vector<XmlNode> clips{ClipOf("guifx_lock", "lock_img", 30, 30), ClipOf("guifx_unlock", "lock_img", 30, 30),
                               ClipOf("gem_clip", "item_img3", 60, 60)};
    if (content.HintClips)
    {
        clips.push_back(ClipOf("hint_normal", "hint_face", 95, 122));
        clips.push_back(ClipOf("hint_normal_over", "hint_face", 95, 122, 0));
        clips.push_back(ClipOf("hint_normal_apply", "hint_face_busy", 95, 122));
        if (content.RefreshingClip)
            clips.push_back(ClipOf("hint_normal_refreshing", "hint_face_refresh", 95, 122, 3400, "-8355712", "-1"));
    }
    if (content.HintGlow)
        clips.push_back(ClipOf("hint_glow", "glow_img", 96, 96, 1000, "-1", "-1056964609"));
    nf::test::DeclareClips(XmlNode("clips", {}, std::move(clips)));

    nf::test::WriteFile("properties/particle.xml",
                        R"(<?xml version="1.0"?><particles><particle id="04_03_wagon_steam03" tex_id="steam_img")"
                        R"( flags="2560" emiter_type="0" emiter_size="10 10" emission="120" max_life_particles="200")"
                        R"( life_time_min="300" life_time_max="500" spread="6.28" start_speed_min="5")"
                        R"( start_speed_max="20" size="0.6 1 0.5 0.2 0" start_color="-1" mid_color="-1")"
                        R"( end_color="16777215" var_color="0" base_var_color="0"/></particles>)");
    nf::misc::CParticleDeclarations::Instance().Load();
}

/// An image object of the quest: item `index`'s picture at (x, y).
inline std::string ItemXml(const std::string& id, int index, int x, int y)
{
    return "<image id=\"" + id + "\" guid=\"i" + id + "\" image_id=\"item_img" +
           std::to_string(index % std::size(kItemColors)) + "\" offset=\"" + std::to_string(x) + " " +
           std::to_string(y) + "\" size=\"70 70\" color=\"-1\"/>";
}

/// "Bedroom" with 22 items "item0".."item21", a group "vase" with its "__inv" image, a group "box" without one, a clip
/// "gem", and `objects` and `scripts` besides; then `scenes`.
inline std::string MakeItemsQuest(const std::string& objects = {}, const std::string& scripts = {},
                                  const std::string& scenes = {}, const std::string& sceneContents = {})
{
    std::string items;
    for (int index = 0; index < 22; ++index)
        items += ItemXml("item" + std::to_string(index), index, 60 + 40 * index, 120 + (index % 3) * 60);
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<quest><Structure><level id="house">
<scene id="Bedroom" guid="S1" flags="1" size="1024 768" work_area="0 0 1024 768"/>)" +
           scenes + R"(</level></Structure>
<scene_content guid="S1"><objects>)" +
           items +
           R"(<group id="vase" guid="ivase"><image id="__inv" guid="iinv" image_id="inv_img" offset="500 400" size="50 50" color="-1"/>
<image id="vase_body" guid="ibody" image_id="item_img4" offset="500 420" size="70 70" color="-1"/></group>
<group id="box" guid="ibox"><image id="lid" guid="ilid" image_id="item_img5" offset="300 500" size="70 70" color="-1"/></group>
<clip id="gem" guid="igem" clip_id="gem_clip" offset="700 300" size="60 60"/>)" +
           objects + "</objects><scripts>" + scripts + "</scripts></scene_content>" + sceneContents + "</quest>\n";
}

/// The parts on a quest of the fixture's, with doubles around them, stepped on the manual clock.
class CHudFixture : public testing::Test
{
protected:
    void Start(const std::string& questXml = MakeItemsQuest(), const HudContent& content = {})
    {
        DeclareHudContent(content);
        Runner = std::make_unique<nf::test::CQuestRunner>(questXml);
        Runner->Start();
        Runner->Frame();
        Stack.Push(Runner->GetLevel().FindScene(nf::Name("Bedroom")));
        Inventory = std::make_unique<CInventory>(Held, Stack, Tutorial);
        Inventory->OnShow();
        Hint = std::make_unique<CHintButton>(Stack, *Inventory, Tutorial, Notepad, Sounds);
        Hint->Layout();
    }

    qe::CSceneObject* Object(const std::string& path) const
    {
        qe::CSceneObject* object = Runner->GetLevel().FindObject(nf::Name(path));
        EXPECT_NE(object, nullptr) << path;
        return object;
    }
    qe::CSceneObject* Item(int index) const { return Object("Bedroom/item" + std::to_string(index)); }

    /// Adds items 0 to count - 1 without flying.
    void AddItems(int count)
    {
        for (int index = 0; index < count; ++index)
            Inventory->AddItem(Item(index), false);
    }

    /// Frames of `ms`, each followed by the parts' updates.
    void Frames(int count, int ms = 16)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            Runner->Frame(ms);
            Hint->Update();
            Inventory->Update();
        }
    }

    /// Opens the bar through the pointer and waits for the tween.
    void OpenBar()
    {
        Inventory->OnMouseMove(nf::Point(400, 740));
        Frames(20);
        ASSERT_EQ(Inventory->GetPanelState(), CInventory::PanelOpen);
    }

    std::unique_ptr<nf::test::CQuestRunner> Runner;
    nf::test::CFakeHudHeldItem Held;
    nf::test::CFakeHudSceneStack Stack;
    nf::test::CFakeHudTutorial Tutorial;
    nf::test::CFakeHudNotepad Notepad;
    nf::test::CHudSoundRecorder Sounds;
    std::unique_ptr<CInventory> Inventory;
    std::unique_ptr<CHintButton> Hint;
};

} // namespace game::test
