#pragma once

#include "engine/core/Bytes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nf::fuzz
{

using Bytes = std::vector<uint8_t>;
/// Files by name.
using Seeds = std::map<std::string, Bytes>;

/// One reader under libFuzzer. It lives in a working folder of its own, where the test kit can make its content.
///
/// A failed GoogleTest expectation counts as a crash.
class CFuzzTarget
{
public:
    virtual ~CFuzzTarget() = default;

    /// Small valid files to start from.
    virtual Seeds MakeSeeds() = 0;
    /// Reads one file and uses what it held as the game would.
    virtual void Run(ByteSpan file) = 0;
    /// Mends the checksums and size fields that a mutation broke, so that the reader gets past them.
    virtual void Repair(std::span<uint8_t> /*file*/) {}
    /// The size, at most `size`, that a mutated file is cut to before it is repaired, for formats whose files can only
    /// have certain sizes.
    virtual size_t GetRepairedSize(size_t size) const { return size; }
};

/// Each fuzzer defines this.
std::unique_ptr<CFuzzTarget> CreateTarget();

inline Bytes ToBytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

/// Reads every byte, so that AddressSanitizer sees a range that is not all there.
void Touch(ByteSpan bytes);

inline void Touch(std::string_view text)
{
    Touch(AsBytes(text));
}

/// Makes libFuzzer keep the first input with each outcome. The system's codecs are not instrumented, so this is all it
/// learns of the way an input took through them.
void NoteOutcome(std::string_view outcome);

} // namespace nf::fuzz
