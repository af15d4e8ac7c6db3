#pragma once

// The main window on the offscreen platform with its cfg.ini in a temporary folder and the
// simulated laser on a pseudo-terminal as its port; the system-parameter dialog is opened as
// the operator opens it, from the toolbar, and the test acts inside its modal loop.

#include "controller/CVantrelApp.h"
#include "controller/CVantrelDlg.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ModalProbe.h"
#include "tests/support/Watchdog.h"
#include "tools/LaserSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sys_param_testing
{

constexpr int PortNumber = 7;
constexpr int SysParamButton = 0; // the toolbar's first button
// Long enough for the laser to have read a frame written just before.
constexpr unsigned LineSettleMs = 50;

// The buttons of the main window that the shutter enables switch, in the order main, 1, 2, 3.
constexpr int ShutterButtons[] = {IDC_BTN_MAIN_SHUTTER, IDC_BTN_SHUTTER1, IDC_BTN_SHUTTER2,
                                  IDC_BTN_SHUTTER3};

inline std::size_t countOf(std::uint8_t command,
                           const std::vector<LaserSimulator::ReceivedFrame>& frames)
{
    return static_cast<std::size_t>(std::count_if(
        frames.begin(), frames.end(),
        [command](const auto& frame) { return frame.bytes[FrameCodeByte] == command; }));
}

class SysParamTest : public main_window_testing::MainWindowTest
{
protected:
    SysParamTest()
    {
        if (!m_laser.start())
            throw std::runtime_error(m_laser.error());
        m_portVariable = "SERLINK_COM" + std::to_string(PortNumber);
        ::setenv(m_portVariable.c_str(), m_laser.devicePath().c_str(), 1);
    }

    // The main window and its port go before the laser, so that the port never sees the line
    // hang up.
    ~SysParamTest() override
    {
        if (m_dlg && m_dlg->m_hWnd != 0)
            m_dlg->DestroyWindow();
        m_dlg.reset();
        ::unsetenv(m_portVariable.c_str());
    }

    // The main window with this [SYSTEM] section (nullptr: none) and its port on the laser.
    CVantrelDlg& openMainWindow(const char* systemSection)
    {
        std::string config = "[COMPORT]\r\nPort=" + std::to_string(PortNumber) + "\r\n";
        if (systemSection != nullptr)
            config += std::string("[SYSTEM]\r\n") + systemSection;
        writeConfig(config);
        CVantrelDlg& main = createWindow();
        // The application's main window owns the dialog, as when the program runs it.
        m_app.m_pMainWnd = &main;
        EXPECT_TRUE(main.m_ComPort.ComPortIsOpen());
        return main;
    }

    // Opens the dialog from the toolbar and runs whileOpen inside its modal loop once it is
    // shown; afterwards the dialog is ended unless whileOpen has ended it. Returns when the
    // dialog is closed.
    void runDialog(const std::function<void(CSysParamDlg&)>& whileOpen, bool endAfter = true)
    {
        CSysParamDlg& dlg = m_dlg->m_dlgSysParam;
        main_window_testing::ModalProbe probe(
            [&]
            {
                if (!readyForInput(dlg))
                    return false;
                whileOpen(dlg);
                if (endAfter)
                    dlg.EndDialog(IDCANCEL);
                return true;
            });
        EXPECT_TRUE(platform::testing::clickToolBarButton(&m_dlg->m_wndToolBar, SysParamButton));
        probe.disarm();
        EXPECT_TRUE(probe.done()) << "the dialog did not open";
        EXPECT_EQ(dlg.m_hWnd, 0) << "the dialog is still open";
    }

    // Shown, with the keyboard's focus inside it.
    static bool readyForInput(CSysParamDlg& dlg)
    {
        if (dlg.m_hWnd == 0 || !dlg.IsWindowVisible())
            return false;
        const CWnd* focus = CWnd::GetFocus();
        return focus != nullptr && focus->GetTopLevelParent() == &dlg;
    }

    // Waits, dispatching nothing (no poll goes out meanwhile), until the laser has received
    // `count` frames with this command.
    bool awaitFrames(std::uint8_t command, std::size_t count)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (countOf(command, m_laser.receivedFrames()) < count)
        {
            if (std::chrono::steady_clock::now() >= deadline)
            {
                ADD_FAILURE() << "frame " << int{command} << " did not arrive";
                return false;
            }
            platform::sleepMs(2);
        }
        return true;
    }

    // The frames with this command that the laser has received so far. After a pause for
    // whatever is still on its way, a marker frame that nothing else sends follows
    // everything sent before it, so once it has arrived, so has every frame before it.
    std::vector<Frame> framesReceived(std::uint8_t command)
    {
        platform::sleepMs(LineSettleMs);
        m_dlg->SendFrame(commandFrame(CMD_RESET_COUNTER));
        ++m_markers;
        if (!awaitFrames(CMD_RESET_COUNTER, static_cast<std::size_t>(m_markers)))
            return {};
        std::vector<Frame> frames;
        int markers = 0;
        for (const LaserSimulator::ReceivedFrame& frame : m_laser.receivedFrames())
        {
            if (frame.bytes[FrameCodeByte] == CMD_RESET_COUNTER)
                ++markers;
            else if (frame.bytes[FrameCodeByte] == command && markers < m_markers)
                frames.push_back(frame.bytes);
        }
        return frames;
    }

    // A key of section SYSTEM as cfg.ini holds it now ("" when missing).
    CString systemKey(const wchar_t* key)
    {
        CString value;
        CReadWriteOperate().ReadString(L"SYSTEM", key, value);
        return value;
    }

    std::string configBytes() const { return testing_support::readBytes(m_folder / "cfg.ini"); }

    std::vector<bool> shutterButtonsEnabled() const
    {
        std::vector<bool> enabled;
        for (const int button : ShutterButtons)
            enabled.push_back(item(button)->IsWindowEnabled() != FALSE);
        return enabled;
    }

    testing_support::Watchdog m_watchdog{std::chrono::seconds(60)};
    CVantrelApp m_app;
    LaserSimulator m_laser;
    std::string m_portVariable;
    int m_markers = 0;
};

} // namespace sys_param_testing
