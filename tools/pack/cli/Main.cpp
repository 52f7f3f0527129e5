/*
 * Command-line front end that either packs folders into one file or lists what a pack holds. main
 * only picks the command by its first word and the number of arguments; Create and List do the
 * work and return the exit code. A failed command returns EXIT_FAILURE, a malformed command line
 * returns 2.
 */
#include "engine/core/Log.h"
#include "engine/core/Pack.h"
#include "tools/pack/PackWriter.h"

#include <cstdio>
#include <cstdlib>

namespace
{

constexpr int kUsageError = 2;
constexpr const char* kUsage = "usage: nf_pack create PACK FOLDER...   packs the files below the folders\n"
                               "       nf_pack list PACK               prints the size and name of each file\n"
                               "       nf_pack --help                  prints this text\n";

int Create(const std::string& packPath, std::span<const std::string> folders)
{
    nf::tools::CPackWriter writer;
    bool succeeded = true;
    // After the first failure the remaining folders are not read, so GetError still tells that
    // one. Names are relative to each folder, so the same relative path in two folders is a
    // duplicate and fails the run. Passing `packPath` keeps an earlier pack inside a folder out of
    // the new one.
    for (const std::string& folder : folders)
        succeeded = succeeded && writer.AddFolder(folder, packPath);
    if (!succeeded || !writer.Save(packPath))
    {
        std::fprintf(stderr, "nf_pack: %s\n", writer.GetError().c_str());
        return EXIT_FAILURE;
    }
    std::printf("%s: %zu files\n", packPath.c_str(), writer.GetFileCount());
    return EXIT_SUCCESS;
}

int List(std::string_view packPath)
{
    // The fault is told once, below, without the log's prefix.
    nf::core::CLog::Instance().SetListener([](const char*, nf::core::LogLevel, std::string_view) {});
    const nf::core::CPack pack(packPath, "");
    if (!pack.IsOpen())
    {
        const std::string& fault = pack.GetFault();
        std::fprintf(stderr, "nf_pack: %s: %s\n", std::string(packPath).c_str(),
                     fault.empty() ? "cannot be opened" : ("not a valid pack: " + fault).c_str());
        return EXIT_FAILURE;
    }
    pack.Enumerate("", [&pack](std::string_view name) {
        uint32_t size = 0;
        // Called for the size alone; the data it finds is not used.
        pack.Find(name, &size);
        std::printf("%10u  %s\n", size, std::string(name).c_str());
    });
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
    if (arguments.size() >= 3 && arguments[0] == "create")
        return Create(arguments[1], std::span(arguments).subspan(2));
    if (arguments.size() == 2 && arguments[0] == "list")
        return List(arguments[1]);
    std::fputs(kUsage, stderr);
    return kUsageError;
}
