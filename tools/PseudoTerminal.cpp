#include "tools/PseudoTerminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::~PseudoTerminal()
{
    close();
}

bool PseudoTerminal::open()
{
    close();
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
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
    m_heldSlave = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_heldSlave < 0)
    {
        return fail(path);
    }
    // Raw before anyone else opens the line, so that no byte is echoed or translated.
    termios settings{};
    if (tcgetattr(m_heldSlave, &settings) != 0)
    {
        return fail("tcgetattr");
    }
    cfmakeraw(&settings);
    if (tcsetattr(m_heldSlave, TCSANOW, &settings) != 0)
    {
        return fail("tcsetattr");
    }
    m_error.clear();
    return true;
}

void PseudoTerminal::close()
{
    if (m_heldSlave >= 0)
    {
        ::close(m_heldSlave);
        m_heldSlave = -1;
    }
    if (m_master >= 0)
    {
        ::close(m_master);
        m_master = -1;
    }
}

bool PseudoTerminal::fail(const char* what)
{
    m_error = std::string(what) + ": " + std::strerror(errno);
    close();
    return false;
}
