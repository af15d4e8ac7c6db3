/*
 * Exercises CComPort from construction to destruction and uses debug traces as the evidence of
 * what happened inside. Objects take increasing numbers that name their stop events, and opening
 * starts one reader thread that closing or destruction ends before returning. A pseudo-terminal
 * checks the line settings, reopening, busy ports and the release of the line. A fake port checks
 * parity, timeouts, and failures of settings, the event mask and the thread start. Failed opens
 * are checked by the cause they trace. A responder stands in for the settings dialog to show that
 * confirmed values go into the caller's record and not into the open port.
 */
#include "ComPortFixture.h"

#include "platform/serial/Comm.h"
#include "platform/system/Event.h"
#include "platform/system/Thread.h"
#include "platform/ui/CommConfigDialog.h"

#include <cerrno>
#include <cstring>

#include <termios.h>
#include <unistd.h>

namespace
{

using namespace serlink_test;
using platform::CloseHandle;
using platform::CreateEventA;
using platform::WaitForSingleObject;

// Constructed before main, so it is the process's first port object whatever the order of
// the tests.
CComPort g_firstPort;

// A zero timeout polls the state without blocking.
bool isSignalled(void* event)
{
    return WaitForSingleObject(event, 0) == platform::WAIT_OBJECT_0;
}

// The event of that name, as another part of the process would open it.
bool namesStopEventOf(const std::string& name, CComPort& port)
{
    // Signals the event opened by name, then looks for the signal on the port's own handle. Both
    // handles see it only if the name refers to the same event.
    void* named = CreateEventA(false, name.c_str());
    platform::SetEvent(named);
    const bool same = isSignalled(port.GetThreadExitHandle());
    // Reset before the handle goes, so the port's stop event is not left signalled for the rest of
    // the test.
    platform::ResetEvent(named);
    CloseHandle(named);
    return same;
}

TEST(ComPortObject, FirstObjectIsNumberOneAndNamesItsStopEventSo)
{
    // Holds whatever order the tests run in, because g_firstPort is built before main.
    EXPECT_EQ(g_firstPort.GetCurThreadId(), 1);
    EXPECT_TRUE(namesStopEventOf("EVENT_SERIAL_PORT_STOP1", g_firstPort));
}

TEST(ComPortObject, EachObjectTakesTheNextNumber)
{
    CComPort first;
    CComPort second;
    // Earlier objects, the global among them, have taken the lower numbers.
    EXPECT_GT(first.GetCurThreadId(), 1);
    EXPECT_EQ(second.GetCurThreadId(), first.GetCurThreadId() + 1);
    EXPECT_TRUE(namesStopEventOf("EVENT_SERIAL_PORT_STOP" + std::to_string(second.GetCurThreadId()),
                                 second));
    // Signalling the second object's event leaves the first object's event alone, so each object
    // has its own event.
    EXPECT_FALSE(isSignalled(first.GetThreadExitHandle()));
}

TEST(ComPortObject, NewObjectIsClosedOnComOne)
{
    CComPort port;
    EXPECT_EQ(port.GetComPortNumber(), 1);
    EXPECT_EQ(port.ComPortIsOpen(), 0);
    EXPECT_EQ(port.GetComHandle(), nullptr);
    EXPECT_NE(port.GetThreadExitHandle(), nullptr);
    // Closing a port that was never opened still reports success, and does so again on a second
    // call.
    EXPECT_EQ(port.CloseComPort(), 1);
    EXPECT_EQ(port.CloseComPort(), 1);
    EXPECT_TRUE(isSignalled(port.GetThreadExitHandle())) << "a close signals the stop event";
}

TEST_F(ComPortOnPty, OpenStartsOneReaderThreadAndCloseEndsIt)
{
    ASSERT_EQ(open(), 1);
    EXPECT_EQ(port.ComPortIsOpen(), 1);
    EXPECT_NE(port.GetComHandle(), nullptr);
    EXPECT_EQ(port.GetComPortNumber(), portNumber);
    // The stop event is clear while the port is open; the reader thread would otherwise see a
    // request to stop.
    EXPECT_FALSE(isSignalled(port.GetThreadExitHandle()));
    const std::string id = std::to_string(port.GetCurThreadId());
    ASSERT_TRUE(runUntil([&] { return traces.contains("Thread_CheckRead " + id + " Running.."); }));

    EXPECT_EQ(port.CloseComPort(), 1);
    EXPECT_EQ(port.ComPortIsOpen(), 0);
    EXPECT_EQ(port.GetComHandle(), nullptr);
    // Counted at once, without runUntil, so CloseComPort must wait for the reader's exit trace
    // before it returns.
    EXPECT_EQ(countOf(traces, "Thread_CheckRead " + id + " Stop and Exit.."), 1u);
    // Closing keeps the port number of the record.
    EXPECT_EQ(port.GetComPortNumber(), portNumber);

    // Succeeds only if the port's own descriptor and lock on the line are gone.
    void* again = platform::OpenCommPort("COM43");
    EXPECT_NE(again, nullptr) << "the close released the line";
    CloseHandle(again);
}

TEST_F(ComPortOnPty, OpenedLineRunsAtTheRecordsSettingsRawWithRts)
{
    ASSERT_EQ(open(), 1);
    const termios settings = line.lineSettings();
    // 9600 comes from recordFor; the other fields keep their defaults.
    EXPECT_EQ(cfgetospeed(&settings), B9600);
    // Eight data bits, no parity, one stop bit and no hardware flow control.
    EXPECT_EQ(settings.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), tcflag_t(CS8));
    // Parity checking, carriage-return translation and software flow control are all off, so every
    // byte arrives unchanged.
    EXPECT_EQ(settings.c_iflag & (INPCK | ICRNL | IXON), 0u);
    EXPECT_EQ(settings.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_TRUE(traces.contains("fParity=0"));
}

TEST_F(ComPortOnPty, ReopenEndsTheFormerReaderBeforeTheNextStarts)
{
    testing_support::PtyPair otherLine;
    otherLine.attachAs(44);
    ASSERT_EQ(open(), 1);
    // Reopening the same object on another port keeps its number, so both readers trace the same
    // id.
    ASSERT_EQ(port.OpenComPort(recordFor(window.hwnd(), 44)), 1);
    EXPECT_EQ(port.GetComPortNumber(), 44);

    const std::string id = std::to_string(port.GetCurThreadId());
    const std::string running = "Thread_CheckRead " + id + " Running..";
    // Waits for the second start; the sequence below then proves the first reader ended before it.
    ASSERT_TRUE(runUntil([&] { return countOf(traces, running) == 2; }));
    const std::vector<std::string> expected = {"Thread_CheckRead " + id + " Running..",
                                               "Thread_CheckRead " + id + " Stop and Exit..",
                                               "Thread_CheckRead " + id + " Running.."};
    std::vector<std::string> threadTraces;
    for (const std::string& text : traces.texts())
        if (text.starts_with("Thread_CheckRead"))
            threadTraces.push_back(text);
    EXPECT_EQ(threadTraces, expected);

    void* formerLine = platform::OpenCommPort("COM43");
    EXPECT_NE(formerLine, nullptr);
    CloseHandle(formerLine);
    // Closed here because otherLine, a local, goes before the fixture's destructor would close the
    // port on it.
    port.CloseComPort();
}

struct FailedOpenCase
{
    int portNumber;
    const char* device; // what SERLINK_COM<portNumber> names; null: nothing
    std::string cause;  // told before "OpenComPort() Error!"; empty: nothing is
};

// A read-only attribute of the kernel refuses an open for writing with EACCES even to root,
// as a terminal refuses a user outside its group.
constexpr const char* RefusingDevice = "/sys/devices/system/cpu/online";

class ComPortFailedOpen : public testing::TestWithParam<FailedOpenCase>
{
};

// Builds the trace that a failed system call leaves: call, device, then the strerror text.
std::string causeOf(const std::string& call, const std::string& device, int error)
{
    return call + " " + device + ": " + std::strerror(error);
}

TEST_P(ComPortFailedOpen, TellsItsCauseAndKeepsTheFormerRecord)
{
    const FailedOpenCase& failure = GetParam();
    // Pointer comparison is enough, since the case stores the same constant.
    if (failure.device == RefusingDevice && ::access(failure.device, F_OK) != 0)
        GTEST_SKIP() << failure.device << " is not on this system";
    const std::string variable = "SERLINK_COM" + std::to_string(failure.portNumber);
    // Points the COM number at the case's device; a null device leaves the variable unset.
    if (failure.device != nullptr)
        ::setenv(variable.c_str(), failure.device, 1);
    platform::DebugCapture traces;
    CComPort port;
    // A zero window handle is enough, since a failed open sends no notification.
    EXPECT_EQ(port.OpenComPort(recordFor(0, failure.portNumber)), 0);
    std::vector<std::string> expected{"OpenComPort() Error!"};
    if (!failure.cause.empty())
        expected.insert(expected.begin(), failure.cause);
    EXPECT_EQ(traces.texts(), expected);
    EXPECT_EQ(port.ComPortIsOpen(), 0);
    // A failed open keeps the former record, here the default COM1.
    EXPECT_EQ(port.GetComPortNumber(), 1);
    ::unsetenv(variable.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Ports, ComPortFailedOpen,
    testing::Values(FailedOpenCase{45, "/nonexistent/tty",
                                   causeOf("open", "/nonexistent/tty", ENOENT)},
                    FailedOpenCase{45, RefusingDevice, causeOf("open", RefusingDevice, EACCES)},
                    FailedOpenCase{45, "/dev/null", causeOf("tcgetattr", "/dev/null", ENOTTY)},
                    FailedOpenCase{123456789, "/nonexistent/tty", ""}, // the name does not fit
                    FailedOpenCase{-1, nullptr, ""},                   // no COM number
                    FailedOpenCase{0, nullptr, ""}),                   // no device of its own
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ComPortOnPty, PortInUseIsRefusedAsBusy)
{
    ASSERT_TRUE(openWithReaderRunning());
    // Cleared only after the reader's first trace, so the list below holds only the second
    // object's traces.
    traces.clear();
    CComPort other;
    EXPECT_EQ(other.OpenComPort(recordFor(0, portNumber)), 0);
    // Root passes the terminal's exclusive mode, and meets the lock.
    const std::string cause = ::geteuid() == 0 ? causeOf("flock", line.slavePath(), EWOULDBLOCK) +
                                                     " (the port is open elsewhere)"
                                               : causeOf("open", line.slavePath(), EBUSY);
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{cause, "OpenComPort() Error!"}));
    EXPECT_EQ(other.ComPortIsOpen(), 0);
    BYTE frame[] = {0xE1, 0xF0, 0x07};
    // The refusal does not disturb the owner, whose frame still reaches the master side.
    EXPECT_EQ(port.SendData(frame, sizeof(frame)), 1);
    EXPECT_EQ(line.receive(3), std::string("\xE1\xF0\x07"));
}

