#include "platform/serial/TtySerialDevice.h"

#include "platform/serial/LineSettings.h"
#include "platform/system/Debug.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <optional>

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform
{

namespace
{

using Clock = std::chrono::steady_clock;
using Deadline = std::optional<Clock::time_point>; // nullopt: no limit

Deadline deadlineAfter(std::uint32_t multiplier, std::uint32_t constant, std::uint32_t length)
{
    const std::uint64_t total = std::uint64_t(multiplier) * length + constant;
    if (total == 0)
        return std::nullopt;
    return Clock::now() + std::chrono::milliseconds(total);
}

// Polls p until it is ready or the deadline passes; false when the poll itself fails.
bool waitReady(pollfd& p, const Deadline& deadline)
{
    for (;;)
    {
        int timeoutMs = -1;
        if (deadline)
        {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
            timeoutMs = static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, INT_MAX));
        }
        p.revents = 0;
        const int result = poll(&p, 1, timeoutMs);
        if (result >= 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

constexpr short Failure = POLLERR | POLLHUP | POLLNVAL;

// Bytes written but not yet sent on the line. A pseudo-terminal hands them to its other end at
// once and always reports none.
bool outputPending(int fd)
{
    int count = 0;
    return ioctl(fd, TIOCOUTQ, &count) == 0 && count > 0;
}

bool deadlinePassed(const Deadline& deadline)
{
    return deadline && Clock::now() >= *deadline;
}

// A write is done when its bytes have left on the line, or when the time-out ends it; true
// when they have left.
bool waitUntilSent(int fd, const Deadline& deadline)
{
    for (;;)
    {
        if (!outputPending(fd))
            return true;
        if (deadlinePassed(deadline))
            return false;
        usleep(1000);
    }
}

// Tells the debug output why the call failed, when it did; gives ok back.
bool checked(bool ok, const char* call, const std::string& path)
{
    if (!ok)
        debugSystemError(call, path, errno);
    return ok;
}

// The lock that another open of the line holds makes flock fail with EWOULDBLOCK, whose
// text does not say so.
bool locked(int fd, const std::string& path)
{
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    const int error = errno;
    debugSystemError("flock", path, error,
                     error == EWOULDBLOCK ? "the port is open elsewhere" : "");
    return false;
}

} // namespace

TtySerialDevice* TtySerialDevice::open(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (!checked(fd >= 0, "open", path))
        return nullptr;
    // TIOCEXCL keeps out later opens by anyone but root; the lock keeps out every other
    // open of ours, root's included.
    termios settings{};
    if (!checked(tcgetattr(fd, &settings) == 0, "tcgetattr", path) || !locked(fd, path) ||
        !checked(ioctl(fd, TIOCEXCL) == 0, "ioctl(TIOCEXCL)", path))
    {
        ::close(fd);
        return nullptr;
    }
    cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (!checked(tcsetattr(fd, TCSANOW, &settings) == 0, "tcsetattr", path))
    {
        ioctl(fd, TIOCNXCL);
        ::close(fd);
        return nullptr;
    }
    return new TtySerialDevice(fd, path);
}

TtySerialDevice::TtySerialDevice(int fd, std::string path) : m_fd(fd), m_path(std::move(path))
{
    lineErrorsSinceLastQuery();
}

TtySerialDevice::~TtySerialDevice()
{
    ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
}

bool TtySerialDevice::traced(bool ok, const char* call) const
{
    return checked(ok, call, m_path);
}

// A terminal at its end has hung up: no error number tells it. Gives false.
bool TtySerialDevice::hungUp(const char* call) const
{
    debugOutput(std::string(call) + " " + m_path + ": the line has hung up");
    return false;
}

// A line without modem signals, as on a pseudo-terminal, refuses them quietly.
void TtySerialDevice::setModemLine(int line, bool raised)
{
    if (ioctl(m_fd, raised ? TIOCMBIS : TIOCMBIC, &line) != 0 && errno != ENOTTY && errno != EINVAL)
        debugSystemError(raised ? "ioctl(TIOCMBIS)" : "ioctl(TIOCMBIC)", m_path, errno);
}

int TtySerialDevice::readinessDescriptor()
{
    return m_fd;
}

bool TtySerialDevice::purge(std::uint32_t flags)
{
    bool ok = true;
    if ((flags & PURGE_RXCLEAR) != 0)
        ok = traced(tcflush(m_fd, TCIFLUSH) == 0, "tcflush(TCIFLUSH)") && ok;
    // Only what is still queued on our side is discarded: on a pseudo-terminal TCOFLUSH would
    // also drop a whole frame that has left but that the far end has not read yet.
    if ((flags & PURGE_TXCLEAR) != 0 && outputMayBePending() && outputPending(m_fd))
        ok = traced(tcflush(m_fd, TCOFLUSH) == 0, "tcflush(TCOFLUSH)") && ok;
    return ok;
}

// Only this open writes to the line: once a write has seen its bytes leave, nothing is queued
// for output until the next write.
bool TtySerialDevice::outputMayBePending() const
{
    std::lock_guard lock(m_mutex);
    return m_outputMayBePending;
}

void TtySerialDevice::noteOutputPending(bool pending)
{
    std::lock_guard lock(m_mutex);
    m_outputMayBePending = pending;
}

bool TtySerialDevice::setEventMask(std::uint32_t)
{
    return true;
}

void TtySerialDevice::setTimeouts(const COMMTIMEOUTS& timeouts)
{
    std::lock_guard lock(m_mutex);
    m_timeouts = timeouts;
}

COMMTIMEOUTS TtySerialDevice::timeouts() const
{
    std::lock_guard lock(m_mutex);
    return m_timeouts;
}

void TtySerialDevice::getState(DCB& settings)
{
    termios current{};
    traced(tcgetattr(m_fd, &current) == 0, "tcgetattr");
    settings = dcbOf(lineOf(current));
    std::lock_guard lock(m_mutex);
    if (settings.fRtsControl != RTS_CONTROL_HANDSHAKE)
        settings.fRtsControl = m_rtsRaised ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
}

// A driver may take some settings and quietly keep others (a pseudo-terminal keeps 8 data
// bits without parity): that counts as refused, and the line is put back as it was.
bool TtySerialDevice::setState(const DCB& settings)
{
    const std::optional<TermiosLine> line = termiosLineOf(settings);
    termios before{};
    if (!line || !traced(tcgetattr(m_fd, &before) == 0, "tcgetattr"))
        return false;
    termios next = before;
    applyLine(next, *line);
    termios taken{};
    if (!traced(tcsetattr(m_fd, TCSANOW, &next) == 0, "tcsetattr") ||
        !traced(tcgetattr(m_fd, &taken) == 0, "tcgetattr") || !(lineOf(taken) == *line))
    {
        tcsetattr(m_fd, TCSANOW, &before);
        return false;
    }
    if (settings.fRtsControl != RTS_CONTROL_HANDSHAKE)
        setModemLine(TIOCM_RTS, settings.fRtsControl == RTS_CONTROL_ENABLE);
    std::lock_guard lock(m_mutex);
    m_rtsRaised = settings.fRtsControl == RTS_CONTROL_ENABLE;
    return true;
}

void TtySerialDevice::setDtr()
{
    setModemLine(TIOCM_DTR, true);
}

// A device that has gone (unplugged, or the far end of a pseudo-terminal closed) is hung
// up: its queries fail with EIO. The reader thread asks again and again, so the failure is
// told once per loss.
bool TtySerialDevice::clearError(std::uint32_t& errors, COMSTAT& status)
{
    status = {};
    int queued = 0;
    const bool answered = ioctl(m_fd, FIONREAD, &queued) == 0;
    const int error = errno;
    {
        std::lock_guard lock(m_mutex);
        if (!answered && !m_gone)
            debugSystemError("ioctl(FIONREAD)", m_path, error);
        m_gone = !answered;
    }
    if (!answered)
    {
        errors = CE_IOE;
        return false;
    }
    status.cbInQue = static_cast<std::uint32_t>(queued);
    errors = lineErrorsSinceLastQuery();
    return true;
}

bool TtySerialDevice::countsLineErrors()
{
    std::lock_guard lock(m_mutex);
    return m_countsKept;
}

// Pseudo-terminals keep no counts; their lines report no errors, and are not asked again.
std::uint32_t TtySerialDevice::lineErrorsSinceLastQuery()
{
    std::lock_guard lock(m_mutex);
    serial_icounter_struct now{};
    if (!m_countsKept)
        return 0;
    if (ioctl(m_fd, TIOCGICOUNT, &now) != 0)
    {
        m_countsKept = errno != ENOTTY && errno != EINVAL;
        if (m_countsKept && !m_countsFailed)
            debugSystemError("ioctl(TIOCGICOUNT)", m_path, errno);
        m_countsFailed = m_countsKept;
        return 0;
    }
    m_countsFailed = false;
    const ErrorCounts counts{now.parity, now.brk, now.frame, now.overrun, now.buf_overrun};
    std::uint32_t errors = 0;
    if (counts.parity != m_lastCounts.parity)
        errors |= CE_RXPARITY;
    if (counts.breaks != m_lastCounts.breaks)
        errors |= CE_BREAK;
    if (counts.framing != m_lastCounts.framing)
        errors |= CE_FRAME;
    if (counts.overrun != m_lastCounts.overrun)
        errors |= CE_OVERRUN;
    if (counts.bufferOverrun != m_lastCounts.bufferOverrun)
        errors |= CE_RXOVER;
    m_lastCounts = counts;
    return errors;
}

bool TtySerialDevice::read(void* buffer, std::uint32_t length, std::uint32_t& count)
{
    count = 0;
    if (length == 0)
        return true;
    // What is queued is taken at once. Only a line with nothing queued is polled: to wait for
    // bytes up to the time-out, and to tell one that has hung up, whose read also gives 0.
    const ssize_t queued = ::read(m_fd, buffer, length);
    if (queued > 0)
    {
        count = static_cast<std::uint32_t>(queued);
        return true;
    }
    if (queued < 0 && errno != EAGAIN && errno != EINTR)
        return traced(false, "read");
    const COMMTIMEOUTS limits = timeouts();
    Deadline deadline =
        deadlineAfter(limits.ReadTotalTimeoutMultiplier, limits.ReadTotalTimeoutConstant, length);
    if (!deadline && limits.ReadIntervalTimeout == MAXDWORD)
        deadline = Clock::now();
    pollfd p{m_fd, POLLIN, 0};
    if (!traced(waitReady(p, deadline), "poll"))
        return false;
    if ((p.revents & POLLIN) == 0)
        return (p.revents & Failure) == 0 || hungUp("poll");
    const ssize_t result = ::read(m_fd, buffer, length);
    if (result < 0 && (errno == EAGAIN || errno == EINTR))
        return true;
    if (result == 0)
        return hungUp("read");
    if (!traced(result > 0, "read"))
        return false;
    count = static_cast<std::uint32_t>(result);
    return true;
}

bool TtySerialDevice::write(const void* buffer, std::uint32_t length, std::uint32_t& count)
{
    count = 0;
    const COMMTIMEOUTS limits = timeouts();
    const Deadline deadline =
        deadlineAfter(limits.WriteTotalTimeoutMultiplier, limits.WriteTotalTimeoutConstant, length);
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    noteOutputPending(true);
    while (count < length)
    {
        const ssize_t result = ::write(m_fd, bytes + count, length - count);
        if (result > 0)
        {
            count += static_cast<std::uint32_t>(result);
            continue;
        }
        if (result < 0 && errno == EINTR)
            continue;
        if (!traced(result == 0 || errno == EAGAIN, "write"))
            return false;
        pollfd p{m_fd, POLLOUT, 0};
        if (!traced(waitReady(p, deadline), "poll"))
            return false;
        if ((p.revents & Failure) != 0)
            return hungUp("poll");
        if ((p.revents & POLLOUT) == 0)
            return true; // the time-out cut the write short
    }
    noteOutputPending(!waitUntilSent(m_fd, deadline));
    return true;
}

} // namespace platform
