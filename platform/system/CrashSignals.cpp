#include "platform/system/CrashSignals.h"

#include "platform/system/CallStack.h"
#include "platform/system/SignalStack.h"

#include <algorithm>
#include <atomic>
#include <ctime>

#include <ucontext.h>
#include <unistd.h>

namespace nf::platform
{
namespace
{

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};

struct SignalMeaning
{
    int Signal;
    int Cause;
    ExceptionCode Code;
};

constexpr int kAnyCause = 0;

/// The first row that fits holds.
constexpr SignalMeaning kSignalMeanings[] = {
    {SIGSEGV, SEGV_BNDERR, ExceptionCode::ArrayBoundsExceeded},
    {SIGSEGV, kAnyCause, ExceptionCode::AccessViolation},
    {SIGBUS, BUS_ADRALN, ExceptionCode::DatatypeMisalignment},
    {SIGBUS, kAnyCause, ExceptionCode::InPageError},
    {SIGFPE, FPE_INTDIV, ExceptionCode::IntegerDivideByZero},
    {SIGFPE, FPE_INTOVF, ExceptionCode::IntegerOverflow},
    {SIGFPE, FPE_FLTDIV, ExceptionCode::FloatDivideByZero},
    {SIGFPE, FPE_FLTOVF, ExceptionCode::FloatOverflow},
    {SIGFPE, FPE_FLTUND, ExceptionCode::FloatUnderflow},
    {SIGFPE, FPE_FLTRES, ExceptionCode::FloatInexactResult},
    {SIGFPE, FPE_FLTSUB, ExceptionCode::ArrayBoundsExceeded},
    {SIGFPE, kAnyCause, ExceptionCode::FloatInvalidOperation},
    {SIGILL, ILL_PRVOPC, ExceptionCode::PrivilegedInstruction},
    {SIGILL, ILL_PRVREG, ExceptionCode::PrivilegedInstruction},
    {SIGILL, kAnyCause, ExceptionCode::IllegalInstruction},
    {SIGTRAP, TRAP_TRACE, ExceptionCode::SingleStep},
    {SIGTRAP, kAnyCause, ExceptionCode::Breakpoint},
};

std::atomic<CrashCallback> g_Callback = nullptr;
std::atomic<long> g_UtcOffsetSeconds = 0;

struct Registers
{
    uintptr_t Instruction;
    uintptr_t Stack;
};

Registers ReadRegisters(const mcontext_t& machine)
{
#if defined(__x86_64__)
    return {static_cast<uintptr_t>(machine.gregs[REG_RIP]), static_cast<uintptr_t>(machine.gregs[REG_RSP])};
#elif defined(__aarch64__)
    return {machine.pc, machine.sp};
#else
#error "Name this processor's instruction and stack registers"
#endif
}

/// Memory this close to the stack pointer is refused only when the stack has run out.
bool IsStackOverflow(const siginfo_t& info, uintptr_t stackPointer)
{
    constexpr uintptr_t kLargestFrame = 128 * 1024;
    const auto refused = reinterpret_cast<uintptr_t>(info.si_addr);
    return info.si_signo == SIGSEGV &&
           std::max(refused, stackPointer) - std::min(refused, stackPointer) < kLargestFrame;
}

ExceptionCode Classify(const siginfo_t& info, uintptr_t stackPointer)
{
    if (IsStackOverflow(info, stackPointer))
        return ExceptionCode::StackOverflow;
    for (const SignalMeaning& meaning : kSignalMeanings)
    {
        if (meaning.Signal == info.si_signo && (meaning.Cause == kAnyCause || meaning.Cause == info.si_code))
            return meaning.Code;
    }
    return static_cast<ExceptionCode>(info.si_signo);
}

void HandleCrashSignal(int signal, siginfo_t* info, void* context)
{
    const Registers registers = ReadRegisters(static_cast<ucontext_t*>(context)->uc_mcontext);
    g_Callback.load()({.Code = Classify(*info, registers.Stack),
                       .Address = reinterpret_cast<const void*>(registers.Instruction),
                       .ThreadId = static_cast<uint32_t>(gettid()),
                       .LocalTime = std::time(nullptr) + g_UtcOffsetSeconds});

    // The signal is blocked here; it ends the process as soon as the handler returns.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

/// Does now what a signal handler must not: reading the time zone and loading the unwinder.
void PrepareForCrash()
{
    tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    g_UtcOffsetSeconds = local.tm_gmtoff;

    void* frames[1];
    CaptureCallStack(frames);
}

} // namespace

void InstallCrashCallback(CrashCallback callback)
{
    // Never destroyed: static destructors can crash too.
    [[maybe_unused, gnu::used]] static const auto* mainThreadStack = new CSignalStack;
    PrepareForCrash();
    g_Callback = callback;

    // With every signal blocked, a second fault inside the handler ends the process instead of recursing.
    struct sigaction action = {};
    action.sa_sigaction = HandleCrashSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigfillset(&action.sa_mask);
    for (const int signal : kCrashSignals)
        sigaction(signal, &action, nullptr);
}

} // namespace nf::platform
