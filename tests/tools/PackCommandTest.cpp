/*
 * Runs the built nf_pack command through the shell and checks what a user would see: exit code,
 * output and error text. Exit code 0 means success, 1 a pack that cannot be read and 2 a wrong
 * call. Packs to list are made with the writer library directly.
 */
#include "tests/support/TestFiles.h"
#include "tools/pack/PackWriter.h"

#include <gmock/gmock.h>

#include <sys/wait.h>

#include <cstdlib>

namespace nf::tools
{
namespace
{

using testing::StartsWith;

struct Outcome
{
    // Stays -1 when the shell could not be started or did not exit normally; real exit codes run
    // from 0 to 255, so no expected code matches it.
    int ExitCode = -1;
    std::string Output;
    std::string Errors;
};

/// Runs nf_pack in the test's folder with its output and errors caught in files.
Outcome RunPackCommand(const std::string& arguments)
{
    // Each run overwrites both files, so an outcome holds the text of its own run only.
    const std::string command = std::string(NF_PACK_COMMAND) + " " + arguments + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    Outcome outcome;
    if (status != -1 && WIFEXITED(status))
        outcome.ExitCode = WEXITSTATUS(status);
    outcome.Output = test::ReadFile("out.txt");
    outcome.Errors = test::ReadFile("err.txt");
    return outcome;
}

TEST(PackCommand, PrintsItsUsageOnRequestOnTheOutputAndOtherwiseAsAnError)
{
    for (const char* request : {"--help", "-h"})
    {
        const Outcome help = RunPackCommand(request);
        EXPECT_EQ(help.ExitCode, 0) << request;
        EXPECT_THAT(help.Output, StartsWith("usage: nf_pack create PACK FOLDER...")) << request;
        EXPECT_EQ(help.Errors, "") << request;
    }

    const Outcome wrong = RunPackCommand("unpack x");
    EXPECT_EQ(wrong.ExitCode, 2);
    EXPECT_EQ(wrong.Output, "");
    EXPECT_THAT(wrong.Errors, StartsWith("usage: nf_pack"));
}

TEST(PackCommand, ListNamesTheFileAndTheCheckItFailed)
{
    CPackWriter writer;
    ASSERT_TRUE(writer.Add("a.txt", "text"));
    ASSERT_TRUE(writer.Save("other.bin"));
    const Outcome listed = RunPackCommand("list other.bin");
    EXPECT_EQ(listed.ExitCode, 0);
    // The size is right-aligned in ten columns, followed by two spaces and the name.
    EXPECT_EQ(listed.Output, "         4  a.txt\n");

    // One extra byte breaks the match with the size in the header: 12 for the header, 120 for the
    // name entry, 8 for size and offset, 4 for the block's size and 4 for the text make 148.
    test::WriteFile("other.bin", test::ReadFile("other.bin") + "!");
    const Outcome damaged = RunPackCommand("list other.bin");
    EXPECT_EQ(damaged.ExitCode, 1);
    EXPECT_EQ(damaged.Errors, "nf_pack: other.bin: not a valid pack: its header gives a size of 148 bytes, the file "
                              "has 149\n");

    const Outcome missing = RunPackCommand("list none.bin");
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_EQ(missing.Errors, "nf_pack: none.bin: cannot be opened\n");
}

} // namespace
} // namespace nf::tools
