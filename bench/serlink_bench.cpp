// Measures, in one run, what the serial library costs beside the bare system calls: the
// reader thread's CPU time and wakeups while the port is open and idle, beside a thread that
// looks every 5 ms as a polling reader would, and a 13-byte round trip over a pseudo-terminal
// through SendData and ReadData beside raw write(2) and read(2) on the same pair. The far end
// echoes every frame.

#include "platform/system/Event.h"
#include "platform/system/Handle.h"
#include "serial/CComPort.h"
#include "tools/PseudoTerminal.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr std::size_t FrameSize = 13;
constexpr int PortNumber = 9;
constexpr int IdleSeconds = 5;

// Waits with poll(2) as the line's settings (no minimum count) make a bare read return at once.
bool readExactly(int fd, unsigned char* bytes, std::size_t count)
{
    std::size_t got = 0;
    while (got < count)
    {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0 || (p.revents & POLLIN) == 0)
            return false;
        const ssize_t n = read(fd, bytes + got, count - got);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// The far end: sends back every frame it gets.
class Echo
{
public:
    explicit Echo(int master)
        : m_thread(
              [master]
              {
                  unsigned char frame[FrameSize];
                  while (readExactly(master, frame, FrameSize))
                      if (write(master, frame, FrameSize) != static_cast<ssize_t>(FrameSize))
                          return;
              })
    {
    }
    void join() { m_thread.join(); }

private:
    std::thread m_thread;
};

std::set<int> threadIds()
{
    std::set<int> ids;
    DIR* tasks = opendir("/proc/self/task");
    while (dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.')
            ids.insert(std::atoi(entry->d_name));
    closedir(tasks);
    return ids;
}

// What a thread has spent: nanoseconds on a CPU, and the times it went to sleep.
struct ThreadUsage
{
    double cpuNs = 0;
    long wakeups = 0;
};

ThreadUsage usageOf(int tid)
{
    const std::string task = "/proc/self/task/" + std::to_string(tid);
    ThreadUsage usage;
    std::ifstream(task + "/schedstat") >> usage.cpuNs;
    std::ifstream status(task + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("voluntary_ctxt_switches:"))
            usage.wakeups = std::atol(line.c_str() + line.find(':') + 1);
    return usage;
}

ThreadUsage usageSince(int tid, const ThreadUsage& before)
{
    const ThreadUsage now = usageOf(tid);
    return {now.cpuNs - before.cpuNs, now.wakeups - before.wakeups};
}

// A thread that only waits on an event that is never set, periodMs at a time.
class WaitingThread
{
public:
    explicit WaitingThread(std::uint32_t periodMs)
        : m_never(platform::CreateEventA(false, nullptr)),
          m_thread(
              [this, periodMs]
              {
                  m_id = static_cast<int>(syscall(SYS_gettid));
                  while (!m_stop)
                      platform::WaitForSingleObject(m_never, periodMs);
              })
    {
        while (m_id == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~WaitingThread()
    {
        m_stop = true;
        m_thread.join();
        platform::CloseHandle(m_never);
    }

    int id() const { return m_id; }

private:
    void* m_never;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_id{0};
    std::thread m_thread;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double microsecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double portRoundTrip(CComPort& port)
{
    unsigned char frame[FrameSize] = {0xE1, 0xF0, 0x09, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    unsigned char reply[20];
    const Clock::time_point start = Clock::now();
    port.SendData(frame, FrameSize);
    unsigned long got = 0;
    while (got < FrameSize)
        got += port.ReadData(reply + got, sizeof(reply) - got);
    return microsecondsSince(start);
}

double rawRoundTrip(int slave)
{
    unsigned char frame[FrameSize] = {0xE1, 0xF0, 0x09, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    unsigned char reply[FrameSize];
    const Clock::time_point start = Clock::now();
    if (write(slave, frame, FrameSize) != static_cast<ssize_t>(FrameSize) ||
        !readExactly(slave, reply, FrameSize))
        std::fputs("raw round trip failed\n", stderr);
    return microsecondsSince(start);
}

} // namespace

int main()
{
    // The held slave is opened before the port takes the line exclusively: the raw side of the
    // comparison.
    PseudoTerminal pty;
    if (!pty.open({.nonBlocking = false, .holdSlave = true}))
    {
        std::fprintf(stderr, "no pseudo-terminal: %s\n", pty.error().c_str());
        return 1;
    }
    const int master = pty.master();
    const int rawSlave = pty.heldSlave();
    setenv(("SERLINK_COM" + std::to_string(PortNumber)).c_str(), pty.slavePath().c_str(), 1);

    const std::set<int> before = threadIds();
    CComPort port;
    ComPortDCB record;
    record.nPortNumber = PortNumber;
    record.dwBaudRate = 9600;
    if (port.OpenComPort(record) != 1)
    {
        std::fputs("the port does not open\n", stderr);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::set<int> added;
    for (int id : threadIds())
        if (before.count(id) == 0)
            added.insert(id);
    if (added.size() != 1)
    {
        std::fputs("expected exactly one reader thread\n", stderr);
        return 1;
    }
    const int reader = *added.begin();

    // The floors, side by side with the reader: threads that only wait on an event, every
    // 5 ms as a polling reader would, and every 100 ms as the idle reader does.
    WaitingThread polling(5);
    WaitingThread checking(100);
    const ThreadUsage readerBefore = usageOf(reader);
    const ThreadUsage pollingBefore = usageOf(polling.id());
    const ThreadUsage checkingBefore = usageOf(checking.id());
    const Clock::time_point idleStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(IdleSeconds));
    const double idleWall =
        std::chrono::duration<double, std::nano>(Clock::now() - idleStart).count();
    const ThreadUsage readerIdle = usageSince(reader, readerBefore);
    const ThreadUsage pollingIdle = usageSince(polling.id(), pollingBefore);
    const ThreadUsage checkingIdle = usageSince(checking.id(), checkingBefore);

    Echo echo(master);
    constexpr int Rounds = 20;
    constexpr int TripsPerRound = 100;
    std::vector<double> ours;
    std::vector<double> raw;
    for (int round = 0; round < Rounds; ++round)
    {
        for (int i = 0; i < TripsPerRound; ++i)
            ours.push_back(portRoundTrip(port));
        for (int i = 0; i < TripsPerRound; ++i)
            raw.push_back(rawRoundTrip(rawSlave));
    }
    port.CloseComPort();
    pty.close();
    echo.join();

    const double idleSeconds = idleWall / 1e9;
    const auto describe = [&](const ThreadUsage& usage)
    {
        return std::to_string(100.0 * usage.cpuNs / idleWall).substr(0, 6) + " % of one core, " +
               std::to_string(usage.wakeups / idleSeconds).substr(0, 5) + " wakeups/s";
    };
    std::printf("reader thread, port open and idle for %.2f s: %s (aim < 0.05 %%, <= 10/s)\n",
                idleSeconds, describe(readerIdle).c_str());
    std::printf("  beside a bare wait of 5 ms: %s; of 100 ms: %s\n", describe(pollingIdle).c_str(),
                describe(checkingIdle).c_str());
    const double oursMedian = median(ours);
    const double rawMedian = median(raw);
    std::printf("13-byte round trip over a pty (median of %zu): SendData + ReadData %.1f us, "
                "write(2) + read(2) %.1f us, ratio %.2f (aim <= 1.3)\n",
                ours.size(), oursMedian, rawMedian, oursMedian / rawMedian);
    return 0;
}
