/*
 * Checks mapDrivePath and startProgram. A drive path maps to the folder in the
 * VANTREL_DRIVE_<letter> variable, or to /mnt/<letter> when that variable is unset or empty, and
 * backslashes become slashes. startProgram maps the path, starts a new process without arguments
 * and returns its pid at once. When it cannot start the program, it returns -1 and writes a debug
 * text with the path and the system error. StandInProgram stands in for the started program: it
 * records each run and holds until release, which lets the tests see processes that are still
 * running.
 */
#include "platform/system/ProgramStart.h"

#include "platform/system/Debug.h"
#include "tests/support/StandInProgram.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

using namespace std::chrono_literals;
using testing_support::ScopedEnvironment;
using testing_support::StandInProgram;

TEST(DrivePath, DriveLetterMapsToItsFolder)
{
    ScopedEnvironment drive("VANTREL_DRIVE_D", "/srv/drive-d");
    EXPECT_EQ(platform::mapDrivePath(L"D:\\StageJog.exe"), "/srv/drive-d/StageJog.exe");
    EXPECT_EQ(platform::mapDrivePath(L"d:\\tools\\StageJog.exe"), "/srv/drive-d/tools/StageJog.exe")
        << "drive letters are the same in either case";
    // A drive letter with no backslash after the colon maps the same way.
    EXPECT_EQ(platform::mapDrivePath(L"D:StageJog.exe"), "/srv/drive-d/StageJog.exe");
}

TEST(DrivePath, UnsetOrEmptyVariableMeansMnt)
{
    ScopedEnvironment drive("VANTREL_DRIVE_D", "");
    EXPECT_EQ(platform::mapDrivePath(L"D:\\StageJog.exe"), "/mnt/d/StageJog.exe");
    ::unsetenv("VANTREL_DRIVE_E");
    EXPECT_EQ(platform::mapDrivePath(L"E:\\x.exe"), "/mnt/e/x.exe");
}

TEST(DrivePath, PathWithoutDriveKeepsItsPlace)
{
    EXPECT_EQ(platform::mapDrivePath(L"tools\\run"), "tools/run");
    EXPECT_EQ(platform::mapDrivePath(L"/usr/bin/true"), "/usr/bin/true");
}

TEST(ProgramStart, StartsWithoutArgumentsAndDoesNotWait)
{
    StandInProgram program("StageJog.exe");
    const int pid = platform::startProgram(L"D:\\StageJog.exe");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(program.waitForRuns(1, 5s));
    EXPECT_EQ(program.runs()[0].pid, pid);
    EXPECT_EQ(program.runs()[0].argumentCount, 0);
    // Still running: it waits for its release, and the start returned before.
    EXPECT_FALSE(testing_support::processGone(pid, 100ms));
    program.release();
    // Gone within 5 s means the ended child was reaped and not left behind.
    EXPECT_TRUE(testing_support::processGone(pid, 5s)) << "an ended program is reaped";
}

TEST(ProgramStart, EveryStartIsANewProcess)
{
    StandInProgram program("StageJog.exe");
    const int first = platform::startProgram(L"D:\\StageJog.exe");
    const int second = platform::startProgram(L"D:\\StageJog.exe");
    ASSERT_TRUE(program.waitForRuns(2, 5s));
    EXPECT_NE(first, second);
    program.release();
    EXPECT_TRUE(testing_support::processGone(first, 5s));
    EXPECT_TRUE(testing_support::processGone(second, 5s));
}

TEST(ProgramStart, OurDescriptorsStayOutOfTheProgram)
{
    const int fd = ::open("/dev/null", O_RDONLY); // deliberately inheritable
    ASSERT_GE(fd, 0);
    const std::string check = "[ -e /proc/$$/fd/" + std::to_string(fd) + " ] && exit 1\n";
    StandInProgram program("StageJog.exe", check);
    platform::startProgram(L"D:\\StageJog.exe");
    EXPECT_TRUE(program.waitForRuns(1, 5s)) << "the program saw our descriptor";
    ::close(fd);
}

TEST(ProgramStart, MissingProgramIsReportedInTheDebugOutput)
{
    testing_support::TempFolder empty;
    ScopedEnvironment drive("VANTREL_DRIVE_D", empty.path());
    platform::DebugCapture capture;
    EXPECT_EQ(platform::startProgram(L"D:\\StageJog.exe"), -1);
    ASSERT_EQ(capture.texts().size(), 1u);
    // The text must name the mapped path inside the empty folder together with the system's error
    // text.
    EXPECT_NE(capture.texts()[0].find(empty / "StageJog.exe"), std::string::npos);
    EXPECT_NE(capture.texts()[0].find("No such file"), std::string::npos);
}

} // namespace