TEST_F(ComPortOnPty, FailedOpenOfAnotherPortLeavesTheFormerClosed)
{
    ASSERT_EQ(open(), 1);
    ::setenv("SERLINK_COM45", "/nonexistent/tty", 1);
    EXPECT_EQ(port.OpenComPort(recordFor(window.hwnd(), 45)), 0);
    ::unsetenv("SERLINK_COM45");
    // A failed open of another port leaves the former port closed, not kept open.
    EXPECT_EQ(port.ComPortIsOpen(), 0);
    // The number stays 43, because the failing record was not stored.
    EXPECT_EQ(port.GetComPortNumber(), portNumber);
}

TEST_F(ComPortOnPty, DestructionEndsTheReaderAndReleasesTheLine)
{
    auto owned = std::make_unique<CComPort>();
    ASSERT_EQ(owned->OpenComPort(recordFor(window.hwnd(), portNumber)), 1);
    const std::string id = std::to_string(owned->GetCurThreadId());
    // Destroying the object without CloseComPort must end the reader, whose exit trace is already
    // there when reset returns.
    owned.reset();
    EXPECT_TRUE(traces.contains("Thread_CheckRead " + id + " Stop and Exit.."));
    // The fixture's own port can take the line, so destruction released it.
    EXPECT_EQ(open(), 1);
}

