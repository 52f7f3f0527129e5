#pragma once

#include <string_view>

namespace nf::diag
{

/// From now on a crash in any thread writes "crashdump-<local time>.dmp", a text with the exception and the call
/// stack, before the process dies of it.
void InstallCrashHandler();

/// Names the folder for the dumps. Until it is named, a crash writes nothing.
void SetCrashDumpFolder(std::u16string_view folder);

} // namespace nf::diag
