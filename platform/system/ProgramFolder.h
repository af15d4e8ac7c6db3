#pragma once

#include <optional>
#include <string>

namespace platform
{

// The folder of the running program (from /proc/self/exe), ending with '/'.
std::string programFolder();

// Tests put the program's folder into a temporary folder; nullopt returns to the real one.
void setProgramFolderForTesting(std::optional<std::string> folder);

} // namespace platform
