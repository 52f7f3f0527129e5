#pragma once

#include <string>
#include <string_view>

// Paths as text; nothing here touches the disk. '\' is understood as a separator, '/' is what is written.
namespace nf::core
{

/// The system's longest path; a join that would be longer is refused.
constexpr size_t kMaxPathLength = 4095;

/// The last component's extension with its dot; empty when there is none.
std::u16string_view FindPathExtension(std::u16string_view path);

/// The last component, with the separators that follow it.
std::u16string_view FindPathFileName(std::u16string_view path);

bool IsRelativePath(std::u16string_view path);
std::string WithForwardSlashes(std::string_view path);

/// Appends `more` with exactly one separator between. False, with the path unchanged, when it would be too long.
bool AppendPathComponent(std::u16string& path, std::u16string_view more);

/// `base` with `more` appended; empty when that would be too long.
std::u16string AppendPath(std::u16string_view base, std::u16string_view more);

/// `file` when it is absolute, otherwise `file` in `directory`. False, with `dest` empty, when it would be too long.
bool CombinePath(std::u16string& dest, std::u16string_view directory, std::u16string_view file);

/// "a/b/c" becomes "a/b" and a single name becomes empty. False, with the path unchanged, when it ends with a
/// separator or has fewer than two characters.
bool StripLastPathComponent(std::u16string& path);

} // namespace nf::core
