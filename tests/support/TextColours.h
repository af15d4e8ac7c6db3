#pragma once

// How a window's control-colour handling draws its static texts: each text's colour and
// background mode, and the dialog's brush for every one of them.

#include "platform/testing/UiTesting.h"
#include "platform/ui/Afx.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace testing_support
{

struct TextColour
{
    int id;
    COLORREF colour;
    int backgroundMode;
};

inline void expectTextColours(CWnd& dlg, std::initializer_list<TextColour> texts)
{
    for (const TextColour& text : texts)
    {
        SCOPED_TRACE(text.id);
        CWnd* item = dlg.GetDlgItem(text.id);
        ASSERT_NE(item, nullptr);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        const LRESULT brush = dlg.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(&dc),
                                              static_cast<LPARAM>(item->m_hWnd));
        EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), GetSysColorBrush(COLOR_BTNFACE));
        EXPECT_EQ(dc.GetTextColor(), text.colour);
        EXPECT_EQ(dc.GetBkMode(), text.backgroundMode);
        EXPECT_EQ(platform::testing::staticTextColor(item), text.colour);
    }
}

} // namespace testing_support
