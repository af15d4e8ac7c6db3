// Measures, in one run, what the serial library costs beside the bare system calls: the
// reader thread's CPU time while the port is open and idle, and a 13-byte round trip over a
// pseudo-terminal through SendData and ReadData beside raw write(2) and read(2) on the same
// pair. The far end echoes every frame.

#include "platform/system/Event.h"
#include "platform/system/Handle.h"
#include "serial/CComPort.h"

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
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr std::size_t FrameSize = 13;
constexpr int PortNumber = 9;

void makeRaw(int fd)
{
    termios settings{};
    tcgetattr(fd, &settings);
    cfmakeraw(&settings);
    tcsetattr(fd, TCSANOW, &settings);
}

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

// Nanoseconds that the thread has run on a CPU.
double cpuNanoseconds(int tid)
{
    std::ifstream schedstat("/proc/self/task/" + std::to_string(tid) + "/schedstat");
    double onCpu = 0;
    schedstat >> onCpu;
    return onCpu;
}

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
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
    {
        std::fputs("no pseudo-terminal\n", stderr);
        return 1;
    }
    makeRaw(master);
    const std::string slavePath = ptsname(master);
    // Opened before the port takes the line exclusively: the raw side of the comparison.
    const int rawSlave = open(slavePath.c_str(), O_RDWR | O_NOCTTY);
    makeRaw(rawSlave);
    setenv(("SERLINK_COM" + std::to_string(PortNumber)).c_str(), slavePath.c_str(), 1);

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

    // The floor: a thread that only waits 5 ms at a time on an event, as the reader does
    // between its looks at the port, measured side by side with it.
    void* never = platform::CreateEventA(false, nullptr);
    std::atomic<bool> stopFloor{false};
    std::atomic<int> floorThread{0};
    std::thread floor(
        [&]
        {
            floorThread = static_cast<int>(syscall(SYS_gettid));
            while (!stopFloor)
                platform::WaitForSingleObject(never, 5);
        });
    while (floorThread == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const double readerBefore = cpuNanoseconds(reader);
    const double floorBefore = cpuNanoseconds(floorThread);
    const Clock::time_point idleStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double idleWall =
        std::chrono::duration<double, std::nano>(Clock::now() - idleStart).count();
    const double readerCpu = cpuNanoseconds(reader) - readerBefore;
    const double floorCpu = cpuNanoseconds(floorThread) - floorBefore;
    stopFloor = true;
    floor.join();
    platform::CloseHandle(never);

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
    close(rawSlave);
    close(master);
    echo.join();

    std::printf("reader thread, port open and idle: %.2f ms CPU in %.2f s = %.3f %% of one core "
                "(aim < 1 %%); a bare 5 ms wait loop beside it: %.3f %%\n",
                readerCpu / 1e6, idleWall / 1e9, 100.0 * readerCpu / idleWall,
                100.0 * floorCpu / idleWall);
    const double oursMedian = median(ours);
    const double rawMedian = median(raw);
    std::printf("13-byte round trip over a pty (median of %zu): SendData + ReadData %.1f us, "
                "write(2) + read(2) %.1f us, ratio %.2f (aim <= 1.3)\n",
                ours.size(), oursMedian, rawMedian, oursMedian / rawMedian);
    return 0;
}
