/*
 * Turns drive-letter paths into folders of this system and starts programs through posix_spawn
 * without waiting for them. The two RAII wrappers live only for the spawn call and give the child
 * a clean signal state and only the three standard descriptors. A detached thread then waits for
 * the child, so that it is reaped.
 */
#include "platform/system/ProgramStart.h"

#include "platform/system/Ansi.h"
#include "platform/system/Debug.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform
{

namespace
{

bool hasDriveLetter(std::wstring_view path)
{
    // The check for < 0x80 limits iswalpha to ASCII letters, so a non-Latin first character is not
    // taken for a drive.
    return path.size() >= 2 && path[1] == L':' && path[0] < 0x80 && std::iswalpha(path[0]);
}

std::string driveFolder(wchar_t letter)
{
    const char upper = static_cast<char>(std::towupper(letter));
    const std::string variable = std::string("VANTREL_DRIVE_") + upper;
    // An empty variable counts as unset. For L'd' this reads VANTREL_DRIVE_D, and without it gives
    // /mnt/d.
    if (const char* folder = std::getenv(variable.c_str()); folder != nullptr && *folder != '\0')
        return folder;
    return std::string("/mnt/") + static_cast<char>(std::towlower(letter));
}

// The child's own attributes: every signal unblocked and at its default action, whatever
// the UI's threads have blocked or caught.
class SpawnAttributes
{
public:
    SpawnAttributes()
    {
        posix_spawnattr_init(&m_attributes);
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigmask(&m_attributes, &none);
        posix_spawnattr_setsigdefault(&m_attributes, &all);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&m_attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    const posix_spawnattr_t* get() const { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes;
};

// The serial line and every other descriptor of ours stay out of the child.
class SpawnFileActions
{
public:
    SpawnFileActions()
    {
        posix_spawn_file_actions_init(&m_actions);
        // Closes every descriptor from 3 upward in the child only; the parent's descriptors stay
        // open.
        posix_spawn_file_actions_addclosefrom_np(&m_actions, STDERR_FILENO + 1);
    }
    ~SpawnFileActions() { posix_spawn_file_actions_destroy(&m_actions); }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;

    const posix_spawn_file_actions_t* get() const { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

void reapWhenItEnds(pid_t pid)
{
    std::thread(
        [pid]
        {
            int status = 0;
            // Blocks until the child ends and retries when a signal interrupts it; the status is
            // not used.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
            {
            }
        })
        .detach();
}

} // namespace

std::string mapDrivePath(std::wstring_view path)
{
    std::string mapped;
    if (hasDriveLetter(path))
    {
        mapped = driveFolder(path[0]);
        path.remove_prefix(2);
        // Turns "D:x.exe" into /mnt/d/x.exe rather than /mnt/dx.exe, while "D:\Tools\x.exe" keeps
        // its own separator and gives /mnt/d/Tools/x.exe once the backslashes are turned.
        if (!path.empty() && path[0] != L'\\' && path[0] != L'/')
            mapped += '/';
    }
    std::string rest = toAnsi(path);
    for (char& c : rest)
        if (c == '\\')
            c = '/';
    return mapped + rest;
}

int startProgram(std::wstring_view path)
{
    const std::string program = mapDrivePath(path);
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const SpawnAttributes attributes;
    const SpawnFileActions actions;
    pid_t pid = -1;
    // posix_spawn searches no PATH, so a relative result is taken from the working folder. It
    // returns its error number rather than setting errno, hence strerror(error) below.
    const int error =
        ::posix_spawn(&pid, program.c_str(), actions.get(), attributes.get(), argv, environ);
    if (error != 0)
    {
        debugOutput("posix_spawn " + program + ": " + std::strerror(error));
        return -1;
    }
    reapWhenItEnds(pid);
    return static_cast<int>(pid);
}

} // namespace platform
