/*
 * Tests the pseudo-terminal pair that stands in for the serial line under three openings, varying
 * blocking mode and whether the slave is held. Each parameterised test opens the pair in SetUp and
 * may open the slave as the program under test would. TearDown closes that descriptor. The checks
 * cover the flags on each end and that bytes pass raw both ways without echo. They also cover
 * which end sees a hang-up when the other closes, and that close releases both ends so that a new
 * open succeeds.
 */
#include "tools/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace
{

// Each way the pair's users open it.
struct Opening
{
    const char* name;
    PseudoTerminalOptions options;
};

// gtest calls this to print the parameter by its name in failure output.
void PrintTo(const Opening& opening, std::ostream* out)
{
    *out << opening.name;
}

class PseudoTerminalOpening : public testing::TestWithParam<Opening>
{
protected:
    // An ASSERT failing in SetUp keeps the test body from running on a pair that did not open.
    void SetUp() override { ASSERT_TRUE(pty.open(GetParam().options)) << pty.error(); }

    void TearDown() override
    {
        // program stays -1 unless openProgramsEnd succeeded, and tests that close it early reset
        // it, so nothing is closed twice.
        if (program >= 0)
            ::close(program);
    }

    // The program under test opens the line as a serial port would.
    void openProgramsEnd()
    {
        // O_NOCTTY keeps the slave from becoming the controlling terminal of the test process.
        program = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(program, 0);
    }

    PseudoTerminal pty;
    int program = -1;
};

bool nonBlocking(int fd)
{
    return (::fcntl(fd, F_GETFL) & O_NONBLOCK) != 0;
}

bool closedOnExec(int fd)
{
    return (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0;
}

// poll reports POLLHUP even when only POLLIN is asked for, which the hang-up tests rely on. A poll
// error gives 0 like a time-out.
short eventsWithin(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, timeoutMs) > 0 ? p.revents : 0;
}

std::string readUpTo(int fd, std::size_t count)
{
    std::string bytes;
    // Stops when nothing becomes readable within a second or a read fails. A lost byte then shows
    // as a shorter string instead of a hang.
    while (bytes.size() < count && (eventsWithin(fd, POLLIN, 1000) & POLLIN) != 0)
    {
        char piece[64];
        // Asks only for the bytes still missing, so the read never takes more than count.
        const ssize_t got = ::read(fd, piece, std::min(sizeof piece, count - bytes.size()));
        if (got <= 0)
            break;
        bytes.append(piece, static_cast<std::size_t>(got));
    }
    return bytes;
}

TEST_P(PseudoTerminalOpening, EndsBlockAndStayHeldAsAsked)
{
    const PseudoTerminalOptions& options = GetParam().options;
    EXPECT_EQ(nonBlocking(pty.master()), options.nonBlocking);
    EXPECT_TRUE(closedOnExec(pty.master()));
    // ASSERT here keeps the checks below from calling fcntl on -1.
    ASSERT_EQ(pty.heldSlave() >= 0, options.holdSlave);
    if (options.holdSlave)
    {
        EXPECT_EQ(nonBlocking(pty.heldSlave()), options.nonBlocking);
        EXPECT_TRUE(closedOnExec(pty.heldSlave()));
    }
}

// Raw from the start: nothing is echoed to the far end, no line ending is translated and no
// control character stands for a signal, whoever opens the slave later.
TEST_P(PseudoTerminalOpening, LineIsRawForTheProgramThatOpensItLater)
{
    openProgramsEnd();
    const std::string bytes{"\x01\n\r\x03\x7f\xe1", 6};
    ASSERT_EQ(::write(program, bytes.data(), bytes.size()), 6);
    EXPECT_EQ(readUpTo(pty.master(), bytes.size()), bytes);
    ASSERT_EQ(::write(pty.master(), bytes.data(), bytes.size()), 6);
    EXPECT_EQ(readUpTo(program, bytes.size()), bytes);
    // Both transfers have been read by now, so anything readable on the master within 100 ms would
    // be the slave echoing what the master wrote.
    EXPECT_EQ(eventsWithin(pty.master(), POLLIN, 100) & POLLIN, 0) << "echoed";
}

// The simulated laser's line outlives the program's closing it only with a held slave.
TEST_P(PseudoTerminalOpening, MasterSeesTheProgramCloseOnlyWithoutAHeldSlave)
{
    openProgramsEnd();
    ::close(program);
    // Reset so TearDown does not close the descriptor a second time.
    program = -1;
    // A held slave keeps a slave end open, so the master should see no POLLHUP when the program
    // closes its end.
    const bool hungUp = (eventsWithin(pty.master(), POLLIN, 100) & POLLHUP) != 0;
    EXPECT_EQ(hungUp, !GetParam().options.holdSlave);
}

TEST_P(PseudoTerminalOpening, ClosingTheMasterHangsUpTheProgram)
{
    openProgramsEnd();
    pty.closeMaster();
    EXPECT_FALSE(pty.isOpen());
    EXPECT_NE(eventsWithin(program, POLLIN, 1000) & POLLHUP, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Users, PseudoTerminalOpening,
    testing::Values(Opening{"NonBlockingWithHeldSlave", {.nonBlocking = true, .holdSlave = true}},
                    Opening{"BlockingWithHeldSlave", {.nonBlocking = false, .holdSlave = true}},
                    Opening{"BlockingMasterAlone", {.nonBlocking = false, .holdSlave = false}}),
    [](const testing::TestParamInfo<Opening>& info) { return std::string(info.param.name); });

TEST(PseudoTerminal, CloseClosesBothEndsAndAReopenGivesANewLine)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.open()) << pty.error();
    const int master = pty.master();
    const int held = pty.heldSlave();
    pty.close();
    EXPECT_FALSE(pty.isOpen());
    EXPECT_EQ(pty.heldSlave(), -1);
    // fcntl returns -1 on a descriptor that is no longer open, which shows both ends were
    // released. Nothing opens a file between the close and this check.
    EXPECT_EQ(::fcntl(master, F_GETFD), -1);
    EXPECT_EQ(::fcntl(held, F_GETFD), -1);
    ASSERT_TRUE(pty.open()) << pty.error();
    EXPECT_TRUE(pty.error().empty());
}

} // namespace
