#pragma once

// What each thread of a running process has cost so far, read from /proc: its time on a CPU
// (schedstat, in nanoseconds) and its context switches, voluntary and not (status). Sampled
// twice, the difference is what the process cost in between, the threads that started in
// between included.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

#include <sys/types.h>

namespace bench
{

struct TaskCounters
{
    std::string name; // the thread's name (comm)
    double cpuMs = 0;
    long voluntary = 0;   // the thread waited
    long involuntary = 0; // the scheduler took the CPU away

    long switches() const { return voluntary + involuntary; }
};

// By thread id.
using ProcessCounters = std::map<long, TaskCounters>;

inline TaskCounters readTask(const std::filesystem::path& task)
{
    TaskCounters counters;
    std::getline(std::ifstream(task / "comm"), counters.name);
    unsigned long long runNs = 0;
    if (std::ifstream(task / "schedstat") >> runNs)
        counters.cpuMs = static_cast<double>(runNs) / 1e6;
    std::ifstream status(task / "status");
    for (std::string line; std::getline(status, line);)
    {
        std::sscanf(line.c_str(), "voluntary_ctxt_switches: %ld", &counters.voluntary);
        std::sscanf(line.c_str(), "nonvoluntary_ctxt_switches: %ld", &counters.involuntary);
    }
    return counters;
}

inline ProcessCounters sampleProcess(pid_t pid)
{
    ProcessCounters counters;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error))
        counters[std::stol(task.path().filename().string())] = readTask(task.path());
    return counters;
}

// What each thread cost in between, by thread id. A thread that ended in between is not
// counted; one that started is counted whole.
inline ProcessCounters costsBetween(const ProcessCounters& before, const ProcessCounters& after)
{
    ProcessCounters costs;
    for (const auto& [tid, now] : after)
    {
        const auto then = before.find(tid);
        const TaskCounters start = then != before.end() ? then->second : TaskCounters{};
        costs[tid] = {now.name, now.cpuMs - start.cpuMs, now.voluntary - start.voluntary,
                      now.involuntary - start.involuntary};
    }
    return costs;
}

inline TaskCounters total(const ProcessCounters& costs)
{
    TaskCounters sum;
    for (const auto& [tid, cost] : costs)
    {
        sum.cpuMs += cost.cpuMs;
        sum.voluntary += cost.voluntary;
        sum.involuntary += cost.involuntary;
    }
    return sum;
}

} // namespace bench
