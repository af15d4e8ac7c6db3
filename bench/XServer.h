#pragma once

// An Xvfb of the benchmark's own on a free display, so that the programs it compares draw
// through the same X server as on a desktop, side by side.

#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench
{

class XServer
{
public:
    // On success display() is ":<number>"; else empty and the reason printed.
    XServer()
    {
        for (int number = FirstDisplay; number < FirstDisplay + Tries && m_display.empty();
             ++number)
            start(number);
        if (m_display.empty())
            std::printf("Xvfb started on none of the displays :%d to :%d\n", FirstDisplay,
                        FirstDisplay + Tries - 1);
    }
    ~XServer()
    {
        if (m_pid == 0)
            return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return m_display; }

private:
    // Numbers away from the desktop's and from the tests' servers.
    static constexpr int FirstDisplay = 417;
    static constexpr int Tries = 20;

    // The number and its line end come in two writes; the server ends should the second
    // find the pipe closed.
    static bool readLine(int fd)
    {
        char byte = 0;
        ssize_t count = 0;
        while (::read(fd, &byte, 1) == 1 && byte != '\n')
            ++count;
        return byte == '\n' && count > 0;
    }

    // The server writes its display's number when it accepts clients, and ends at once when
    // the display is taken.
    void start(int number)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string display = ":" + std::to_string(number);
        std::vector<const char*> argv{"Xvfb", display.c_str(), "-displayfd", "3",   "-screen",
                                      "0",    "1280x1024x24",  "-nolisten",  "tcp", nullptr};
        pid_t pid = 0;
        const int spawned = ::posix_spawnp(&pid, "Xvfb", &actions, nullptr,
                                           const_cast<char**>(argv.data()), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ready[1]);
        const bool started = spawned == 0 && readLine(ready[0]);
        ::close(ready[0]);
        if (spawned == 0 && !started)
            ::waitpid(pid, nullptr, 0);
        if (!started)
            return;
        m_pid = pid;
        m_display = display;
    }

    pid_t m_pid = 0;
    std::string m_display;
};

} // namespace bench
