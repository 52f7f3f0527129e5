/*
 * Converts recorded input between its text form and its binary file. main picks a command by the
 * first word and the exact number of arguments. Compile takes a script through records to bytes
 * and writes a file; Print goes the other way, to standard output. Both load their input with
 * ReadWholeFile and report a failure on stderr and in the exit status.
 */
#include "engine/app/InputRecord.h"
#include "tools/replay/ReplayScript.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace
{

constexpr int kUsageError = 2;
constexpr const char* kUsage =
    "usage: nf_replay compile SCRIPT REPLAY   writes the events of a script as a replay file\n"
    "       nf_replay print REPLAY            prints a replay file as a script\n"
    "       nf_replay --help                  prints this text\n";

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    // Binary mode matters on Windows, where text mode would turn CR LF into LF and damage a
    // replay's bytes.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad())
        return std::nullopt;
    // An empty file arrives here too: inserting no characters sets failbit on `text` only, so the
    // caller gets an empty string, not nullopt.
    return text.str();
}

int Compile(const std::string& scriptPath, const std::string& replayPath)
{
    const std::optional<std::string> script = ReadWholeFile(scriptPath);
    if (!script)
    {
        std::fprintf(stderr, "nf_replay: %s: cannot be read\n", scriptPath.c_str());
        return EXIT_FAILURE;
    }
    std::string error;
    const auto records = nf::tools::CompileReplayScript(*script, error);
    if (!records)
    {
        std::fprintf(stderr, "nf_replay: %s: %s\n", scriptPath.c_str(), error.c_str());
        return EXIT_FAILURE;
    }
    const std::vector<uint8_t> bytes = nf::core::WriteInputRecords(*records);
    // Opening truncates the target, so it waits until the script has compiled: a wrong line leaves
    // an earlier replay untouched.
    std::ofstream file(replayPath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, and a full disk may show only then, so the stream is tested
    // afterwards.
    file.close();
    if (!file)
    {
        std::fprintf(stderr, "nf_replay: %s: cannot be written\n", replayPath.c_str());
        std::remove(replayPath.c_str());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

int Print(const std::string& replayPath)
{
    const std::optional<std::string> bytes = ReadWholeFile(replayPath);
    if (!bytes)
    {
        std::fprintf(stderr, "nf_replay: %s: cannot be read\n", replayPath.c_str());
        return EXIT_FAILURE;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
    const auto records = nf::core::ReadInputRecords(std::span(data, bytes->size()));
    if (!records)
    {
        std::fprintf(stderr, "nf_replay: %s: not a replay file\n", replayPath.c_str());
        return EXIT_FAILURE;
    }
    std::fputs(nf::tools::PrintReplayScript(*records).c_str(), stdout);
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h"))
    {
        std::fputs(kUsage, stdout);
        return EXIT_SUCCESS;
    }
    if (arguments.size() == 3 && arguments[0] == "compile")
        return Compile(arguments[1], arguments[2]);
    if (arguments.size() == 2 && arguments[0] == "print")
        return Print(arguments[1]);
    // Wrong counts end here as well: "compile a" has two arguments where three are needed, and
    // exits with 2.
    std::fputs(kUsage, stderr);
    return kUsageError;
}
