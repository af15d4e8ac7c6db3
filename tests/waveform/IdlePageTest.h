#pragma once

// The waveform settings open and left alone, in either edition: the page draws its chart at
// every paint message of its controls, and the chart's ticks and labels cross some of them;
// what it draws there must not bring on more paint messages, or the open settings repaint
// without end.

#include "tests/waveform/WaveformFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace waveform_testing
{

template <typename WindowTest> class IdleWaveformPage : public WaveformTestOf<WindowTest>
{
protected:
    // A page left alone paints nothing; one that paints without end gets thousands of paint
    // messages in the idle time, even on a loaded machine.
    static constexpr int MostPaintsWhileIdle = 20;
    static constexpr unsigned IdleMs = 2000;

    // The windows that got paint messages, with their counts: "1038 下传波形: 2".
    static std::string listed(const platform::testing::PaintMessageCount& paints)
    {
        std::ostringstream text;
        for (const auto& [hwnd, count] : paints.byWindow())
        {
            CString caption;
            CWnd::FromHandle(hwnd)->GetWindowText(caption);
            text << ::GetDlgCtrlID(hwnd) << ' ' << toUtf8(caption) << ": " << count << '\n';
        }
        return text.str();
    }
};

TYPED_TEST_SUITE_P(IdleWaveformPage);

TYPED_TEST_P(IdleWaveformPage, ItsControlsGetNoStreamOfPaintMessages)
{
    this->openSettings();
    // The focus on a push button: a focused edit's caret blinks, and every blink is a paint
    // message of the edit; with no caret, no control of the page has a paint of its own to
    // make, and every one of them, the edits too, is held to the same bound.
    this->page().GetDlgItem(IDC_BTN_DOWNLOAD)->SetFocus();
    this->settle();
    ASSERT_EQ(CWnd::GetFocus(), this->page().GetDlgItem(IDC_BTN_DOWNLOAD));

    const platform::testing::PaintMessageCount paints(&this->page());
    platform::UiApplication::runUntil([] { return false; }, this->IdleMs);
    EXPECT_LE(paints.total(), this->MostPaintsWhileIdle) << this->listed(paints);
}

REGISTER_TYPED_TEST_SUITE_P(IdleWaveformPage, ItsControlsGetNoStreamOfPaintMessages);

} // namespace waveform_testing
