#pragma once

// A stand-in for an external program, placed in a temporary folder that stands for drive D:
// ($VANTREL_DRIVE_D while it lives). Each run appends "<pid> <argument count>" to a record
// beside it and then waits until the test releases it (or its folder has gone), so a test
// sees that it was started, how often and with what, and that nobody waited for it.

#include "tests/support/TempFolder.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace testing_support
{

// Sets one environment variable for one test and restores it afterwards.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* previous = std::getenv(name))
            m_previous = previous;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (m_previous)
            ::setenv(m_name.c_str(), m_previous->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};

class StandInProgram
{
public:
    struct Run
    {
        int pid;
        int argumentCount;
    };

    // The program's file name on drive D:; extra shell lines run before it waits.
    explicit StandInProgram(const std::string& name, const std::string& extraLines = "")
        : m_drive("VANTREL_DRIVE_D", m_folder.path())
    {
        const std::string script = "#!/bin/sh\n" + extraLines + "echo \"$$ $#\" >> '" + record() +
                                   "'\nwhile [ ! -e '" + m_folder / "release" + "' ] && [ -d '" +
                                   m_folder.path() + "' ]; do sleep 0.02; done\n";
        writeBytes(m_folder / name, script);
        ::chmod((m_folder / name).c_str(), 0755);
    }
    ~StandInProgram() { release(); }
    StandInProgram(const StandInProgram&) = delete;
    StandInProgram& operator=(const StandInProgram&) = delete;

    const TempFolder& drive() const { return m_folder; }

    std::vector<Run> runs() const
    {
        std::vector<Run> result;
        std::istringstream lines(readBytes(record()));
        Run run{};
        while (lines >> run.pid >> run.argumentCount)
            result.push_back(run);
        return result;
    }

    // Whether `count` runs have started within the time.
    bool waitForRuns(std::size_t count, std::chrono::milliseconds timeout) const
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (runs().size() < count)
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // Lets every run end.
    void release() const { writeBytes(m_folder / "release", ""); }

private:
    std::string record() const { return m_folder / "started"; }

    TempFolder m_folder;
    ScopedEnvironment m_drive;
};

// Whether the process has gone entirely, reaped by its parent, within the time.
inline bool processGone(int pid, std::chrono::milliseconds timeout)
{
    const std::string entry = "/proc/" + std::to_string(pid);
    const auto end = std::chrono::steady_clock::now() + timeout;
    struct stat info
    {
    };
    while (::stat(entry.c_str(), &info) == 0)
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace testing_support
