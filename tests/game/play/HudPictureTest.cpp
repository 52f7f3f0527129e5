#include "tests/game/play/HudKit.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

#include <optional>

namespace game::test
{
namespace
{

class HudPicture : public CHudFixture
{
protected:
    std::optional<nf::test::COffscreenRenderer> Renderer;
};

/// Whether any pixel of the area is near the colour.
bool Shows(const nf::test::Frame& frame, const nf::Rect& area, uint32_t color, int tolerance = 40)
{
    for (int y = area.Y; y < area.Y + area.Height; ++y)
    {
        for (int x = area.X; x < area.X + area.Width; ++x)
        {
            if (nf::test::IsNearColor(frame.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)), color, tolerance))
                return true;
        }
    }
    return false;
}

TEST_F(HudPicture, TheOpenBarWithAHeldAFlyingAndAHintedItem)
{
    Renderer.emplace();
    Start(MakeItemsQuest(
        ItemXml("chest", 2, 640, 330) + ItemXml("kite", 6, 990, 40) +
            R"(<image id="wall" guid="iwall" image_id="room_bg" offset="512 384" size="1024 768" color="-1"/>)",
        "<action_block guid=\"Achest\" id=\"chest\" object=\"chest\" active_object=\"Bedroom/item3\">"
        "<correct_commands><mark v=\"chest\"/></correct_commands></action_block>"));
    for (int index = 0; index < 7; ++index)
        Item(index)->SetFlags(2); // Taken out of the scene.
    for (int index = 7; index < 22; ++index)
        Item(index)->SetFlags(2);
    AddItems(7);
    OpenBar();
    Inventory->OnMouseMove({400, 700});
    ASSERT_TRUE(Inventory->OnClick({810, 700}));
    Frames(7);
    ASSERT_EQ(Inventory->GetFirstVisible(), 1);
    Inventory->OnMouseMove({400, 700}); // The buttons show that both ways are open.
    Held.Take(Item(2), Item(2), false);
    Inventory->AddItem(Object("Bedroom/kite"), true);
    Object("Bedroom/kite")->SetFlags(2); // As "take" does.

    ASSERT_TRUE(Hint->OnClick({970, 700}));
    Frames(10, 100);
    Frames(2);
    ASSERT_EQ(Hint->GetState(), CHintButton::StateRecharging);
    ASSERT_EQ(Hint->GetItem(), Item(3));
    ASSERT_TRUE(Inventory->GetCell(7).Flying) << "still on its way";

    nf::graphics::CRenderer& renderer = Renderer->Get();
    Stack.FindTopView()->Draw(renderer);
    Inventory->Draw(renderer);
    Hint->Draw(renderer);
    const nf::test::Frame frame = Renderer->ReadFrame();
    frame.Keep("hud_inventory_and_hint");

    // Cells of slots 1 to 5 are at x 297 to 737 (centres), y 729 with the bar open.
    EXPECT_TRUE(Shows(frame, {290, 722, 14, 14}, kItemColors[1], 20)) << "slot 1";
    EXPECT_FALSE(Shows(frame, {180, 722, 14, 14}, kItemColors[0], 20)) << "slot 0 is scrolled out";
    // The held item is drawn at alpha 120 over the panel.
    const uint32_t held = frame.At(407, 729);
    EXPECT_FALSE(nf::test::IsNearColor(held, 0xFF000000 | kItemColors[2], 20));
    EXPECT_TRUE(Shows(frame, {400, 722, 14, 14}, kItemColors[2], 90));
    // At the start of the recharge the face is still tinted grey: orange at half strength.
    EXPECT_TRUE(Shows(frame, {1024 - 60, 768 - 80, 30, 30}, 0xFF704010, 30)) << "the recharging face";
    EXPECT_TRUE(Shows(frame, {630, 320, 20, 20}, 0xFFFFF080, 60)) << "the glow on the chest";
    EXPECT_TRUE(Shows(frame, {510, 700, 20, 20}, 0xFFFFF080, 60)) << "the glow in slot 3";
}

} // namespace
} // namespace game::test
