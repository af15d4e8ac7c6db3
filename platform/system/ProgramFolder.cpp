#include "platform/system/ProgramFolder.h"

#include <filesystem>
#include <mutex>

namespace platform
{

namespace
{

std::mutex g_mutex;
std::optional<std::string> g_override;

std::string withSeparator(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string executableFolder()
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "./";
    return withSeparator(exe.parent_path().string());
}

} // namespace

std::string programFolder()
{
    {
        std::lock_guard lock(g_mutex);
        if (g_override)
            return *g_override;
    }
    // cfg.ini and the log are found through it at every report; the folder cannot change while
    // the program runs.
    static const std::string folder = executableFolder();
    return folder;
}

void setProgramFolderForTesting(std::optional<std::string> folder)
{
    std::lock_guard lock(g_mutex);
    g_override = folder ? std::optional(withSeparator(*folder)) : std::nullopt;
}

} // namespace platform
