#pragma once

// The main window on the offscreen platform with its serial line on a pseudo-terminal whose
// far end is the simulated laser, cfg.ini and the log in a temporary folder. The receiver's
// state (last read, debounce counters) lives as long as the process, so each test starts it
// afresh.

#include "controller/CVantrelDlg.h"
#include "controller/StatusReceiver.h"
#include "controller/VantrelStatusReceiver.h"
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

// The receiver's state as the program starts.
inline void resetReceiverState()
{
    std::fill(std::begin(g_recvBuffer), std::end(g_recvBuffer), BYTE{0});
    g_recvLength = 0;
    for (int* count : {&g_alarmCount, &g_faultCount, &g_enableInhibitCount, &g_shutterInhibitCount,
                       &g_warnCount})
        *count = 0;
}

// Every lamp and text that a reply can change, and the poll flag.
struct ShownState
{
    std::vector<HBITMAP> lamps;
    std::vector<CString> texts;
    int pollEnabled;
    bool operator==(const ShownState&) const = default;
};

inline constexpr int LampIds[] = {
    IDC_LAMP_INIT,           IDC_LAMP_LASER_STATE,     IDC_LAMP_MAIN_SHUTTER_INHIBIT,
    IDC_LAMP_ENABLE_INHIBIT, IDC_LAMP_OPERATION_FAULT, IDC_LAMP_ALARM,
    IDC_LAMP_COMM,           IDC_LAMP_MAIN_SHUTTER,    IDC_LAMP_SHUTTER1,
    IDC_LAMP_SHUTTER2,       IDC_LAMP_SHUTTER3,        IDC_LAMP_LASER_ENABLE,
    IDC_LAMP_EMISSION};
inline constexpr int TextIds[] = {IDC_STATIC_WAVE_NO,    IDC_STATIC_LIGHT_MODE,
                                  IDC_STATIC_WELD_COUNT, IDC_STATIC_TEMPERATURE,
                                  IDC_STATIC_ALARM_TEXT, IDC_BTN_POWER};

inline HBITMAP lampOf(CVantrelDlg& dlg, int id)
{
    return static_cast<CStatic*>(dlg.GetDlgItem(id))->GetBitmap();
}

inline ShownState shownState(CVantrelDlg& dlg)
{
    ShownState state{{}, {}, dlg.m_bPollEnabled};
    for (const int id : LampIds)
        state.lamps.push_back(lampOf(dlg, id));
    for (const int id : TextIds)
        state.texts.push_back(dlg.GetDlgItemText(id));
    return state;
}

// Puts bytes into the receive buffer as one read would and lets the window recognise them.
inline void feedRead(CVantrelDlg& dlg, const Frame& bytes)
{
    std::copy(bytes.begin(), bytes.end(), g_recvBuffer);
    g_recvLength = static_cast<int>(bytes.size());
    dlg.ProcessReceivedReply();
}

class LaserLineTest : public MainWindowTest
{
protected:
    LaserLineTest()
    {
        EXPECT_TRUE(m_laser.start()) << m_laser.error();
        const std::string setting = m_laser.portSetting(PortNumber);
        const std::size_t equals = setting.find('=');
        m_portVariable = setting.substr(0, equals);
        ::setenv(m_portVariable.c_str(), setting.substr(equals + 1).c_str(), 1);
        resetReceiverState();
    }

    ~LaserLineTest() override { ::unsetenv(m_portVariable.c_str()); }

    // The window on COM4 with the main shutter allowed, and what else cfg.ini should hold.
    template <typename Dialog = CVantrelDlg> Dialog& openWindow(const std::string& moreConfig = "")
    {
        writeConfig("[COMPORT]\r\nPort=4\r\n[SYSTEM]\r\nMAIN=1\r\n" + moreConfig);
        Dialog& dlg = createWindow<Dialog>();
        EXPECT_TRUE(dlg.m_ComPort.ComPortIsOpen());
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
