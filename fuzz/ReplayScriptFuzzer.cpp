/*
 * Tries the same bytes as a replay script and as a binary replay file, so one input can count for
 * both. Records from either side are printed as a script, compiled again and compared. A refused
 * script must say on which line it failed, and records whose times cannot be written as a script
 * must be refused after printing.
 */
#include "fuzz/support/FuzzTarget.h"
#include "tools/replay/ReplayScript.h"

#include <algorithm>

namespace nf::fuzz
{
namespace
{

using core::InputRecord;

// The leading numbers need not rise: 16 is followed by 7 and 1000 by 0, and the whole text is
// still expected to compile.
constexpr std::string_view kEveryKind = "# one of each\n"
                                        "0 move 512 -384\n"
                                        "16 down 512 -384 right shift\n"
                                        "16\tup 512 -384 ctrl alt\n"
                                        "7 double -32768 32767\n"
                                        "3 wheel 5 6 -2\n"
                                        "1000 keydown P 12 ctrl alt\n"
                                        "0 keyup code:99\n"
                                        "1 char Ж 3   # with its parameter\n"
                                        "1 char U+0023\n"
                                        "0 frame 2\n"
                                        "0 save\n"
                                        "0 raw 28 7 99\n";

// Passing both ends of both ranges makes lists of different length unequal instead of reading past
// the shorter one.
bool SameEvents(std::span<const InputRecord> a, std::span<const InputRecord> b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const InputRecord& x, const InputRecord& y) {
        return x.Time == y.Time && x.KindAndModifiers == y.KindAndModifiers && x.Value == y.Value &&
               x.Parameter == y.Parameter;
    });
}

/// The replay script compiler over any text, and the printer over any replay file: what either writes reads back as
/// the same records.
class CReplayScriptTarget final : public CFuzzTarget
{
public:
    Seeds MakeSeeds() override
    {
        std::string error;
        const auto records = tools::CompileReplayScript(kEveryKind, error);
        EXPECT_TRUE(records) << error;
        // If the script failed to compile, the replay seed is written from an empty list.
        return {{"every-kind.script", ToBytes(kEveryKind)},
                {"every-kind.replay", core::WriteInputRecords(records.value_or(std::vector<InputRecord>()))},
                {"bad-line.script", ToBytes("0 move 1 2\n5 click 1 2\n")}};
    }

    void Run(ByteSpan file) override
    {
        const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
        std::string error;
        if (const auto records = tools::CompileReplayScript(text, error))
        {
            NoteOutcome("script");
            ExpectPrintedBack(*records);
        }
        else
        {
            NoteOutcome("refused script");
            EXPECT_TRUE(error.starts_with("line ")) << error;
        }

        if (const auto records = core::ReadInputRecords(file))
        {
            NoteOutcome("replay");
            // Equal times count as ordered: 5, 5, 9 passes and 5, 4 does not.
            const bool inOrder = std::is_sorted(records->begin(), records->end(),
                                                [](const auto& a, const auto& b) { return a.Time < b.Time; });
            // An empty list is tested before front() is used. Times such as 5, 3 or a first time
            // of -1 take the other branch, where the printed text must not compile.
            if (inOrder && (records->empty() || records->front().Time >= 0))
                ExpectPrintedBack(*records);
            else
                EXPECT_FALSE(tools::CompileReplayScript(tools::PrintReplayScript(*records), error));
        }
    }

private:
    static void ExpectPrintedBack(std::span<const InputRecord> records)
    {
        const std::string printed = tools::PrintReplayScript(records);
        std::string error;
        const auto again = tools::CompileReplayScript(printed, error);
        // Stops this helper before the missing result is dereferenced below.
        ASSERT_TRUE(again) << error << "\n" << printed;
        EXPECT_TRUE(SameEvents(records, *again)) << printed;
        // Printing is compared with printing, not with the input text, whose comments and spacing
        // the records do not keep.
        EXPECT_EQ(tools::PrintReplayScript(*again), printed);
    }
};

} // namespace

std::unique_ptr<CFuzzTarget> CreateTarget()
{
    return std::make_unique<CReplayScriptTarget>();
}

} // namespace nf::fuzz
