// The entry points of libFuzzer, for the target that the program defines. Beside libFuzzer's own arguments, a program
// takes --write-seeds=FOLDER, which writes its seeds and ends, and --log, which prints what the engine logs.

#include "engine/core/Log.h"
#include "fuzz/support/AttributeMutation.h"
#include "fuzz/support/FuzzTarget.h"
#include "tests/support/Headless.h"
#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <filesystem>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace
{

namespace fs = std::filesystem;

constexpr std::string_view kWriteSeedsOption = "--write-seeds=";
constexpr std::string_view kLogOption = "--log";
constexpr std::string_view kPathOptions[] = {kWriteSeedsOption, "-artifact_prefix=", "-exact_artifact_path=", "-dict="};

/// One mutation in this many stays unrepaired, for the sake of the checks that it then fails.
constexpr unsigned kUnrepairedShare = 16;
/// One mutation in this many changes an attribute, when the input has any.
constexpr unsigned kAttributeShare = 3;

nf::fuzz::CFuzzTarget* g_Target = nullptr;

class CAbortOnFailure : public testing::EmptyTestEventListener
{
    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        if (result.failed())
            std::abort();
    }
};

/// A fresh, empty working and home folder, removed when the program ends.
class CSandbox
{
public:
    CSandbox()
    {
        if (!mkdtemp(m_Root.data()))
        {
            std::perror("cannot create the working folder");
            std::abort();
        }
        fs::current_path(m_Root);
        setenv("HOME", m_Root.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
    }

    ~CSandbox()
    {
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }

private:
    std::string m_Root = fs::temp_directory_path() / "nf-fuzz-XXXXXX";
};

std::string MakePathAbsolute(const std::string& argument)
{
    for (const std::string_view option : kPathOptions)
    {
        if (argument.starts_with(option))
            return std::string(option) + (fs::current_path() / argument.substr(option.size())).string();
    }
    return argument.starts_with('-') ? argument : (fs::current_path() / argument).string();
}

/// Makes the arguments keep their meaning in another working folder. Findings go to the present one by default.
const std::vector<std::string>& AnchorArguments(int& count, char**& values)
{
    static std::vector<std::string> arguments(values + 1, values + count);
    static std::vector<char*> pointers = {values[0]}; // libFuzzer insists on the same program name.

    arguments.insert(arguments.begin(), "-artifact_prefix=");
    for (std::string& argument : arguments)
    {
        argument = MakePathAbsolute(argument);
        pointers.push_back(argument.data());
    }
    count = static_cast<int>(pointers.size());
    pointers.push_back(nullptr);
    values = pointers.data();
    return arguments;
}

void WriteSeeds(const fs::path& folder)
{
    for (const auto& [name, bytes] : g_Target->MakeSeeds())
        nf::test::WriteFile(folder / name, bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* count, char*** values)
{
    nf::test::MakeHeadless(); // As the tests are: a target that plays or draws opens no device of the machine's.
    const std::vector<std::string>& arguments = AnchorArguments(*count, *values);
    static const CSandbox sandbox;

    testing::UnitTest::GetInstance()->listeners().Append(new CAbortOnFailure);
    if (std::find(arguments.begin(), arguments.end(), kLogOption) == arguments.end())
        nf::core::CLog::Instance().SetListener([](const char*, nf::core::LogLevel, std::string_view) {});

    static const std::unique_ptr<nf::fuzz::CFuzzTarget> target = nf::fuzz::CreateTarget();
    g_Target = target.get();

    for (const std::string& argument : arguments)
    {
        if (argument.starts_with(kWriteSeedsOption))
        {
            WriteSeeds(argument.substr(kWriteSeedsOption.size()));
            std::exit(EXIT_SUCCESS);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_Target->Run({data, size});
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed)
{
    if (seed % kAttributeShare == 0)
    {
        if (const std::optional<size_t> mutated = nf::fuzz::MutateAttribute({data, maxSize}, size, seed))
            return *mutated;
    }

    // Repaired here rather than before each run, so that a finding is the very file that the reader saw.
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (seed % kUnrepairedShare != 0)
    {
        size = g_Target->GetRepairedSize(size);
        g_Target->Repair({data, size});
    }
    return size;
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}

/// Makes a failed assertion show its stack.
extern "C" const char* __asan_default_options()
{
    return "handle_abort=1:detect_stack_use_after_return=1";
}
