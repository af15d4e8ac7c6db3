/*
 * Runs a simulated controller on its own thread: run polls the pseudo-terminal master and a wake
 * pipe, assembles the bytes it reads into frames, records and answers each one, and writes queued
 * bytes once they are due. Replies, raw bytes and noise all wait in m_outgoing, ordered by due
 * time, with entries of equal time kept in the order they were queued. Other threads change state
 * under m_mutex, and the calls that queue bytes write to the wake pipe so that poll recomputes its
 * timeout.
 */
#include "tools/LaserSimulator.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <unistd.h>

namespace
{

// Which state bit of the report each output of CMD_OUTPUT_STATE lights.
struct ShutterLamp
{
    std::uint8_t output;
    std::uint8_t state;
};

constexpr ShutterLamp ShutterLamps[] = {
    {OUTPUT_MAIN_SHUTTER, STS_MAIN_SHUTTER},
    {OUTPUT_SHUTTER1, STS_SHUTTER1},
    {OUTPUT_SHUTTER2, STS_SHUTTER2},
    {OUTPUT_SHUTTER3, STS_SHUTTER3},
};

// ORs in the state bit of each shutter output set in outputState: with the main shutter and
// shutter 2 set the result is STS_MAIN_SHUTTER | STS_SHUTTER2, and 0 gives 0.
std::uint8_t shutterStateBits(std::uint8_t outputState)
{
    std::uint8_t bits = 0;
    for (const ShutterLamp& lamp : ShutterLamps)
    {
        if (outputState & lamp.output)
        {
            bits |= lamp.state;
        }
    }
    return bits;
}

// A blocked write is retried when the line has room again, at the latest after this.
constexpr int BlockedWriteRetryMs = 5;

} // namespace

LaserSimulator::LaserSimulator(std::ostream* frameLog) : m_frameLog(frameLog)
{
}

LaserSimulator::~LaserSimulator()
{
    pullCable();
    for (const int fd : {m_wakeRead, m_wakeWrite})
    {
        if (fd >= 0)
        {
            close(fd);
        }
    }
}

// m_wakeRead doubles as the started mark. Both pipe ends are non-blocking, so wake never stalls
// and run can drain the pipe.
bool LaserSimulator::start()
{
    if (m_wakeRead >= 0)
    {
        m_error = "already started";
        return false;
    }
    int wakePipe[2];
    if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
    {
        m_error = std::string("pipe2: ") + std::strerror(errno);
        return false;
    }
    m_wakeRead = wakePipe[0];
    m_wakeWrite = wakePipe[1];
    if (!m_line.open())
    {
        m_error = m_line.error();
        return false;
    }
    m_thread = std::thread(&LaserSimulator::run, this);
    return true;
}

std::string LaserSimulator::portSetting(int portNumber) const
{
    return "SERLINK_COM" + std::to_string(portNumber) + "=" + devicePath();
}

void LaserSimulator::setStateBits(std::uint8_t bits)
{
    std::lock_guard lock(m_mutex);
    m_stateBits = bits;
}

void LaserSimulator::setSystemBits(std::uint8_t bits)
{
    std::lock_guard lock(m_mutex);
    m_systemBits = bits;
}

void LaserSimulator::setTemperature(std::uint8_t degrees)
{
    std::lock_guard lock(m_mutex);
    m_temperature = degrees;
}

void LaserSimulator::setAlarmCode(std::uint8_t code)
{
    std::lock_guard lock(m_mutex);
    m_alarmCode = code;
}

void LaserSimulator::setWeldCount(std::uint32_t count)
{
    std::lock_guard lock(m_mutex);
    m_weldCount = count;
}

void LaserSimulator::setWaveNumber(std::uint8_t number)
{
    std::lock_guard lock(m_mutex);
    m_waveNumber = number;
}

void LaserSimulator::setShortReports(bool shortReports)
{
    std::lock_guard lock(m_mutex);
    m_shortReports = shortReports;
}

void LaserSimulator::injectSystemBits(std::uint8_t bits, int reports)
{
    std::lock_guard lock(m_mutex);
    m_systemInjections.push_back({bits, reports});
}

void LaserSimulator::injectAlarmCode(std::uint8_t code, int reports)
{
    std::lock_guard lock(m_mutex);
    m_alarmInjection = {code, reports};
}

void LaserSimulator::setReplyDelay(Milliseconds delay)
{
    std::lock_guard lock(m_mutex);
    m_replyDelay = delay;
}

void LaserSimulator::setReplySplit(std::size_t firstPart, Milliseconds pause)
{
    std::lock_guard lock(m_mutex);
    m_splitAt = firstPart;
    m_splitPause = pause;
}

void LaserSimulator::setSilent(bool silent)
{
    std::lock_guard lock(m_mutex);
    m_silent = silent;
}

