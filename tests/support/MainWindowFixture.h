#pragma once

// The main window on the offscreen platform with its files in a temporary folder: cfg.ini as
// the test writes it, the log read back line by line, message boxes answered and recorded,
// the process's exit and the notification area under the test's control.

#include "controller/CVantrelDlg.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/UiTesting.h"
#include "platform/ui/Afx.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace main_window_testing
{

// 2018-07-14 09:05:03 UTC; the test program runs in UTC.
constexpr std::int64_t StartTime = 1531559103;
constexpr const char* LogFile = "log/2018/7/18-07-14.txt";
constexpr const char* LinePrefix = "2018-07-14 09:05:03: ";

class MainWindowTest : public ::testing::Test
{
protected:
    MainWindowTest()
    {
        platform::setProgramFolderForTesting(m_folder.path());
        platform::setCurrentTimeForTesting(StartTime);
        platform::setExitProcessHandlerForTesting([this](UINT code)
                                                  { m_exitCodes.push_back(code); });
        platform::setNotificationAreaForTesting(true);
        platform::setPopupMenuResponderForTesting([](const platform::PopupMenuRecord&)
                                                  { return UINT{0}; });
    }

    ~MainWindowTest() override
    {
        if (m_dlg && m_dlg->m_hWnd != 0)
            m_dlg->DestroyWindow();
        m_dlg.reset();
        platform::setPopupMenuResponderForTesting({});
        platform::setNotificationAreaForTesting(std::nullopt);
        platform::setExitProcessHandlerForTesting({});
        platform::setCurrentTimeForTesting(std::nullopt);
        platform::setProgramFolderForTesting(std::nullopt);
    }

    void writeConfig(const std::string& text)
    {
        testing_support::writeBytes(m_folder / "cfg.ini", text);
    }

    // The window made as the program makes it, run modeless so that the test goes on.
    template <typename Dialog = CVantrelDlg> Dialog& createWindow()
    {
        auto dialog = std::make_unique<Dialog>();
        Dialog& created = *dialog;
        m_dlg = std::move(dialog);
        EXPECT_TRUE(m_dlg->Create(CVantrelDlg::IDD));
        return created;
    }

    std::string logText() const { return testing_support::readBytes(m_folder / LogFile); }

    // The texts of the log's lines, each checked for its time stamp and its CR LF.
    std::vector<std::string> logLines() const
    {
        std::vector<std::string> texts;
        std::istringstream in(logText());
        for (std::string line; std::getline(in, line);)
        {
            EXPECT_TRUE(line.ends_with('\r')) << line;
            EXPECT_TRUE(line.starts_with(LinePrefix)) << line;
            if (line.ends_with('\r'))
                line.pop_back();
            texts.push_back(line.substr(std::min(line.size(), std::string(LinePrefix).size())));
        }
        return texts;
    }

    CWnd* item(int id) const { return m_dlg->GetDlgItem(id); }

    testing_support::TempFolder m_folder;
    // Chinese log lines need a character set that has them.
    testing_support::ScopedLocale m_locale{"C.UTF-8"};
    platform::ScriptedMessageBoxes m_boxes;
    std::vector<UINT> m_exitCodes;
    std::unique_ptr<CVantrelDlg> m_dlg;
};

} // namespace main_window_testing
