#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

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

/// The child of a "threadsafe" death test is this program started anew, in its first folder and with listeners muted.
/// It joins its parent's sandbox, as a forked child does.
void EnterInheritedSandbox()
{
    if (const char* folder = std::getenv(kWorkFolderVariable))
        fs::current_path(folder);
}

/// Set here rather than by ctest, so that a test program behaves the same when it is run by hand.
void MakeHeadless()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    // The user's language must not pick a language overlay.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        unsetenv(variable);
}

} // namespace

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0:suppressions='" NF_LEAK_SUPPRESSIONS "'";
}

/// Keeps plug-ins loaded. Once a graphics driver is unloaded, what its globals held looks leaked, by no known module.
extern "C" int dlclose(void*)
{
    return 0;
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}

int main(int argc, char** argv)
{
    MakeHeadless();
    EnterInheritedSandbox();
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new CSandbox);
    return RUN_ALL_TESTS();
}