struct ParityCase
{
    // Parity code in the record.
    BYTE parity;
    // Check flag the driver holds before the open.
    std::uint32_t driverCheck;
    // Check flag expected after the open.
    std::uint32_t resultingCheck;
};

class ComPortParity : public ComPortOnFake, public testing::WithParamInterface<ParityCase>
{
};

TEST_P(ComPortParity, CheckIsSwitchedOnOnlyByAParity)
{
    platform::DCB driver;
    driver.fParity = GetParam().driverCheck;
    // Preset to disabled, so the enabled RTS seen after the open must come from OpenComPort.
    driver.fRtsControl = platform::RTS_CONTROL_DISABLE;
    fake.setLineSettings(driver);
    ComPortDCB record = recordFor(window.hwnd(), portNumber);
    record.dwBaudRate = 19200;
    record.byByteSize = 7;
    record.byParity = GetParam().parity;
    record.byStopBits = 2;
    ASSERT_EQ(port.OpenComPort(record), 1);
    const platform::DCB settings = fake.lineSettings();
    EXPECT_EQ(settings.fParity, GetParam().resultingCheck);
    EXPECT_TRUE(traces.contains("fParity=" + std::to_string(GetParam().resultingCheck)));
    EXPECT_EQ(settings.BaudRate, 19200u);
    EXPECT_EQ(settings.ByteSize, 7);
    EXPECT_EQ(settings.Parity, GetParam().parity);
    EXPECT_EQ(settings.StopBits, 2);
    EXPECT_EQ(settings.fRtsControl, platform::RTS_CONTROL_ENABLE);
}

