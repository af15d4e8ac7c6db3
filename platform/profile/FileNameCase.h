#pragma once

#include <optional>
#include <string>

namespace platform
{

// The platform's file names compare without regard to case. Where nothing has the path's exact
// name, an entry of its folder whose name differs only in case stands for it (the first of them
// in byte order, when there are several); otherwise the path itself.
std::string pathIgnoringCase(const std::string& path);

// The whole content of the file that the path names without regard to case, as readWholeFile
// reads it. The exact name is tried first, since it nearly always is the file's own.
std::optional<std::string> readWholeFileIgnoringCase(const std::string& path);

} // namespace platform
