/*
 * Checks which pointer the cursor manager shows: a system cursor, an image it draws itself, or an
 * image handed to the device. The manager is a single instance shared by the tests, so the fixture
 * puts its settings back afterwards, while the recording renderer and the fake system belong to
 * one test. Apply chooses a kind and returns the resulting system cursor; Draw returns the
 * rectangles that the manager renders.
 */
#include "engine/gui/CursorManager.h"

#include "tests/support/LogCapture.h"
#include "tests/support/Printers.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/graphics/TestRenderer.h"

#include <gmock/gmock.h>

namespace nf::gui
{
namespace
{

using namespace platform;
using testing::ElementsAre;
using testing::IsEmpty;

class CursorManager : public testing::Test
{
protected:
    // The manager exists before its images are declared, as it does in the game.
    CursorManager()
    {
        test::DeclareImage("gui_cursors_pointer", 32, 16);
        test::DeclareImage("gui_cursors_hand", 8, 8);
        // Of the built-in kinds used here, only the hand gets an image with this ending; the
        // device cursor test depends on the pointer having none.
        test::DeclareImage("gui_cursors_hand_acc", 16, 16);
        test::DeclareImage("icon", 10, 12);
        test::BuildTextures();
    }

    // Custom kinds, the current kind and the switches would otherwise carry over into the next
    // test through the shared instance.
    ~CursorManager() override
    {
        m_Cursors.SetCursorTable({});
        m_Cursors.SetCursor(kCursorPointer);
        m_Cursors.SetCustomCursors(false);
        m_Cursors.SetDeviceCursor(false);
        m_Cursors.SetHidden(false);
    }

    uint32_t Apply(int32_t kind)
    {
        m_Cursors.SetCursor(kind);
        m_Cursors.ApplyCursor();
        return m_System.GetSystemCursor().Id;
    }

    std::vector<RectF> Draw()
    {
        m_Cursors.Render(*m_Renderer);
        return m_Renderer.TakeRects();
    }

    CCursorManager& m_Cursors = CCursorManager::Instance();
    test::CRecordingRenderer m_Renderer;
    // Bound through m_Renderer, so it must stay declared after it.
    test::CFakeSystemIntegration& m_System = m_Renderer.GetApplication().System;
};

TEST_F(CursorManager, KindsChooseSystemCursorsUnlessUnknownOrFrozen)
{
    EXPECT_EQ(Apply(kCursorHand), IDC_HAND);
    EXPECT_EQ(Apply(kCursorText), IDC_IBEAM);
    EXPECT_EQ(Apply(kCursorPointer), IDC_ARROW);
    EXPECT_EQ(Apply(kCursorHourglass), IDC_WAIT);
    // An unknown kind is ignored: the hourglass from the line before stays.
    EXPECT_EQ(Apply(77), IDC_WAIT);

    m_Cursors.SetFrozen(true);
    EXPECT_EQ(Apply(kCursorHand), IDC_WAIT);
    // The fixture's destructor does not undo freezing, so the test has to end it here.
    m_Cursors.SetFrozen(false);
}

TEST_F(CursorManager, HourglassAndHiddenCursorSurviveMoves)
{
    m_Cursors.SetCursor(kCursorHourglass);
    m_Cursors.SetMousePosition({1, 1});
    EXPECT_EQ(m_Cursors.GetCursor(), kCursorHourglass);

    m_Cursors.SetHidden(true);
    Apply(kCursorHand);
    m_Cursors.SetMousePosition({2, 2});
    EXPECT_FALSE(m_System.IsCursorShown());
    EXPECT_EQ(m_Cursors.GetCursor(), kCursorHand);
}

TEST_F(CursorManager, GameKindShowsItsIconBesideTheArrow)
{
    CursorTable table;
    table.Add({.Id = 2, .PointerImage = "undeclared", .IconImage = "icon"});
    m_Cursors.AddCursors(table);

    m_Cursors.SetMousePosition({100, 200});
    EXPECT_EQ(Apply(2), IDC_ARROW);
    // The icon keeps its own size and sits 9 pixels right of and below the pointer: (100, 200)
    // gives (109, 209). The pointer image is undeclared, so the system arrow remains.
    EXPECT_THAT(Draw(), ElementsAre(RectF(109, 209, 10, 12)));
    Apply(kCursorPointer);
    EXPECT_THAT(Draw(), IsEmpty());
}

TEST_F(CursorManager, KindsBeyondTheCapacityAreRefusedAndTheBuiltInOnesStay)
{
    const test::CLogCapture log;
    CursorTable table;
    for (int32_t id = 0; id <= 32; ++id)
        EXPECT_EQ(table.Add({.Id = id}), id < 32) << id;
    m_Cursors.AddCursors(table);

    // The table refuses id 32, and the manager then refuses 28 to 31, for which the kinds it
    // already holds leave no room: 1 + 4 = 5. The log capture has to start before the table is
    // filled to see the first one.
    EXPECT_EQ(log.Count("refused"), 5);
    EXPECT_TRUE(m_Cursors.FindCursor(kCursorHourglass));
    EXPECT_TRUE(m_Cursors.FindCursor(27));
    EXPECT_FALSE(m_Cursors.FindCursor(28));
}

TEST_F(CursorManager, DrawnPointerIsCentredOnTheLivePointerAndKeptOutOfTheBars)
{
    m_Renderer->SetSourceSize(384, 384); // Twice the size, between bars 128 wide.
    m_System.ClientOrigin = {1000, 1000};
    m_Cursors.SetCustomCursors(true);
    Apply(kCursorPointer);
    EXPECT_FALSE(m_System.IsCursorShown());

    m_System.CursorPosition = {1328, 1100};
    // Client position 1328 - 1000 = 328 and 1100 - 1000 = 100, less half of the doubled 64 x 32
    // image, gives (296, 84).
    EXPECT_THAT(Draw(), ElementsAre(RectF(296, 84, 64, 32)));

    m_System.CursorPosition = {1050, 1100};
    // Client x 50 lies in the left bar, which ends at 128, so nothing is drawn.
    EXPECT_THAT(Draw(), IsEmpty());
    m_Renderer->EndScene();
    ASSERT_TRUE(m_Renderer->SetDisplayMode(true, true, 1024, 768) && m_Renderer->BeginScene());
    // In this display mode the same position is held at the edge of the picture instead: 128 - 32
    // = 96.
    EXPECT_THAT(Draw(), ElementsAre(RectF(96, 84, 64, 32)));

    m_Cursors.SetHidden(true);
    EXPECT_THAT(Draw(), IsEmpty());
}

TEST_F(CursorManager, InactiveApplicationKeepsTheSystemPointer)
{
    m_Renderer.GetApplication().Active = false;
    m_Cursors.SetCustomCursors(true);
    Apply(kCursorPointer);
    EXPECT_TRUE(m_System.IsCursorShown());
}

TEST_F(CursorManager, DeviceCursorTakesOverForKindsThatHaveItsImage)
{
    m_System.CursorPosition = {100, 100};
    m_Cursors.SetCustomCursors(true);
    m_Cursors.SetDeviceCursor(true);
    Apply(kCursorPointer);
    EXPECT_EQ(Draw().size(), 1u);

    Apply(kCursorHand);
    Apply(kCursorHand);
    EXPECT_THAT(Draw(), IsEmpty());
    // The hand was applied twice, but its image is handed to the device only once.
    EXPECT_THAT(m_Renderer.GetRecording().Calls, testing::Contains("SetCursorImage 16x16 0 0").Times(1));
}

} // namespace
} // namespace nf::gui
