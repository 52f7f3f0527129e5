#pragma once

#include "platform/system/CrashSignals.h"

#include <string_view>

namespace nf::diag
{

/// From now on a crash in any thread writes out the log's lines held in memory and writes "crashdump-<local
/// time>.dmp", a text with the exception and the call stack, before the process dies of it. Call it on the main
/// thread.
void InstallCrashHandler();

/// Names the folder for the dumps. While none is named, a crash writes nothing.
void SetCrashDumpFolder(std::u16string_view folder);

/// What the handler runs: writes the dump of a crash of the calling thread. Async-signal-safe.
void CrashExceptionFilter(const platform::CrashInfo& crash);

} // namespace nf::diag
