#pragma once

#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace nf::test
{

/// Collects what any thread logs while it lives, as lines of the form "[channel][level]: message". Message boxes
/// appear as "[message][1]: caption: ...\nmessage: ...".
class CLogCapture
{
public:
    CLogCapture();
    ~CLogCapture();

    std::vector<std::string> GetLines() const;

    /// Every line, each followed by "\n"; made for `testing::HasSubstr`.
    std::string GetText() const;

    /// The number of lines that hold the text.
    int Count(std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }

    void Clear();

private:
    mutable std::mutex m_Lock;
    std::vector<std::string> m_Lines;
    core::CLog::Listener m_Previous;
};

} // namespace nf::test
