/*
 * Owns the process's OpenAL device and context and runs the order in which they, the channel pool
 * and the device notifier start and stop. The handles sit in one shared record behind a lock,
 * which functions here take again while holding it, so it must be reentrant. On a device change
 * all channels are suspended, the output is closed and reopened, and the channels are restored,
 * while the pool itself stays. Errors become deferred message boxes, since they can arise on any
 * thread.
 */
#include "sound/openalpool/OpenALDevice.h"

#include "engine/core/CriticalSection.h"
#include "sound/openalpool/DeferredMessageBox.h"
#include "sound/openalpool/DeviceChangeNotifier.h"
#include "sound/openalpool/OpenALPool.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <cstdlib>
#include <string>

namespace nf::sound
{

namespace
{

struct Output
{
    OpenALSetup Setup;
    mt::CCriticalSection Lock; ///< Guards the handles; taken after the pool's and the channels' locks.
    ALCdevice* Device = nullptr;
    ALCcontext* Context = nullptr;
};

Output& GetOutput()
{
    // Allocated and not destroyed at exit, so the exit handler and any late caller still find it.
    static auto* const output = new Output;
    return *output;
}

void ReportError(const char* caption, const char* description, const char* sourcePath, int line)
{
    // A std::string must not be built from a null pointer.
    const std::string text = description ? description : "";
    DeferMessageBox(caption, text + "\nFile " + sourcePath + ", line " + std::to_string(line) + ".");
}

void PlaceListener()
{
    constexpr ALfloat kForwardThenUp[] = {0, 0, -1, 0, 1, 0};
    alListener3f(AL_POSITION, 0, 0, 0);
    alListener3f(AL_VELOCITY, 0, 0, 0);
    alListenerfv(AL_ORIENTATION, kForwardThenUp);
}

void CloseOutput()
{
    Output& output = GetOutput();
    const mt::CScopedLock lock(output.Lock);
    if (output.Context)
    {
        // A context must not be current when it is destroyed, and a device cannot be closed while
        // it still has contexts. The handles are then nulled, so closing twice does nothing.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(output.Context);
    }
    if (output.Device)
        alcCloseDevice(output.Device);
    output.Context = nullptr;
    output.Device = nullptr;
}

bool OpenOutput()
{
    Output& output = GetOutput();
    const mt::CScopedLock lock(output.Lock);
    output.Device = output.Setup.OpenDevice();
    if (!output.Device)
        return false;

    const std::vector<ALCint>& attributes = output.Setup.ContextAttributes;
    // An empty list is passed as null, because a non-null list would need its terminating 0.
    output.Context = alcCreateContext(output.Device, attributes.empty() ? nullptr : attributes.data());
    if (!CheckAlcError(__FILE__, __LINE__) || !output.Context)
    {
        CloseOutput();
        return false;
    }
    alcMakeContextCurrent(output.Context);
    // Listener settings belong to the context, so each new one needs them again.
    PlaceListener();
    return true;
}

/// The pool outlives `main`, but its threads must not run while OpenAL and the static objects are torn down.
void SilenceAtExit()
{
    // The watcher goes first, because its handler uses the pool and would reopen the output. The
    // pool then deletes its sources while their context still exists.
    DeviceChangeNotifier::Instance().StopWatching();
    if (COpenALPool* pool = COpenALPool::Instance())
        pool->Shutdown();
    CloseOutput();
}

// The pool has to exist before the watcher runs, since OnAudioDeviceChanged uses it without a null
// check. The static local registers the exit handler once, however often the pool is started.
void StartPool()
{
    const bool startThreads = GetOutput().Setup.StartThreads;
    COpenALPool::Create(startThreads);
    DeviceChangeNotifier::Instance().SetHandler(OnAudioDeviceChanged);
    if (startThreads)
        DeviceChangeNotifier::Instance().StartWatching();

    // Registered after OpenAL started, so that it runs before OpenAL's own exit handlers.
    [[maybe_unused]] static const int registered = std::atexit(SilenceAtExit);
}

} // namespace

void SetOpenALSetup(OpenALSetup setup)
{
    GetOutput().Setup = std::move(setup);
}

bool StartOpenAL(bool createPool)
{
    const bool started = OpenOutput();
    if (!started)
        DeferMessageBox("Warning", "Cannot initialize audio subsystem.", BoxVisibility::Always);
    // The pool is made even without a device: its channels then have no source until a device
    // change succeeds.
    if (createPool)
        StartPool();
    return started;
}

void StopOpenAL(bool destroyPool)
{
    if (destroyPool)
    {
        DeviceChangeNotifier::Instance().StopWatching();
        DeviceChangeNotifier::Instance().SetHandler(nullptr);
        // The channels' destructors delete their sources and buffers, which needs the context that
        // CloseOutput destroys below.
        COpenALPool::Destroy();
    }
    CloseOutput();
}

bool HasOpenALContext()
{
    Output& output = GetOutput();
    const mt::CScopedLock lock(output.Lock);
    return output.Context != nullptr;
}

bool IsOpenALDeviceLost()
{
    Output& output = GetOutput();
    const mt::CScopedLock lock(output.Lock);
    // Stays true without a device or without the extension, so neither case counts as a lost
    // device.
    ALCint connected = ALC_TRUE;
    if (output.Device && alcIsExtensionPresent(output.Device, "ALC_EXT_disconnect"))
        alcGetIntegerv(output.Device, ALC_CONNECTED, 1, &connected);
    return !connected;
}

// SuspendAll returns with the locks of the pool and of every channel held, and RestoreAll releases
// them. It must therefore run even when no device could be opened, and on the same thread.
void OnAudioDeviceChanged()
{
    COpenALPool* pool = COpenALPool::Instance();
    pool->SuspendAll();
    StopOpenAL(false);
    StartOpenAL(false);
    pool->RestoreAll();
}

bool CheckAlcError(const char* sourcePath, int line)
{
    Output& output = GetOutput();
    const mt::CScopedLock lock(output.Lock);
    const ALCenum error = alcGetError(output.Device);
    if (error != ALC_NO_ERROR)
        ReportError("OpenAL ALC error", alcGetString(output.Device, error), sourcePath, line);
    return error == ALC_NO_ERROR;
}

bool CheckAlError(const char* sourcePath, int line)
{
    // Reading the error also clears it. One left behind by an earlier unchecked call is reported
    // here, under the wrong line.
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        ReportError("OpenAL error", alGetString(error), sourcePath, line);
    return error == AL_NO_ERROR;
}

} // namespace nf::sound
