#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace nf::test
{
namespace
{

#ifdef __SANITIZE_ADDRESS__
constexpr bool kIsLeakChecked = true;
#else
constexpr bool kIsLeakChecked = false;
#endif

constexpr uintptr_t kPage = 4096;
constexpr uintptr_t kOffsetIntoPage = 16;

bool StartsAtTheOffset(const void* block)
{
    return reinterpret_cast<uintptr_t>(block) % kPage == kOffsetIntoPage;
}

/// Frees a block of `size` bytes that starts at the offset, last: with the allocator's quarantine off, this thread's
/// next allocation of that size gets it.
bool FreeLastABlockAtTheOffset(size_t size)
{
    std::vector<void*> others;
    void* wanted = nullptr;
    for (int tries = 0; !wanted && tries < static_cast<int>(kPage); ++tries)
    {
        void* block = std::malloc(size);
        if (StartsAtTheOffset(block))
            wanted = block;
        else
            others.push_back(block);
    }
    for (void* block : others)
        std::free(block);
    std::free(wanted);
    return wanted != nullptr;
}

/// Leaves the only pointer to a new allocation in the slot, and no copy of it on the stack.
[[gnu::noinline]] void HoldAnAllocation(void** slot)
{
    *slot = std::malloc(1);
}

[[gnu::noinline]] void WipeTheStack()
{
    volatile char wiped[4096];
    for (volatile char& byte : wiped)
        byte = 0;
}

/// Gives the main thread a block of the library's thread-local variables that starts at the offset and holds the only
/// pointer to an allocation, then ends the program, and with it the leak check.
[[noreturn]] void EndWithAThreadLocalBlockAtTheOffset()
{
    void* library = dlopen(NF_THREAD_LOCAL_LIBRARY, RTLD_NOW);
    const auto slot = library ? reinterpret_cast<void** (*)()>(dlsym(library, "nf_ThreadLocalSlot")) : nullptr;
    if (!slot)
    {
        std::cerr << "cannot load " NF_THREAD_LOCAL_LIBRARY ": " << dlerror() << '\n';
        std::_Exit(2);
    }
    if (!FreeLastABlockAtTheOffset(sizeof(void*)) || !StartsAtTheOffset(slot()))
    {
        std::cerr << "the thread-local block lies elsewhere: the test no longer shows what it should\n";
        std::_Exit(3);
    }
    HoldAnAllocation(slot());
    WipeTheStack();
    std::exit(EXIT_SUCCESS);
}

/// Left to itself, the leak checker guesses the bounds of such a block from the 16 bytes before it, reads the
/// allocator's own header there and crashes at exit scanning a wild range; the test main turns the guess off. The check
/// must still find what the block holds.
TEST(LeakCheck, FindsWhatALoadedLibraryHoldsInAThreadLocalBlockSixteenBytesIntoAPage)
{
    if (!kIsLeakChecked)
        GTEST_SKIP() << "only a program under AddressSanitizer checks for leaks at exit";

    // The child must start anew to read the allocator's settings.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* options = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS",
           (std::string(options ? options : "") + ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0").c_str(),
           1);
    EXPECT_EXIT(EndWithAThreadLocalBlockAtTheOffset(), testing::ExitedWithCode(EXIT_SUCCESS), "");
}

} // namespace
} // namespace nf::test
