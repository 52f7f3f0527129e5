#include "engine/app/InputReplay.h"

#include "engine/app/InputRecorder.h"
#include "engine/core/TimeManager.h"
#include "tests/engine/app/RunningApplication.h"
#include "tests/support/TestFiles.h"

#include <cstdlib>

namespace nf::core
{
namespace
{

using namespace platform;
using gui::KeyCode;
using gui::MouseButton;
using testing::ElementsAre;
using testing::IsEmpty;

class InputReplay : public test::CRunningApplication
{
protected:
    /// What each frame takes on the clock; a replay's frames do not go by it.
    static constexpr int kFrameMs = 100;

    ~InputReplay() override { CInputReplay::Instance().Stop(); }

    void Toggle(WParam key = 'P')
    {
        m_System.HeldModifiers = {VK_CONTROL, VK_MENU};
        EXPECT_EQ(m_System.Send(WM_KEYDOWN, key), 1);
        m_System.HeldModifiers = {};
    }

    /// The input that reaches the window in that many frames. While a replay plays, each frame advances the time by
    /// 16 ms, and a frame delivers what lies before the time it starts at.
    std::vector<std::string> Play(int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
            RunFrame(kFrameMs);
        std::vector<std::string> log = m_Window->Take();
        std::erase(log, "update");
        return log;
    }

    uint32_t DrawMarker()
    {
        m_Recording->Clear();
        m_App.RenderFrame();
        return m_Recording->Draws.empty() ? 0 : m_Recording->Draws[0].Vertices[0].Diffuse;
    }

    static void WriteReplay(std::vector<InputRecord> records) { test::WriteFile("replay", WriteInputRecords(records)); }
    static InputRecord Typed(int32_t time, char16_t character) { return {time, 7, 0, character}; }
};

TEST_F(InputReplay, PlaysWhatTheRecorderWroteAtItsTimes)
{
    CInputRecorder& recorder = CInputRecorder::Instance();
    recorder.RecordChar(u'x', 0, 0);
    recorder.Start();
    EXPECT_EQ(DrawMarker(), 0xFFFF0000);
    recorder.RecordMouseDown({-1, 2}, MouseButton::Right, gui::kModifierShift);
    recorder.RecordMouseUp({3, -4}, MouseButton::Middle, gui::kModifierAlt);
    Play(1);
    recorder.RecordMouseMove({100, 200}, 0);
    recorder.RecordDoubleClick({5, 6}, 0);
    recorder.RecordWheel({7, 8}, -2, 0);
    recorder.RecordKeyDown(KeyCode::F5, gui::kModifierCtrl, 9);
    recorder.RecordKeyUp(KeyCode::F5, 0, -9);
    recorder.RecordChar(u'Ж', 0, 1);
    recorder.Stop();
    ASSERT_TRUE(recorder.Save(u"replay"));
    EXPECT_EQ(test::ReadFile("replay").substr(0, 24),
              std::string("\x10\0\0\0\x08\0\0\0\0\0\0\0\x10\0\x01\0\xFF\xFF\x02\0\0\0\0\0", 24));

    m_App.SetScreenMode(false, true, 1024, 384);
    m_System.ClientOrigin = {1000, 0};
    Toggle();
    EXPECT_EQ(DrawMarker(), 0xFF00FF00);
    m_System.Send(WM_CHAR, 'u');
    EXPECT_THAT(Play(2), ElementsAre("down -1 2 1 1", "up 3 -4 2 4"));
    // The others were recorded 100 ms later: they arrive in the frame that starts at 112 ms.
    EXPECT_THAT(Play(5), IsEmpty());
    EXPECT_THAT(Play(1), ElementsAre("move 100 200 0", "double 5 6 0", "wheel 7 8 -2 0", "key down 10019 2 9",
                                     "key up 10019 0 -9", "char 1046 0 1"));
    EXPECT_EQ(m_System.CursorPosition, Point(1306, 100));
    EXPECT_FALSE(m_App.IsReplayPlaying());
}

TEST_F(InputReplay, ShortcutStopsAndThenStartsOverSkippingUnknownKinds)
{
    WriteReplay({{0, 9}, Typed(0, 1), Typed(500, 2)});
    m_System.HeldModifiers = {VK_CONTROL};
    m_System.Send(WM_KEYDOWN, 'P');
    EXPECT_THAT(Play(1), ElementsAre("key down 80 2 0"));

    Toggle(VK_F1);
    EXPECT_THAT(Play(2), ElementsAre("char 1 0 0"));
    Toggle();
    EXPECT_THAT(Play(40), IsEmpty());
    Toggle();
    EXPECT_THAT(Play(40), ElementsAre("char 1 0 0", "char 2 0 0"));
}

TEST_F(InputReplay, MissingOrDamagedFilePlaysNothingNotEvenOlderRecords)
{
    const std::optional<std::string> files[] = {std::nullopt, "", std::string("\x14\0\0\0\0\0\0\0", 8)};
    for (const std::optional<std::string>& file : files)
    {
        WriteReplay({Typed(0, 1)});
        ASSERT_TRUE(CInputReplay::Instance().Load(u"replay"));
        std::remove("replay");
        if (file)
            test::WriteFile("replay", *file);
        m_Log.Clear();

        Toggle();
        EXPECT_THAT(Play(2), IsEmpty());
        EXPECT_FALSE(m_App.IsReplayPlaying());
        EXPECT_EQ(m_Log.Contains("Ошибка"), file.has_value());
    }
}

TEST_F(InputReplay, FramesTakeAFixedStepWithASeededGeneratorWhileItPlays)
{
    std::srand(CInputReplay::kRandomSeed);
    const int seeded[] = {std::rand(), std::rand()};
    std::srand(12345);
    WriteReplay({Typed(0, 1), Typed(40, 2)});
    Toggle();
    EXPECT_EQ(std::rand(), seeded[0]);
    EXPECT_EQ(std::rand(), seeded[1]);

    // Every frame takes 16 ms of game time however long it takes on the clock, the last one too, which delivers the
    // record at 40 ms when it starts at 48 ms.
    CTimeManager& time = CTimeManager::Instance();
    const int32_t start = time.GetRootTime();
    EXPECT_THAT(Play(3), ElementsAre("char 1 0 0"));
    EXPECT_EQ(time.GetRootTime() - start, 48);
    EXPECT_EQ(time.GetFrameDelta(), 16);
    EXPECT_THAT(Play(1), ElementsAre("char 2 0 0"));
    EXPECT_FALSE(m_App.IsReplayPlaying());
    EXPECT_EQ(time.GetRootTime() - start, 64);
    // Then the clock leads again, from the replay's last frame on.
    Play(1);
    EXPECT_EQ(time.GetFrameDelta(), kFrameMs);
}

TEST(InputRecords, CountIsLimitedToTheWholeRecordsInTheFile)
{
    std::vector<uint8_t> file = WriteInputRecords(std::vector<InputRecord>(3));
    StoreLE(&file[4], UINT32_MAX);
    file.pop_back();
    EXPECT_THAT(ReadInputRecords(file), testing::Optional(testing::SizeIs(2)));
}

} // namespace
} // namespace nf::core
