/*
 * Plays input records into a window built from the sample widgets. Bytes that do not read as
 * records are dropped early; the others go through a file, because the replay loads by path. The
 * window is shown, driven for a few frames, drawn once and closed again in each run, while its
 * description is parsed only once.
 */
#include "engine/app/InputReplay.h"
#include "fuzz/support/FuzzTarget.h"
#include "fuzz/support/Gui.h"
#include "tests/support/TestFiles.h"

namespace nf::fuzz
{
namespace
{

using namespace core;

// Four frames of 100 ms reach 400, past the last record of a seed at 310.
constexpr int kPlayedFrames = 4;
constexpr int kFrameMs = 100;
constexpr int kWidgetsWidth = 800;

/// Clicks, drags, scrolls and types at one place.
Bytes RecordUse(Point point)
{
    using enum InputKind;
    const auto left = static_cast<uint16_t>(gui::MouseButton::Left);
    const auto home = static_cast<uint16_t>(gui::KeyCode::Home);
    const uint32_t from = InputRecord::PackPoint(point);
    // The drag ends 5 right and 30 down: from (10, 10) it goes to (15, 40).
    const uint32_t to = InputRecord::PackPoint(point + Point(5, 30));
    const InputRecord records[] = {
        {0, InputRecord::PackKind(MouseMove, 0), 0, 0, from},
        {10, InputRecord::PackKind(MouseDown, 0), 0, left, from},
        {110, InputRecord::PackKind(MouseMove, 0), 0, 0, to},
        {120, InputRecord::PackKind(MouseUp, 0), 0, left, to},
        {130, InputRecord::PackKind(DoubleClick, 0), 0, 0, from},
        {210, InputRecord::PackKind(Wheel, 0), 0, 1, from},
        {220, InputRecord::PackKind(KeyDown, gui::kModifierShift), 0, home},
        {230, InputRecord::PackKind(KeyUp, 0), 0, home},
        {310, InputRecord::PackKind(Char, 0), 0, u'я'},
    };
    return WriteInputRecords(records);
}

/// The input replay file, played into a window that has every kind of widget.
class CReplayTarget final : public CFuzzTarget
{
public:
    CReplayTarget()
    {
        std::string widgets;
        for (const auto& [name, element] : GetSampleWidgets())
            widgets += element;
        EXPECT_TRUE(m_Description.ParseXml(MakeGuiDescription(widgets)));
    }

    Seeds MakeSeeds() override
    {
        Seeds seeds;
        // One seed per place along the top of the window: x takes 10, 40 and so on up to 790,
        // which makes 27.
        for (int x = 10; x < kWidgetsWidth; x += 30)
            seeds["at" + std::to_string(x)] = RecordUse({x, 10});
        return seeds;
    }

    void Run(ByteSpan file) override
    {
        // The player takes only a path, and AddressSanitizer does not guard the end of a mapped file.
        if (!ReadInputRecords(file))
            return;
        test::WriteFile("replay", file);
        CInputReplay replay;
        // The records were read successfully above, so a refusal here means that the two readers
        // disagree.
        ASSERT_TRUE(replay.Load(u"replay"));

        m_Gui.Show(m_Description);
        replay.Start();
        // The frame limit bounds the run even when a record lies far in the future.
        for (int frame = 0; frame < kPlayedFrames && replay.IsPlaying(); ++frame)
        {
            m_Gui.Advance(kFrameMs);
            replay.Update(m_Gui.GetWindowManager());
        }
        m_Gui.Draw();
        m_Gui.Close();
    }

private:
    CSettings m_Description;
    CGuiUser m_Gui;
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CReplayTarget>();
}

} // namespace nf::fuzz
