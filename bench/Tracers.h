#pragma once

// The counts of a running benchmark child that do not depend on the machine's load: its
// system calls, counted by strace attached to all its threads for a while, and its user-space
// instructions, counted by callgrind while its instrumentation is switched on. Either tool may
// be missing; its counts are then not taken.

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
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

// Starts the command, found on PATH, with its output thrown away; its pid, or 0.
inline pid_t spawnQuietly(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : 0;
}

// Runs the command to its end; true when it ended with 0.
inline bool runQuietly(const std::vector<std::string>& command)
{
    const pid_t pid = spawnQuietly(command);
    int status = 0;
    return pid != 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

inline bool installed(const std::string& tool)
{
    return runQuietly({"sh", "-c", "command -v " + tool});
}

// strace -c -f on a running process: every thread's system calls from the attach to stop().
class SyscallTrace
{
public:
    SyscallTrace(pid_t traced, std::string summaryFile) : m_summary(std::move(summaryFile))
    {
        m_pid = spawnQuietly({"strace", "-c", "-f", "-o", m_summary, "-p", std::to_string(traced)});
    }
    ~SyscallTrace() { stop(); }
    SyscallTrace(const SyscallTrace&) = delete;
    SyscallTrace& operator=(const SyscallTrace&) = delete;

    // Detaches; the count of system calls, or nullopt when strace counted none.
    std::optional<double> stop()
    {
        if (m_pid != 0)
        {
            ::kill(m_pid, SIGINT);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = 0;
        }
        return totalCalls();
    }

private:
    // The summary ends with the line "100.00 <seconds> <usecs/call> <calls> [<errors>] total".
    std::optional<double> totalCalls() const
    {
        std::ifstream summary(m_summary);
        for (std::string line; std::getline(summary, line);)
        {
            std::istringstream words(line);
            std::vector<std::string> fields;
            for (std::string word; words >> word;)
                fields.push_back(word);
            if (fields.size() >= 5 && fields.back() == "total")
                return std::stod(fields[3]);
        }
        return std::nullopt;
    }

    std::string m_summary;
    pid_t m_pid = 0;
};

// A program run under callgrind with its instrumentation off until on() switches it on.
class CallgrindRun
{
public:
    static std::vector<std::string> command(const std::string& outputFile)
    {
        return {"valgrind", "--tool=callgrind", "--instr-atstart=no",
                "--callgrind-out-file=" + outputFile};
    }

    CallgrindRun(pid_t pid, std::string outputFile) : m_pid(pid), m_output(std::move(outputFile)) {}

    bool on() const { return control("-i", "on"); }

    // Dumps what was counted since on(); the user-space instructions, or nullopt.
    std::optional<double> dump() const
    {
        if (!control("-d", ""))
            return std::nullopt;
        std::ifstream counts(m_output + ".1");
        for (std::string line; std::getline(counts, line);)
            if (line.starts_with("summary: "))
                return std::stod(line.substr(9));
        return std::nullopt;
    }

private:
    bool control(const std::string& option, const std::string& value) const
    {
        std::vector<std::string> call{"callgrind_control", option};
        if (!value.empty())
            call.push_back(value);
        call.push_back(std::to_string(m_pid));
        return runQuietly(call);
    }

    pid_t m_pid;
    std::string m_output;
};

} // namespace bench
