/*
 * Tests for and makes folders with stat and mkdir on the ANSI form of the path; mkdir's 0777 is
 * narrowed by the process's umask.
 */
#include "platform/system/Folders.h"

#include "platform/system/Ansi.h"

#include <sys/stat.h>

namespace platform
{

bool folderExists(std::wstring_view path)
{
    struct stat info;
    return ::stat(toAnsi(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool createFolder(std::wstring_view path)
{
    return ::mkdir(toAnsi(path).c_str(), 0777) == 0;
}

} // namespace platform
