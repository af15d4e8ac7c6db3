#pragma once

#include <string_view>

namespace platform
{

// Folder paths are wide texts, converted to the ANSI code page for the file system.

bool folderExists(std::wstring_view path);

// Makes one folder level (its parent must exist); true when the folder was made.
bool createFolder(std::wstring_view path);

} // namespace platform
