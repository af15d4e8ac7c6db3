#include "tests/waveform/WaveformFixture.h"

#include <gtest/gtest.h>

namespace
{

using waveform_testing::WaveformTest;

class PageLookTest : public WaveformTest
{
protected:
    // The colour of an edit beside its right edge, where no text reaches.
    COLORREF fieldColour(int id)
    {
        CWnd* edit = page().GetDlgItem(id);
        CRect client;
        edit->GetClientRect(&client);
        return platform::testing::redrawnPixel(edit, client.Width() - 3, client.Height() / 2);
    }
};

// The fields that show results take no typing and show the dialog's face, so that the operator
// tells them from the fields to fill at a glance.
TEST_F(PageLookTest, ResultFieldsHaveTheDialogsFaceAndInputFieldsAreWhite)
{
    openSettings();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF white = GetSysColor(COLOR_WINDOW);
    ASSERT_NE(face, white);
    EXPECT_EQ(fieldColour(IDC_EDIT_ENERGY), face);
    EXPECT_EQ(fieldColour(IDC_EDIT_ENERGY_MAX), face);
    EXPECT_EQ(fieldColour(powerEditId(1)), white);
    EXPECT_EQ(fieldColour(timeEditId(1)), white);
}

} // namespace
