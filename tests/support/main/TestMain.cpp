#include "tests/support/Headless.h"

#include <gmock/gmock.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace
{

namespace fs = std::filesystem;

/// Names the running test's working folder to the processes that it starts.
constexpr const char* kWorkFolderVariable = "NF_TEST_WORK_FOLDER";

/// Runs every test in fresh, empty working, home and temporary folders, and removes them afterwards.
class CSandbox : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        std::string root = m_Parent / "nf-test-XXXXXX";
        if (!mkdtemp(root.data()))
        {
            std::perror("cannot create the test's folder");
            std::abort();
        }
        m_Root = root;
        Export("HOME", "home");
        Export("XDG_DATA_HOME", "data");
        Export("TMPDIR", "tmp");
        Export(kWorkFolderVariable, "work");
        fs::current_path(m_Root / "work");
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        std::error_code ignored;
        fs::current_path(m_Parent, ignored);
        fs::remove_all(m_Root, ignored);
    }

private:
    void Export(const char* variable, const char* folder) const
    {
        fs::create_directory(m_Root / folder);
        setenv(variable, (m_Root / folder).c_str(), 1);
    }

    const fs::path m_Parent = fs::temp_directory_path();
    fs::path m_Root;
};

/// The engine's singletons live until the process ends, so tests cannot share one. ctest starts each test alone; when
/// several are selected by hand, this starts the program again for each of them.
class CProcessPerTest : public testing::EmptyTestEventListener
{
public:
    explicit CProcessPerTest(std::vector<char*> arguments) : m_Arguments(std::move(arguments)) {}

    void OnTestProgramStart(const testing::UnitTest& tests) override
    {
        if (tests.test_to_run_count() <= 1)
            return;

        int failures = 0;
        std::string report;
        for (int suite = 0; suite < tests.total_test_suite_count(); ++suite)
        {
            for (int index = 0; index < tests.GetTestSuite(suite)->total_test_count(); ++index)
            {
                const testing::TestInfo& test = *tests.GetTestSuite(suite)->GetTestInfo(index);
                const std::string name = std::string(test.test_suite_name()) + '.' + test.name();
                if (test.should_run() && !RunAlone(name))
                {
                    ++failures;
                    report += "FAILED: " + name + '\n';
                }
            }
        }
        std::cout << '\n' << report << tests.test_to_run_count() - failures << " passed, " << failures << " failed\n";
        std::exit(failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE);
    }

private:
    bool RunAlone(const std::string& name) const
    {
        std::string filter = "--gtest_filter=" + name; // The last filter on a command line counts.
        std::vector<char*> arguments = m_Arguments;
        arguments.insert(arguments.end(), {filter.data(), nullptr});

        pid_t child = 0;
        int status = 0;
        return posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) == 0 &&
               waitpid(child, &status, 0) == child && status == 0;
    }

    const std::vector<char*> m_Arguments;
};

/// The child of a "threadsafe" death test is this program started anew, in its first folder and with listeners muted.
/// It joins its parent's sandbox, as a forked child does.
void EnterInheritedSandbox()
{
    if (const char* folder = std::getenv(kWorkFolderVariable))
        fs::current_path(folder);
}

} // namespace

/// Without intercept_tls_get_addr=0 the check at exit crashes now and then in programs that draw. The runtime guesses
/// the bounds of each thread-local block of a loaded library by reading the 16 bytes before it as glibc's block header;
/// glibc stores none, so when the block starts 16 bytes into a page (the software GL driver's code generator has one on
/// the main thread) it reads the allocator's own chunk header instead and the check scans a wild range. Which address
/// the block gets depends on how many threads the driver started before, hence on the machine and its load. The guess
/// adds nothing: those blocks come from the heap and the check reaches them through the thread's block table.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0:intercept_tls_get_addr=0:suppressions='" NF_LEAK_SUPPRESSIONS "'";
}

/// Keeps plug-ins loaded. Once a graphics driver is unloaded, what its globals held looks leaked, by no known module.
extern "C" int dlclose(void*)
{
    return 0;
}

/// Races that ThreadSanitizer reports inside uninstrumented system libraries, whose own synchronisation it sees only in
/// part. Each names one library.
extern "C" const char* __tsan_default_suppressions()
{
    // OpenAL Soft hands data to its mixer through atomics.
    return "race:libopenal.so\n"
           // The software GL driver's rasterizer threads signal a fence under its lock, but the drawing thread may see
           // the count reached without taking it, and then destroys the fence with no order that the checker knows of.
           "race:swrast_dri.so\n";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}

int main(int argc, char** argv)
{
    // Set here rather than by ctest, so that a test program behaves the same when it is run by hand.
    nf::test::MakeHeadless();
    EnterInheritedSandbox();
    std::vector<char*> arguments(argv, argv + argc); // GoogleTest takes its own flags out of argv.
    testing::InitGoogleMock(&argc, argv);

    testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new CProcessPerTest(std::move(arguments)));
    listeners.Append(new CSandbox);
    return RUN_ALL_TESTS();
}
