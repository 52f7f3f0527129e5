#pragma once

#include <AL/alc.h>

#include <functional>
#include <vector>

// The process's one OpenAL device and context.
namespace nf::sound
{

/// Where the back end plays and what drives it. The defaults are the game's; offline rendering replaces them.
struct OpenALSetup
{
    /// Null when there is no device. After a device change it is called on the watcher's thread.
    std::function<ALCdevice*()> OpenDevice = [] { return alcOpenDevice(nullptr); };
    /// Pairs of name and value, then a 0; or nothing.
    std::vector<ALCint> ContextAttributes;
    /// Without the streaming and watcher threads, calling COpenALPool::UpdateAll is up to the owner.
    bool StartThreads = true;
};

/// Only while the back end is stopped.
void SetOpenALSetup(OpenALSetup setup);

/// Opens the device and makes a context current; false, with a warning for the player, when that fails.
/// With `createPool` the channel pool and the device notifier are started too, whatever the result.
bool StartOpenAL(bool createPool);
/// Closes the context and the device; with `destroyPool` the device notifier and the pool are ended first.
void StopOpenAL(bool destroyPool);

bool HasOpenALContext();
/// Whether the open device has been unplugged.
bool IsOpenALDeviceLost();

/// Moves every channel to the present default device. Any thread, while the pool exists.
void OnAudioDeviceChanged();

/// False when an error was pending, which the main thread then reports in a message box.
bool CheckAlcError(const char* sourcePath, int line);
bool CheckAlError(const char* sourcePath, int line);

} // namespace nf::sound

/// Makes an OpenAL call and tells whether it succeeded.
#define NF_AL_CHECKED(call) ((call), ::nf::sound::CheckAlError(__FILE__, __LINE__))
