#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform
{

// The whole content of a regular file; a file that does not exist reads as empty, and nullopt
// means it exists (or may exist) but could not be read.
std::optional<std::string> readWholeFile(const std::string& path);

// Replaces the file's content at once: the bytes go to a new file in the same folder, which is
// then renamed over the old one, so a reader or a crash never sees half a file. The file keeps
// its permission bits; a file that may not be written stays unchanged. False on any failure,
// which leaves the old file as it was.
bool replaceWholeFile(const std::string& path, std::string_view bytes);

} // namespace platform
