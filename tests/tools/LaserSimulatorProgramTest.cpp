/*
 * Runs the built laser-simulator program as a child process and checks it from outside: the device
 * path and environment line it prints, the status report it gives for its options, a normal exit
 * with status 0 on SIGTERM, and exit status 2 for options it refuses. SimulatorProcess spawns it
 * with standard output on a pipe, reads lines from that pipe with a time-out, and kills and reaps
 * it on destruction unless waitForExit has already reaped it.
 */
#include "protocol/Protocol.h"
#include "tests/tools/LineClient.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

using namespace std::chrono_literals;

// The program is built beside the test.
std::string simulatorProgram()
{
    // /proc/self/exe names the running test binary, so the simulator is looked for in the same
    // folder.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "laser-simulator")
        .string();
}

// The simulator as a child process with its standard output on a pipe.
class SimulatorProcess
{
public:
    enum class Errors
    {
        Shown,
        Discarded
    };

    explicit SimulatorProcess(std::vector<std::string> arguments, Errors errors = Errors::Shown)
    {
        // The program path becomes argv[0], ahead of the options; the char pointers point into
        // arguments, which lives until the spawn is done.
        arguments.insert(arguments.begin(), simulatorProgram());
        std::vector<char*> argv;
        for (std::string& argument : arguments)
        {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);

        int output[2];
        // When no pipe can be made, m_pid stays -1 and started() reports that nothing ran.
        if (pipe(output) != 0)
        {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        if (errors == Errors::Discarded)
        {
            // Refused-option runs send the child's standard error to /dev/null so their messages
            // stay out of the test output.
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        }
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // The parent closes its write end so that a read sees end of file once the child has gone.
        close(output[1]);
        m_output = output[0];
    }

    ~SimulatorProcess()
    {
        if (m_pid > 0)
        {
            // SIGKILL ends the child whatever it does with SIGTERM, and waitpid reaps it so no
            // zombie is left.
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0)
        {
            close(m_output);
        }
    }

    bool started() const { return m_pid > 0; }

    // One line of its standard output without the line end; empty after the time-out.
    std::string readLine(std::chrono::milliseconds timeout)
    {
        std::string line;
        char c;
        pollfd out{m_output, POLLIN, 0};
        // Each byte gets the full time-out, so one line can take longer in all; end of file or a
        // read error also ends the loop and drops any partial line.
        while (poll(&out, 1, static_cast<int>(timeout.count())) > 0 && read(m_output, &c, 1) == 1)
        {
            if (c == '\n')
            {
                return line;
            }
            line += c;
        }
        return {};
    }

    void signal(int number) { kill(m_pid, number); }

    // The exit status, or -1 when it did not end normally within the time-out.
    int waitForExit(std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline)
        {
            // Polls every 10 ms; after reaping, m_pid becomes -1 so the destructor signals
            // nothing. An end by a signal gives -1.
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10000);
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
    int m_output = -1;
};

TEST(LaserSimulatorProgram, OffersItsLineAndAnswersWithTheStateOfItsOptions)
{
    SimulatorProcess simulator({"--port", "3", "--temperature", "33", "--alarm", "5"});
    ASSERT_TRUE(simulator.started());
    // The first line is the device path; the second must be the COM3 environment setting naming
    // that path.
    const std::string device = simulator.readLine(10s);
    ASSERT_FALSE(device.empty());
    EXPECT_EQ(simulator.readLine(10s), "SERLINK_COM3=" + device);

    LineClient client(device);
    ASSERT_TRUE(client.isOpen());
    ASSERT_TRUE(client.send(commandFrame(CMD_QUERY_STATUS)));
    const Frame report = client.read(StatusReportLength, 10s);
    ASSERT_EQ(report.size(), StatusReportLength);
    EXPECT_EQ(report[StatusTemperature], 33);
    // The option values come back in the report: temperature 33 as 33, and --alarm 5 as
    // ALARM_PULSE_TOO_LONG.
    EXPECT_EQ(report[StatusAlarmCode], ALARM_PULSE_TOO_LONG);

    simulator.signal(SIGTERM);
    EXPECT_EQ(simulator.waitForExit(10s), 0);
}

TEST(LaserSimulatorProgram, ShortStatusOptionAnswersWithTheElevenByteReport)
{
    SimulatorProcess simulator({"--short-status", "--wave", "7", "--temperature", "35"});
    ASSERT_TRUE(simulator.started());
    const std::string device = simulator.readLine(10s);
    ASSERT_FALSE(device.empty());

    LineClient client(device);
    ASSERT_TRUE(client.isOpen());
    ASSERT_TRUE(client.send(commandFrame(CMD_QUERY_STATUS)));
    // Read more than the short report: nothing beyond its 11 bytes may come.
    const Frame report = client.read(StatusReportLength, 1s);
    // read returns what arrived within its second, so a size of ShortStatusReportLength shows the
    // short report came and nothing after it.
    ASSERT_EQ(report.size(), ShortStatusReportLength);
    EXPECT_EQ(report[FrameCodeByte], RSP_STATUS_SHORT);
    EXPECT_EQ(report[StatusTemperature], 35);
    EXPECT_EQ(report[ShortStatusWaveNumber], 7);

    simulator.signal(SIGTERM);
    EXPECT_EQ(simulator.waitForExit(10s), 0);
}

TEST(LaserSimulatorProgram, RefusesOptionsItCannotUse)
{
    const std::vector<std::vector<std::string>> refused = {
        {"--port", "0"}, {"--temperature", "256"}, {"--alarm", "-1"},
        {"--wave", "x"}, {"--weld-count"},         {"--bogus", "1"},
    };
    for (const auto& arguments : refused)
    {
        SimulatorProcess simulator(arguments, SimulatorProcess::Errors::Discarded);
        ASSERT_TRUE(simulator.started());
        // Every refused set must end with status 2; the first argument names the failing case.
        EXPECT_EQ(simulator.waitForExit(10s), 2) << arguments.front();
    }
}

} // namespace
