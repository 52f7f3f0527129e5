#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace nf::platform
{

/// Whether the path exists and allows the access: 0 none, 2 writing, 4 reading, 6 both.
bool CanAccess(const std::string& path, int mode);

/// Removes a file, never a folder.
bool RemoveFile(const std::string& path);

/// Gives the file the concatenation of `pieces` as its content, all or nothing: the bytes go to a temporary file in
/// the same folder, which is flushed to the disk and then renamed over the target, and the folder is flushed. False
/// when a step failed; after a failed folder flush the target already holds the new content, which a power cut may
/// still take back.
bool ReplaceFile(const std::string& path, std::span<const std::string_view> pieces);

/// Puts the folder's entries on the disk, so that the files renamed or made in it survive a power cut. False when
/// the folder cannot be opened or flushed; a file system that cannot flush folders at all counts as done.
bool FlushFolder(const std::string& folder);

/// The steps of `ReplaceFile`, for tests that stop or fail it in between.
enum class EReplaceStep
{
    Written,       ///< Every byte is in the temporary file.
    Flushed,       ///< The temporary file is on the disk.
    Renamed,       ///< The temporary file is the target.
    FolderFlushed, ///< A folder is flushed: after the rename, and for each folder that `CreateFolders` makes.
};

/// Called after each step of every `ReplaceFile`, and after every `FlushFolder`, while set; false after `Written`,
/// `Flushed` or `FolderFlushed` fails that step as a full disk or a failed flush would, false after `Renamed` changes
/// nothing. Null (the default) for none. Tests only: not thread-safe.
using ReplaceStepHook = bool (*)(EReplaceStep step, void* context);
void SetReplaceStepHook(ReplaceStepHook hook, void* context);

/// Empties an open file and claims it until it is closed. False, with the content untouched, while another has the
/// claim.
bool ClaimAndEmptyFile(FILE* file);

/// Creates or overwrites a file in place. Async-signal-safe.
bool OverwriteFile(const char* path, std::string_view content);

/// The system's number for an open file, for `WriteToFile`.
int GetFileDescriptor(FILE* file);

/// Writes every byte to the file, past what stdio may hold back for it. Async-signal-safe.
bool WriteToFile(int descriptor, std::string_view bytes);

} // namespace nf::platform
