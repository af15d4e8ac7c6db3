#include "platform/serial/TtySerialDevice.h"

#include "platform/serial/LineSettings.h"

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

void setModemLine(int fd, int line, bool raised)
{
    ioctl(fd, raised ? TIOCMBIS : TIOCMBIC, &line);
}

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

// A write is done when its bytes have left on the line, or when the time-out ends it.
void waitUntilSent(int fd, const Deadline& deadline)
{
    while (outputPending(fd) && !deadlinePassed(deadline))
        usleep(1000);
}

} // namespace

TtySerialDevice* TtySerialDevice::open(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // TIOCEXCL keeps out later opens by anyone but root; the lock keeps out every other
    // open of ours, root's included.
    termios settings{};
    if (tcgetattr(fd, &settings) != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ioctl(fd, TIOCEXCL) != 0)
    {
        ::close(fd);
        return nullptr;
    }
    cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &settings) != 0)
    {
        ioctl(fd, TIOCNXCL);
        ::close(fd);
        return nullptr;
    }
    return new TtySerialDevice(fd);
}

TtySerialDevice::TtySerialDevice(int fd) : m_fd(fd)
{
    lineErrorsSinceLastQuery();
}

TtySerialDevice::~TtySerialDevice()
{
    ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
}

bool TtySerialDevice::purge(std::uint32_t flags)
{
    bool ok = true;
    if ((flags & PURGE_RXCLEAR) != 0)
        ok = tcflush(m_fd, TCIFLUSH) == 0 && ok;
    // Only what is still queued on our side is discarded: on a pseudo-terminal TCOFLUSH would
    // also drop a whole frame that has left but that the far end has not read yet.
    if ((flags & PURGE_TXCLEAR) != 0 && outputPending(m_fd))
        ok = tcflush(m_fd, TCOFLUSH) == 0 && ok;
    return ok;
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
    tcgetattr(m_fd, &current);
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
    if (!line || tcgetattr(m_fd, &before) != 0)
        return false;
    termios next = before;
    applyLine(next, *line);
    termios taken{};
    if (tcsetattr(m_fd, TCSANOW, &next) != 0 || tcgetattr(m_fd, &taken) != 0 ||
        !(lineOf(taken) == *line))
    {
        tcsetattr(m_fd, TCSANOW, &before);
        return false;
    }
    if (settings.fRtsControl != RTS_CONTROL_HANDSHAKE)
        setModemLine(m_fd, TIOCM_RTS, settings.fRtsControl == RTS_CONTROL_ENABLE);
    std::lock_guard lock(m_mutex);
    m_rtsRaised = settings.fRtsControl == RTS_CONTROL_ENABLE;
    return true;
}

void TtySerialDevice::setDtr()
{
    setModemLine(m_fd, TIOCM_DTR, true);
}

// A device that has gone (unplugged, or the far end of a pseudo-terminal closed) is hung
// up: its queries fail with EIO.
bool TtySerialDevice::clearError(std::uint32_t& errors, COMSTAT& status)
{
    status = {};
    int queued = 0;
    if (ioctl(m_fd, FIONREAD, &queued) != 0)
    {
        errors = CE_IOE;
        return false;
    }
    status.cbInQue = static_cast<std::uint32_t>(queued);
    errors = lineErrorsSinceLastQuery();
    return true;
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
        return 0;
    }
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
    const COMMTIMEOUTS limits = timeouts();
    Deadline deadline =
        deadlineAfter(limits.ReadTotalTimeoutMultiplier, limits.ReadTotalTimeoutConstant, length);
    if (!deadline && limits.ReadIntervalTimeout == MAXDWORD)
        deadline = Clock::now();
    pollfd p{m_fd, POLLIN, 0};
    if (!waitReady(p, deadline))
        return false;
    if ((p.revents & POLLIN) == 0)
        return (p.revents & Failure) == 0;
    const ssize_t result = ::read(m_fd, buffer, length);
    if (result < 0 && (errno == EAGAIN || errno == EINTR))
        return true;
    if (result <= 0)
        return false; // a terminal at its end has hung up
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
        if (result < 0 && errno != EAGAIN)
            return false;
        pollfd p{m_fd, POLLOUT, 0};
        if (!waitReady(p, deadline) || (p.revents & Failure) != 0)
            return false;
        if ((p.revents & POLLOUT) == 0)
            return true; // the time-out cut the write short
    }
    waitUntilSent(m_fd, deadline);
    return true;
}

} // namespace platform
