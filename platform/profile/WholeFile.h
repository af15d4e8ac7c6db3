#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform
{

// The whole content of a regular file; a file that does not exist reads as empty, and sets
// *missing when it is given, and nullopt means it exists (or may exist) but could not be read,
// with errno telling why.
std::optional<std::string> readWholeFile(const std::string& path, bool* missing = nullptr);

// Replaces the file's content. A plain file is replaced at once: the bytes go to a new file in
// the same folder, which is then renamed over the old one, so a reader or a crash never sees
// half a file. Where that would change what the file is (a symbolic link, whose target is
// written; a hard link), or the folder takes no new file (no write permission, a full disk),
// the bytes are written into the file itself; a new file beyond the file-size limit means the
// file cannot take them either. Either way the file keeps its owner and mode.
// A file without a write bit, or that this user may not write, stays unchanged. Temporary files
// that a killed save left beside the file are removed. False on any failure, with errno telling
// why, which leaves the old content as it was.
bool replaceWholeFile(const std::string& path, std::string_view bytes);

} // namespace platform
