/*
 * Checks that files are replaced and folders created in steps that reach the disk, and that a
 * failed folder flush is reported although the change itself is already visible. A hook receives
 * each step as it happens, so the tests can compare the order and make one kind of step fail. The
 * files are made in the working directory.
 */
#include "platform/system/Files.h"

#include "platform/system/Folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace nf::platform
{
namespace
{

/// Notes the steps, and fails the folder flushes while `FailFolders` is set.
struct StepRecorder
{
    std::vector<EReplaceStep> Steps;
    bool FailFolders = false;

    // A plain function with a context pointer, through which it finds its recorder. The step is
    // noted before the answer is given, so a failed flush is in the list too. Returning false
    // makes the step count as failed.
    static bool Hook(EReplaceStep step, void* context)
    {
        auto* self = static_cast<StepRecorder*>(context);
        self->Steps.push_back(step);
        return step != EReplaceStep::FolderFlushed || !self->FailFolders;
    }
};

/// Installs the recorder for its lifetime.
class CHooked
{
public:
    // The hook keeps a bare pointer to the recorder, so the recorder must be declared first and
    // outlive this object.
    explicit CHooked(StepRecorder& recorder) { SetReplaceStepHook(&StepRecorder::Hook, &recorder); }
    ~CHooked() { SetReplaceStepHook(nullptr, nullptr); }
    CHooked(const CHooked&) = delete;
    CHooked& operator=(const CHooked&) = delete;
};

// A file that cannot be opened gives an empty string.
std::string Content(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(ReplaceFile, FlushesTheFolderAfterTheRenameAndReportsAFailedFlush)
{
    // The content is passed as pieces that are written one after another, without a separator.
    const std::string_view first[] = {"first ", "version"};
    StepRecorder recorder;
    {
        // The inner scope removes the hook before the second CHooked below is installed.
        CHooked hooked(recorder);
        ASSERT_TRUE(ReplaceFile("game.save", first));
    }
    EXPECT_EQ(recorder.Steps, (std::vector<EReplaceStep>{EReplaceStep::Written, EReplaceStep::Flushed,
                                                         EReplaceStep::Renamed, EReplaceStep::FolderFlushed}));
    EXPECT_EQ(Content("game.save"), "first version");

    // The rename is done by then: the new content is there, but the write is not on the disk for sure.
    const std::string_view second[] = {"second"};
    recorder.FailFolders = true;
    CHooked hooked(recorder);
    EXPECT_FALSE(ReplaceFile("game.save", second));
    EXPECT_EQ(Content("game.save"), "second");
    EXPECT_FALSE(std::filesystem::exists("game.save.tmp"));
    EXPECT_FALSE(FlushFolder("no such folder"));
}

TEST(CreateFolders, FlushesEachFolderItMakesIntoItsParent)
{
    StepRecorder recorder;
    CHooked hooked(recorder);
    // The count of 3 needs a working directory without a "data" folder. The trailing slash must
    // not count as a fourth folder.
    ASSERT_TRUE(CreateFolders("data/company/saves/"));
    EXPECT_EQ(recorder.Steps.size(), 3u) << "one flush per folder made";
    recorder.Steps.clear();
    EXPECT_TRUE(CreateFolders("data/company/saves"));
    EXPECT_TRUE(recorder.Steps.empty()) << "nothing made, nothing flushed";

    recorder.FailFolders = true;
    EXPECT_FALSE(CreateFolders("data/company/logs"));
    EXPECT_TRUE(std::filesystem::is_directory("data/company/logs")) << "made, but not for sure on the disk";
    // Its parents exist already, so a single folder is made and flushed.
    EXPECT_EQ(recorder.Steps.size(), 1u);
    recorder.FailFolders = false;
    // With an absolute path, the existing folders from the root down have to be passed over and
    // just the last one made.
    EXPECT_TRUE(CreateFolders(std::filesystem::absolute("data/company/logs/new").string()));
}

} // namespace
} // namespace nf::platform
