#pragma once

// A pseudo-terminal pair that stands in for a serial line: the code under test opens the
// slave as a COM port, the test plays the far end on the master.

#include "tools/PseudoTerminal.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace testing_support
{

class PtyPair
{
public:
    // The held slave is opened before the code under test locks the line out, so that the
    // test can read the line's settings; it never reads data.
    PtyPair()
    {
        if (!m_pty.open())
            throw std::runtime_error("no pseudo-terminal: " + m_pty.error());
    }

    ~PtyPair()
    {
        if (!m_portVariable.empty())
            ::unsetenv(m_portVariable.c_str());
        closeMaster();
    }

    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // Makes COM<number> name this line while the pair lives.
    void attachAs(int portNumber)
    {
        m_portVariable = "SERLINK_COM" + std::to_string(portNumber);
        ::setenv(m_portVariable.c_str(), slavePath().c_str(), 1);
    }

    const std::string& slavePath() const { return m_pty.slavePath(); }

    // The line's settings as the driver holds them.
    termios lineSettings() const
    {
        termios settings{};
        ::tcgetattr(m_pty.heldSlave(), &settings);
        return settings;
    }

    // The far end sends bytes to the port.
    void send(std::string_view bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size())
        {
            const ssize_t written =
                ::write(m_pty.master(), bytes.data() + done, bytes.size() - done);
            if (written > 0)
                done += static_cast<std::size_t>(written);
            else if (written < 0 && errno != EAGAIN && errno != EINTR)
                throw std::runtime_error("pseudo-terminal master write failed");
            else
                waitFor(POLLOUT, 100);
        }
    }

    // What the port sent, until count bytes have come or timeoutMs have passed.
    std::string receive(std::size_t count, int timeoutMs = 2000)
    {
        std::string bytes;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (bytes.size() < count && std::chrono::steady_clock::now() < deadline)
        {
            char piece[4096];
            const ssize_t got =
                ::read(m_pty.master(), piece, std::min(sizeof(piece), count - bytes.size()));
            if (got > 0)
                bytes.append(piece, static_cast<std::size_t>(got));
            else
                waitFor(POLLIN, 10);
        }
        return bytes;
    }

    // Pulls the cable: the port sees a hang-up.
    void closeMaster() { m_pty.closeMaster(); }

private:
    void waitFor(short events, int timeoutMs)
    {
        pollfd p{m_pty.master(), events, 0};
        ::poll(&p, 1, timeoutMs);
    }

    PseudoTerminal m_pty;
    std::string m_portVariable;
};

} // namespace testing_support
