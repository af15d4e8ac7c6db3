/*
 * Opens a pseudo-terminal pair and tracks its descriptors. open first releases any earlier pair,
 * then unlocks the master, sets the line raw and optionally holds a slave open. Any failing step
 * goes through fail, which records the step with the errno text and closes both ends.
 */
#include "tools/PseudoTerminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace
{

// Resetting to -1 makes a second close of the same end do nothing.
void closeEnd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

PseudoTerminal::~PseudoTerminal()
{
    close();
}

bool PseudoTerminal::open(const PseudoTerminalOptions& options)
{
    close();
    const int flags = O_RDWR | O_NOCTTY | O_CLOEXEC | (options.nonBlocking ? O_NONBLOCK : 0);
    m_master = posix_openpt(flags);
    if (m_master < 0)
    {
        return fail("posix_openpt");
    }
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0)
    {
        return fail("grantpt/unlockpt");
    }
    char path[128];
    if (ptsname_r(m_master, path, sizeof path) != 0)
    {
        return fail("ptsname_r");
    }
    m_slavePath = path;
    // Raw before anyone opens the line, so that no byte is echoed or translated. The master's
    // settings are the line's, which the slave shares.
    termios settings{};
    if (tcgetattr(m_master, &settings) != 0)
    {
        return fail("tcgetattr");
    }
    cfmakeraw(&settings);
    if (tcsetattr(m_master, TCSANOW, &settings) != 0)
    {
        return fail("tcsetattr");
    }
    if (options.holdSlave)
    {
        // The slave is opened with the same flags, so it is non-blocking whenever the master is.
        m_heldSlave = ::open(path, flags);
        if (m_heldSlave < 0)
        {
            return fail(path);
        }
    }
    m_error.clear();
    return true;
}

void PseudoTerminal::close()
{
    closeEnd(m_heldSlave);
    closeMaster();
}

void PseudoTerminal::closeMaster()
{
    closeEnd(m_master);
}

bool PseudoTerminal::fail(const char* what)
{
    // The message is built before close so that errno still belongs to the call that failed.
    m_error = std::string(what) + ": " + std::strerror(errno);
    close();
    return false;
}
