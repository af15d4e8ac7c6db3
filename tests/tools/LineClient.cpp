/*
 * Wraps one descriptor on the simulated serial line, opened non-blocking and close-on-exec, for
 * tests that write frames and read the replies with time-outs. A call to read gathers chunks from
 * readOnce. readOnce waits through waitForEvents, then reads at most 64 bytes. Each wait is given
 * only what remainingMs says is left of that call's deadline. reopen closes any earlier descriptor
 * first, and a failed open leaves m_fd at -1.
 */
#include "tests/tools/LineClient.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;

// Rounds up, so a deadline 0.3 ms away still gives poll 1 ms rather than 0. A deadline already
// passed gives 0, never a negative wait.
int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

LineClient::LineClient(const std::string& path)
{
    reopen(path);
}

LineClient::~LineClient()
{
    close();
}

void LineClient::reopen(const std::string& path)
{
    close();
    m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

void LineClient::close()
{
    if (m_fd >= 0)
    {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool LineClient::send(const Frame& bytes)
{
    // A partial write counts as a failure, and the rest is not retried.
    return write(m_fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

Frame LineClient::read(std::size_t count, Milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    Frame received;
    while (received.size() < count)
    {
        // Each chunk gets only the time left of the whole read. The result can hold more than
        // count bytes, since one chunk takes up to 64.
        const Frame chunk = readOnce(Milliseconds(remainingMs(deadline)));
        if (chunk.empty())
        {
            break;
        }
        received.insert(received.end(), chunk.begin(), chunk.end());
    }
    return received;
}

Frame LineClient::readOnce(Milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    do
    {
        // A hang-up or error that comes without POLLIN also ends the call here with nothing.
        if (!(waitForEvents(Milliseconds(remainingMs(deadline))) & POLLIN))
        {
            return {};
        }
        std::uint8_t buffer[64];
        const ssize_t count = ::read(m_fd, buffer, sizeof buffer);
        // A read of 0 or -1 after a wake-up does not end the call; it polls again while time is
        // left.
        if (count > 0)
        {
            return Frame(buffer, buffer + count);
        }
    } while (remainingMs(deadline) > 0);
    return {};
}

short LineClient::waitForEvents(Milliseconds timeout)
{
    pollfd line{m_fd, POLLIN, 0};
    // A poll error and a time-out both give 0, so callers cannot tell them apart.
    if (poll(&line, 1, static_cast<int>(timeout.count())) <= 0)
    {
        return 0;
    }
    return line.revents;
}
