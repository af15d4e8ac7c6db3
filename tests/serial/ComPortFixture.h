#pragma once

// Fixtures of the serial library's tests: a port object with a recording window, on a
// pseudo-terminal whose master plays the laser's end of the line, or on a fake port for the
// conditions that a terminal cannot produce.

#include "platform/system/Debug.h"
#include "platform/testing/FakeSerialPort.h"
#include "platform/ui/UiApplication.h"
#include "serial/CComPort.h"
#include "tests/support/PtyPair.h"
#include "tests/support/RecordingWindow.h"
#include "tests/support/TimeOf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace serlink_test
{

inline std::size_t countOf(const platform::DebugCapture& traces, std::string_view text)
{
    const std::vector<std::string> texts = traces.texts();
    return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), text));
}

inline ComPortDCB recordFor(HWND hwnd, int portNumber)
{
    ComPortDCB record;
    record.hNotifyWnd = hwnd;
    record.nPortNumber = portNumber;
    record.dwBaudRate = 9600;
    return record;
}

inline bool runUntil(const std::function<bool()>& done, unsigned timeoutMs = 5000)
{
    return platform::UiApplication::runUntil(done, timeoutMs);
}

using testing_support::timeOf;

// Members are destroyed port first, so the reader thread has ended before its window goes.
class ComPortTest : public testing::Test
{
protected:
    explicit ComPortTest(int portNumber) : portNumber(portNumber) {}

    int open() { return port.OpenComPort(recordFor(window.hwnd(), portNumber)); }

    // Opens, then waits for the reader thread's first trace, so later traces stand alone.
    bool openWithReaderRunning()
    {
        const std::string running =
            "Thread_CheckRead " + std::to_string(port.GetCurThreadId()) + " Running..";
        return open() == 1 && runUntil([&] { return traces.contains(running); });
    }

    std::size_t notifications(unsigned int what) const
    {
        return window.count(WM_COMPORT_NOTIFY, what);
    }

    const int portNumber;
    testing_support::RecordingWindow window;
    platform::DebugCapture traces;
    CComPort port;
};

class ComPortOnPty : public ComPortTest
{
protected:
    ComPortOnPty() : ComPortTest(43) { line.attachAs(portNumber); }
    ~ComPortOnPty() override { port.CloseComPort(); }

    testing_support::PtyPair line;
};

class ComPortOnFake : public ComPortTest
{
protected:
    ComPortOnFake() : ComPortTest(77) {}
    ~ComPortOnFake() override { port.CloseComPort(); }

    platform::FakeSerialPort fake{"COM77"};
};

} // namespace serlink_test
