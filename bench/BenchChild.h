#pragma once

// Benchmarks that compare a program's start-up with a baseline run each case in a child
// process of their own, the benchmark started again with arguments, so that the peak memory
// and the CPU time belong to that case alone. The child tells the parent through a pipe when
// it has reached the point that the start-up is measured to.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench
{

constexpr const char* ReadyFdVariable = "VANTREL_BENCH_READY_FD";

struct ChildFigures
{
    double startupMs = 0; // from the spawn to the child's signal
    long peakKiB = 0;     // the child's peak resident memory
    double cpuMs = 0;     // the child's user and system time
    bool ok = false;
};

// In the parent, before the first child: the children draw off screen unless the environment
// names a display, with a character set that has the Chinese texts.
inline void prepareChildEnvironment()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("LC_ALL", "C.UTF-8", 1);
}

// In the child: the measured point is reached.
inline void signalReady()
{
    if (const char* fd = std::getenv(ReadyFdVariable))
    {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(std::atoi(fd), &byte, 1);
    }
}

// Starts the program with the arguments in the present environment; its pid, or 0 when it
// could not be started.
inline pid_t startChild(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return 0;
    return pid;
}

// Runs the program with the arguments and waits for its end.
inline ChildFigures runChild(const std::string& program, const std::vector<std::string>& arguments)
{
    ChildFigures figures;
    int ready[2];
    if (::pipe(ready) != 0)
        return figures;
    ::setenv(ReadyFdVariable, std::to_string(ready[1]).c_str(), 1);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = startChild(program, arguments);
    ::close(ready[1]);
    ::unsetenv(ReadyFdVariable);
    if (pid == 0)
    {
        ::close(ready[0]);
        return figures;
    }
    char byte = 0;
    const bool signalled = ::read(ready[0], &byte, 1) == 1;
    figures.startupMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ::close(ready[0]);

    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    figures.peakKiB = usage.ru_maxrss;
    figures.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                    (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    figures.ok = signalled && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return figures;
}

inline std::string ownProgram()
{
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    return std::string(path, length > 0 ? static_cast<std::size_t>(length) : 0);
}

} // namespace bench