INSTANTIATE_TEST_SUITE_P(Codes, ComPortParity,
                         testing::Values(ParityCase{0, 0, 0}, ParityCase{0, 1, 1},
                                         ParityCase{2, 0, 1}, ParityCase{1, 1, 1}));

TEST_F(ComPortOnFake, OpenPreparesThePortAsTheLibraryNeedsIt)
{
    ASSERT_EQ(open(), 1);
    ASSERT_FALSE(fake.purges().empty());
    // Only the first purge is checked; later purges are not pinned down.
    EXPECT_EQ(fake.purges().front(), 0x0Fu);
    EXPECT_EQ(fake.eventMask(), 0x41u);
    const platform::COMMTIMEOUTS timeouts = fake.timeouts();
    EXPECT_EQ(timeouts.ReadIntervalTimeout, 0xFFFFFFFFu);
    EXPECT_EQ(timeouts.ReadTotalTimeoutMultiplier, 0u);
    EXPECT_EQ(timeouts.ReadTotalTimeoutConstant, 1000u);
    EXPECT_EQ(timeouts.WriteTotalTimeoutMultiplier, 0u);
    EXPECT_EQ(timeouts.WriteTotalTimeoutConstant, 2000u);
    // DTR is raised by the open.
    EXPECT_TRUE(fake.dtr());
}

TEST_F(ComPortOnFake, RefusedLineSettingsCloseThePortWithTheNewRecordKept)
{
    fake.refuseLineSettings(true);
    EXPECT_EQ(open(), 0);
    // Refused settings leave the parity trace and then the error, and the fake reports the port
    // closed.
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"fParity=0", "Config DCB Error!"}));
    EXPECT_EQ(port.ComPortIsOpen(), 0);
    EXPECT_FALSE(fake.isOpen());
    // Unlike a failed open, this failure happens after the new record was stored, so the number is
    // 77.
    EXPECT_EQ(port.GetComPortNumber(), portNumber);
}

TEST_F(ComPortOnFake, FailedEventMaskClosesThePortWithoutATrace)
{
    // Fails the event-mask call on the fake port.
    fake.failEventMask(true);
    EXPECT_EQ(open(), 0);
    EXPECT_TRUE(traces.texts().empty());
    EXPECT_EQ(port.ComPortIsOpen(), 0);
    EXPECT_FALSE(fake.isOpen());
}

TEST_F(ComPortOnFake, FailedThreadStartClosesThePortAndALaterOpenWorks)
{
    // Only the next thread start fails, which lets the reopen below succeed.
    platform::failNextThreadStartForTesting();
    EXPECT_EQ(open(), 0);
    EXPECT_TRUE(traces.contains("Error:Thread_CheckRead!"));
    EXPECT_EQ(port.ComPortIsOpen(), 0);
    EXPECT_FALSE(fake.isOpen());
    const std::string running =
        "Thread_CheckRead " + std::to_string(port.GetCurThreadId()) + " Running..";
    // No reader ran, so the Running trace for this id is absent.
    EXPECT_FALSE(traces.contains(running));

    EXPECT_EQ(open(), 1);
    // The retry uses the same object number, so the same Running text now appears.
    EXPECT_TRUE(runUntil([&] { return traces.contains(running); }));
}