// Queued as due now; the wake makes run write it without waiting out its current poll timeout.
void LaserSimulator::sendRaw(const Frame& bytes)
{
    {
        std::lock_guard lock(m_mutex);
        m_outgoing.emplace(Clock::now(), bytes);
    }
    wake();
}

// Pieces fall due at start, start plus 10 ms and so on while less than duration has passed: 35 ms
// queues pieces at 0, 10, 20 and 30 ms and returns start plus 30 ms. The fixed seed repeats the
// same bytes in every run.
LaserSimulator::Clock::time_point LaserSimulator::sendNoise(Milliseconds duration)
{
    constexpr std::size_t PieceSize = 10;
    constexpr Milliseconds PieceInterval{10};
    std::minstd_rand random(1224);
    const Clock::time_point start = Clock::now();
    Clock::time_point due = start;
    {
        std::lock_guard lock(m_mutex);
        for (; due - start < duration; due += PieceInterval)
        {
            Frame piece(PieceSize);
            for (std::uint8_t& byte : piece)
                byte = static_cast<std::uint8_t>(random());
            m_outgoing.emplace(due, piece);
        }
    }
    wake();
    return due - PieceInterval;
}

// The flag is set under the lock before the wake, so run sees it when poll returns; the line
// closes only after join, once run can no longer use it.
void LaserSimulator::pullCable()
{
    if (m_thread.joinable())
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        wake();
        m_thread.join();
    }
    m_line.close();
}

std::vector<LaserSimulator::ReceivedFrame> LaserSimulator::receivedFrames() const
{
    std::lock_guard lock(m_mutex);
    return m_record;
}

std::size_t LaserSimulator::frameCount() const
{
    std::lock_guard lock(m_mutex);
    return m_record.size();
}

// The predicate advances from, which is captured by reference, so each recheck after a
// notification scans only the records added since; nullopt means the timeout came first.
std::optional<LaserSimulator::ReceivedFrame>
LaserSimulator::waitForFrame(std::uint8_t command, Milliseconds timeout, std::size_t from) const
{
    std::unique_lock lock(m_mutex);
    std::optional<ReceivedFrame> found;
    const auto foundFrom = [&]
    {
        for (; from < m_record.size(); ++from)
        {
            if (m_record[from].bytes[FrameCodeByte] == command)
            {
                found = m_record[from];
                return true;
            }
        }
        return false;
    };
    m_frameArrived.wait_for(lock, timeout, foundFrom);
    return found;
}

bool LaserSimulator::waitForFrameCount(std::size_t count, Milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_frameArrived.wait_for(lock, timeout, [&] { return m_record.size() >= count; });
}

void LaserSimulator::run()
{
    for (;;)
    {
        // POLLOUT is requested only while a write is blocked, because a writable line would
        // otherwise end every poll at once.
        const short lineEvents = POLLIN | (m_writeBlocked ? POLLOUT : 0);
        pollfd fds[] = {{m_line.master(), lineEvents, 0}, {m_wakeRead, POLLIN, 0}};
        poll(fds, 2, pollTimeout());
        if (fds[1].revents & POLLIN)
        {
            char drain[64];
            // The loop stops at EAGAIN once the pipe is empty, so several wakes collapse into one
            // pass.
            while (read(m_wakeRead, drain, sizeof drain) > 0)
            {
            }
        }
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
            {
                return;
            }
        }
        if (fds[0].revents & POLLIN)
        {
            readFromLine();
        }
        writeDueReplies();
    }
}

void LaserSimulator::wake()
{
    const char byte = 1;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = write(m_wakeWrite, &byte, 1);
}

// At most 256 bytes are taken per read; the rest waits for the next poll. Frames completed by one
// read share its arrival time.
void LaserSimulator::readFromLine()
{
    std::uint8_t buffer[256];
    const ssize_t count = read(m_line.master(), buffer, sizeof buffer);
    if (count <= 0)
    {
        return;
    }
    const Clock::time_point arrived = Clock::now();
    for (const Frame& frame : m_assembler.push(std::span(buffer, static_cast<std::size_t>(count))))
    {
        trace("rx", frame);
        {
            std::lock_guard lock(m_mutex);
            m_record.push_back({frame, arrived});
        }
        m_frameArrived.notify_all();
        answer(frame);
    }
}

void LaserSimulator::answer(const Frame& frame)
{
    // A frame with a wrong check byte is heard but neither obeyed nor answered.
    if (!checkByteMatches(frame))
    {
        return;
    }
    std::lock_guard lock(m_mutex);
    // Valid frames other than a query are obeyed even while silent; a silent laser builds no
    // report, so its queries consume no injections.
    const bool query = frame[FrameCodeByte] == CMD_QUERY_STATUS;
    if (!query)
    {
        obey(frame);
    }
    if (!m_silent)
    {
        scheduleReply(query ? statusReply() : acknowledgementFrame());
    }
}

