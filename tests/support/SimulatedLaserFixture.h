#pragma once

// The main window of either edition on the offscreen platform with its serial line on a
// pseudo-terminal whose far end is the simulated laser, cfg.ini and the log in a temporary
// folder. The last read lives as long as the process, so each test starts it afresh.

#include "controller/CVantrelDlg.h"
#include "controller/StatusReceiver.h"
#include "platform/ui/UiApplication.h"
#include "tests/support/MainWindowFixture.h"
#include "tools/LaserSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace laser_testing
{

using namespace std::chrono_literals;
using main_window_testing::MainWindowTest;

constexpr int PortNumber = 4;
// Long enough for a loaded machine under a sanitizer; only waits for what is due.
constexpr unsigned ArrivalMs = 10000;

inline void clearLastRead()
{
    std::fill(std::begin(g_recvBuffer), std::end(g_recvBuffer), BYTE{0});
    g_recvLength = 0;
}

inline HBITMAP lampOf(CVantrelDlg& dlg, int id)
{
    return static_cast<CStatic*>(dlg.GetDlgItem(id))->GetBitmap();
}

// Puts bytes into the receive buffer as one read would and lets the window recognise them.
inline void feedRead(CVantrelDlg& dlg, const Frame& bytes)
{
    std::copy(bytes.begin(), bytes.end(), g_recvBuffer);
    g_recvLength = static_cast<int>(bytes.size());
    dlg.ProcessReceivedReply();
}

class SimulatedLaserTest : public MainWindowTest
{
protected:
    SimulatedLaserTest()
    {
        EXPECT_TRUE(m_laser.start()) << m_laser.error();
        const std::string setting = m_laser.portSetting(PortNumber);
        const std::size_t equals = setting.find('=');
        m_portVariable = setting.substr(0, equals);
        ::setenv(m_portVariable.c_str(), setting.substr(equals + 1).c_str(), 1);
        clearLastRead();
    }

    ~SimulatedLaserTest() override { ::unsetenv(m_portVariable.c_str()); }

    // The window on COM4 with the main shutter allowed, and what else cfg.ini should hold.
    template <typename Dialog = CVantrelDlg> Dialog& openWindow(const std::string& moreConfig = "")
    {
        writeConfig("[COMPORT]\r\nPort=4\r\n[SYSTEM]\r\nMAIN=1\r\n" + moreConfig);
        Dialog& dlg = createWindow<Dialog>();
        EXPECT_TRUE(dlg.m_ComPort.ComPortIsOpen());
        return dlg;
    }

    // The window with the laser silent and the poll stopped, for tests that put reads into the
    // buffer themselves.
    template <typename Dialog = CVantrelDlg>
    Dialog& openQuietWindow(const std::string& moreConfig = "")
    {
        m_laser.setSilent(true);
        Dialog& dlg = openWindow<Dialog>(moreConfig);
        dlg.KillTimer(POLL_TIMER_ID);
        return dlg;
    }

    // The frames the laser received from record index `from` on.
    std::vector<Frame> framesFrom(std::size_t from) const
    {
        std::vector<Frame> frames;
        const auto record = m_laser.receivedFrames();
        for (std::size_t i = from; i < record.size(); ++i)
            frames.push_back(record[i].bytes);
        return frames;
    }

    static bool runUntil(const std::function<bool()>& done, unsigned timeoutMs = ArrivalMs)
    {
        return platform::UiApplication::runUntil(done, timeoutMs);
    }

    LaserSimulator m_laser;
    std::string m_portVariable;
};

} // namespace laser_testing
