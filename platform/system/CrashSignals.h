#pragma once

#include <cstdint>

namespace nf::platform
{

/// What went wrong in a crash. A signal that fits none of these is reported by its own number.
enum class ExceptionCode : uint32_t
{
    AccessViolation = 0xC0000005,
    ArrayBoundsExceeded = 0xC000008C,
    Breakpoint = 0x80000003,
    DatatypeMisalignment = 0x80000002,
    FloatDenormalOperand = 0xC000008D,
    FloatDivideByZero = 0xC000008E,
    FloatInexactResult = 0xC000008F,
    FloatInvalidOperation = 0xC0000090,
    FloatOverflow = 0xC0000091,
    FloatStackCheck = 0xC0000092,
    FloatUnderflow = 0xC0000093,
    IllegalInstruction = 0xC000001D,
    InPageError = 0xC0000006,
    IntegerDivideByZero = 0xC0000094,
    IntegerOverflow = 0xC0000095,
    InvalidDisposition = 0xC0000026,
    NoncontinuableException = 0xC0000025,
    PrivilegedInstruction = 0xC0000096,
    SingleStep = 0x80000004,
    StackOverflow = 0xC00000FD,
};

struct CrashInfo
{
    ExceptionCode Code;
    const void* Address; ///< Of the instruction that crashed.
    uint32_t ThreadId;
    int64_t LocalTime; ///< Seconds since 1970, in the time zone that held when the callback was installed.
};

/// Runs in a signal handler on the crashing thread: it may make only async-signal-safe calls.
using CrashCallback = void (*)(const CrashInfo& crash);

/// Has the callback told of every crash before the process dies of it. A stack overflow is caught in the calling
/// thread, which must be the main one, and in the threads of `StartThread`.
void InstallCrashCallback(CrashCallback callback);

} // namespace nf::platform