Frame LaserSimulator::statusReply()
{
    const StatusReport report = nextReport();
    return m_shortReports ? shortStatusReportFrame(report) : statusReportFrame(report);
}

// Runs under the lock taken in answer. CMD_OUTPUT_STATE keeps byte 3 of the frame for the shutter
// bits of later reports; other commands change nothing but are still acknowledged.
void LaserSimulator::obey(const Frame& command)
{
    switch (command[FrameCodeByte])
    {
    case CMD_OUTPUT_STATE:
        m_outputState = command[3];
        break;
    case CMD_LASER_ON:
        m_systemBits |= SYS_LASER_ON;
        break;
    case CMD_LASER_OFF:
        m_systemBits &= static_cast<std::uint8_t>(~SYS_LASER_ON);
        break;
    case CMD_RESET_COUNTER:
        m_weldCount = 0;
        break;
    default:
        break;
    }
}

// Every report counts each system injection down once and ORs all of them in, then drops those at
// 0 or below. So injectSystemBits(b, 2) marks two reports, and a count of 0 still marks one. The
// alarm injection applies only while its count is above 0.
StatusReport LaserSimulator::nextReport()
{
    StatusReport report;
    report.stateBits = m_stateBits | shutterStateBits(m_outputState);
    report.systemBits = m_systemBits;
    for (Injection& injection : m_systemInjections)
    {
        report.systemBits |= injection.value;
        --injection.reports;
    }
    std::erase_if(m_systemInjections, [](const Injection& i) { return i.reports <= 0; });
    report.alarmCode = m_alarmCode;
    if (m_alarmInjection.reports > 0)
    {
        report.alarmCode = m_alarmInjection.value;
        --m_alarmInjection.reports;
    }
    report.temperature = m_temperature;
    report.weldCount = m_weldCount;
    report.waveNumber = m_waveNumber;
    return report;
}

// The due time counts from the answer. With a split of 5, a 13-byte reply goes out as 5 bytes at
// due and 8 at due plus the pause.
void LaserSimulator::scheduleReply(const Frame& reply)
{
    const Clock::time_point due = Clock::now() + m_replyDelay;
    if (m_splitAt == 0 || reply.size() <= m_splitAt)
    {
        m_outgoing.emplace(due, reply);
        return;
    }
    m_outgoing.emplace(due, Frame(reply.begin(), reply.begin() + m_splitAt));
    m_outgoing.emplace(due + m_splitPause, Frame(reply.begin() + m_splitAt, reply.end()));
}

void LaserSimulator::writeDueReplies()
{
    std::unique_lock lock(m_mutex);
    m_writeBlocked = false;
    while (!m_outgoing.empty() && m_outgoing.begin()->first <= Clock::now())
    {
        Frame& bytes = m_outgoing.begin()->second;
        const ssize_t written = write(m_line.master(), bytes.data(), bytes.size());
        // A hard error drops the entry; EAGAIN and EINTR count as nothing sent.
        if (written < 0 && errno != EAGAIN && errno != EINTR)
        {
            m_outgoing.erase(m_outgoing.begin());
            continue;
        }
        const std::size_t sent = written > 0 ? static_cast<std::size_t>(written) : 0;
        trace("tx", Frame(bytes.begin(), bytes.begin() + sent));
        if (sent < bytes.size())
        {
            // The line is full: keep the rest in front and retry when it has room.
            bytes.erase(bytes.begin(), bytes.begin() + sent);
            // Later entries wait behind the remainder, whose due time is unchanged, so the bytes
            // stay in order.
            m_writeBlocked = true;
            return;
        }
        m_outgoing.erase(m_outgoing.begin());
    }
}

int LaserSimulator::pollTimeout() const
{
    std::lock_guard lock(m_mutex);
    if (m_writeBlocked)
    {
        return BlockedWriteRetryMs;
    }
    if (m_outgoing.empty())
    {
        // -1 blocks until line input or a wake arrives.
        return -1;
    }
    // Rounded up so that poll never wakes before the entry is due: 2.3 ms left gives 3, and an
    // overdue entry gives 0.
    const auto wait = std::chrono::ceil<Milliseconds>(m_outgoing.begin()->first - Clock::now());
    return static_cast<int>(std::max<Milliseconds::rep>(wait.count(), 0));
}

void LaserSimulator::trace(const char* direction, const Frame& bytes)
{
    if (!m_frameLog || bytes.empty())
    {
        return;
    }
    *m_frameLog << direction;
    // Each byte prints as a space and two hex digits, for example rx 5A 01; hex holds those three
    // characters and the terminator.
    char hex[4];
    for (const std::uint8_t byte : bytes)
    {
        std::snprintf(hex, sizeof hex, " %02X", byte);
        *m_frameLog << hex;
    }
    *m_frameLog << std::endl;
}
