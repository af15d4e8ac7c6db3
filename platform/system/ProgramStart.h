#pragma once

#include <string>
#include <string_view>

namespace platform
{

// The folder that stands for a drive letter: $VANTREL_DRIVE_<letter> when it is set, else
// /mnt/<letter in lower case>. "D:\StageJog.exe" becomes <folder of D:>/StageJog.exe; a path
// without a drive letter keeps its place and has its backslashes turned into '/'. The result
// is in the ANSI code page, for the file system.
std::string mapDrivePath(std::wstring_view path);

// Starts the program at the (drive) path with no arguments, through no shell, and does not
// wait for it; a thread of its own reaps it when it ends, so that it leaves no zombie. It
// inherits no descriptor beyond stdin, stdout and stderr. Returns its process id, or -1 when
// it could not be started (the debug output then names the path and the error).
int startProgram(std::wstring_view path);

} // namespace platform