class ComPortSettingsDialog : public ComPortOnFake
{
protected:
    // Clears the responder so it does not outlive this fixture into later tests.
    ~ComPortSettingsDialog() override { platform::setCommConfigResponderForTesting(nullptr); }

    // Installs a responder that records the name and settings shown, overwrites them with fixed
    // values and reports confirm as the user's answer.
    void answer(bool confirm)
    {
        platform::setCommConfigResponderForTesting(
            [this, confirm](const std::string& name, platform::DCB& settings)
            {
                shownName = name;
                shown = settings;
                settings.BaudRate = 57600;
                settings.ByteSize = 7;
                settings.Parity = 1;
                settings.StopBits = 2;
                return confirm;
            });
    }

    // Gives values different from the open port's 9600 and no parity, so the dialog's source can
    // be told apart.
    ComPortDCB recordToEdit()
    {
        ComPortDCB record = recordFor(window.hwnd(), portNumber);
        record.dwBaudRate = 4800;
        record.byParity = 2;
        return record;
    }

    std::string shownName;
    platform::DCB shown;
};

TEST_F(ComPortSettingsDialog, ConfirmedSettingsGoIntoTheRecordNotThePort)
{
    ASSERT_EQ(open(), 1);
    const platform::DCB before = fake.lineSettings();
    ComPortDCB record = recordToEdit();
    answer(true);
    EXPECT_EQ(port.SetComPortConfig(record), 1);
    EXPECT_EQ(shownName, "COM77");
    // The dialog starts from the record's values, not from the open port's line.
    EXPECT_EQ(shown.BaudRate, 4800u);
    EXPECT_EQ(shown.Parity, 2);
    EXPECT_EQ(record.dwBaudRate, 57600u);
    EXPECT_EQ(record.byByteSize, 7);
    EXPECT_EQ(record.byParity, 1);
    // The record takes every value the responder wrote.
    EXPECT_EQ(record.byStopBits, 2);
    EXPECT_EQ(record.nPortNumber, portNumber);
    // The line keeps its rate until the record is applied by a later open.
    EXPECT_EQ(fake.lineSettings().BaudRate, before.BaudRate);
}

TEST_F(ComPortSettingsDialog, CancelledDialogLeavesTheRecord)
{
    ComPortDCB record = recordToEdit();
    answer(false);
    EXPECT_EQ(port.SetComPortConfig(record), 0);
    EXPECT_EQ(record.dwBaudRate, 4800u);
    EXPECT_EQ(record.byParity, 2);
    // 8 is the byte size the record started with; a cancel writes nothing back.
    EXPECT_EQ(record.byByteSize, 8);
}

TEST_F(ComPortSettingsDialog, NumberWhoseNameDoesNotFitShowsNoDialog)
{
    ComPortDCB record = recordToEdit();
    record.nPortNumber = 123456789;
    answer(true);
    EXPECT_EQ(port.SetComPortConfig(record), 0);
    // The responder never ran, so no name was recorded.
    EXPECT_EQ(shownName, "") << "no dialog for the cut name";
    EXPECT_EQ(record.dwBaudRate, 4800u);
    EXPECT_EQ(record.byParity, 2);
}

TEST_F(ComPortSettingsDialog, ClosedPortShowsTheRecordsOwnSettings)
{
    ComPortDCB record = recordToEdit();
    record.byByteSize = 6;
    answer(true);
    EXPECT_EQ(port.SetComPortConfig(record), 1);
    EXPECT_EQ(shown.BaudRate, 4800u);
    EXPECT_EQ(shown.ByteSize, 6);
    EXPECT_EQ(shown.Parity, 2);
    // Stop bits show the record's untouched default, since a closed port has no line settings to
    // supply.
    EXPECT_EQ(shown.StopBits, 0);
}

} // namespace
