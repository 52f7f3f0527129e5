/*
 * Wraps the system's file calls and offers two ways to save. ReplaceFile writes a temporary file
 * and renames it over the target, so the old content stays until the new is complete, while
 * OverwriteFile truncates the target at once and flushes nothing. Both write through WriteAll,
 * which neither allocates nor locks and so also serves signal handlers. PassStep lets the global
 * test hook fail a step.
 */
#include "platform/system/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace nf::platform
{
namespace
{

ReplaceStepHook g_ReplaceStepHook = nullptr;
void* g_ReplaceStepContext = nullptr;

bool PassStep(EReplaceStep step)
{
    return !g_ReplaceStepHook || g_ReplaceStepHook(step, g_ReplaceStepContext);
}

static_assert(F_OK == 0 && W_OK == 2 && R_OK == 4, "CanAccess hands its mode to the system unchanged");

int CreateForWriting(const char* path)
{
    constexpr mode_t kPermissionsBeforeUmask = 0666;
    // O_TRUNC drops what an earlier file of that name held, and O_NOFOLLOW makes the call fail on
    // a symbolic link instead of writing to where it points.
    return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kPermissionsBeforeUmask);
}

bool WriteAll(int file, std::string_view bytes)
{
    // One write may take only part of the bytes, so the loop goes on with the rest; a signal that
    // interrupts it before the first byte just means another try.
    while (!bytes.empty())
    {
        const ssize_t written = write(file, bytes.data(), bytes.size());
        if (written > 0)
            bytes.remove_prefix(written);
        else if (written == 0 || errno != EINTR)
            return false;
    }
    return true;
}

/// Makes a rename survive a power cut.
bool FlushFolderOf(const std::string& path)
{
    // "a/b.txt" gives "a/."; without a slash, npos + 1 wraps to 0 and the result is ".".
    return FlushFolder(path.substr(0, path.rfind('/') + 1) + ".");
}

} // namespace

bool CanAccess(const std::string& path, int mode)
{
    return access(path.c_str(), mode) == 0;
}

bool RemoveFile(const std::string& path)
{
    return unlink(path.c_str()) == 0;
}

bool ReplaceFile(const std::string& path, std::span<const std::string_view> pieces)
{
    // A fixed name, so that the next save clears away what an interrupted one left.
    const std::string temporary = path + ".tmp";
    const int file = CreateForWriting(temporary.c_str());
    if (file < 0)
        return false;

    const auto writePiece = [file](std::string_view piece) { return WriteAll(file, piece); };
    // The flush must come before the rename, or a power cut could leave the target's name on
    // incomplete content. The chain stops at the first step that fails.
    const bool written = std::all_of(pieces.begin(), pieces.end(), writePiece) && PassStep(EReplaceStep::Written) &&
                         fsync(file) == 0 && PassStep(EReplaceStep::Flushed);
    // Closed whatever happened before, and checked because a write error may show up only here.
    const bool closed = close(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        RemoveFile(temporary);
        return false;
    }
    PassStep(EReplaceStep::Renamed);
    return FlushFolderOf(path);
}

bool FlushFolder(const std::string& folder)
{
    const int file = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (file < 0)
        return false;
    // EINVAL: this file system cannot flush a folder, and nothing more can be done for it.
    const bool flushed = fsync(file) == 0 || errno == EINVAL;
    close(file);
    return flushed && PassStep(EReplaceStep::FolderFlushed);
}

void SetReplaceStepHook(ReplaceStepHook hook, void* context)
{
    g_ReplaceStepHook = hook;
    g_ReplaceStepContext = context;
}

bool ClaimAndEmptyFile(FILE* file)
{
    // The claim comes before the emptying, so that a file claimed elsewhere keeps its content.
    if (flock(fileno(file), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    return ftruncate(fileno(file), 0) == 0 || errno == EINVAL; // A device or a pipe has nothing to empty.
}

bool OverwriteFile(const char* path, std::string_view content)
{
    const int file = CreateForWriting(path);
    if (file < 0)
        return false;
    const bool written = WriteAll(file, content);
    // Closing comes first in the condition, so a failed write does not leak the descriptor.
    return close(file) == 0 && written;
}

int GetFileDescriptor(FILE* file)
{
    return fileno(file);
}

bool WriteToFile(int descriptor, std::string_view bytes)
{
    return WriteAll(descriptor, bytes);
}

} // namespace nf::platform
