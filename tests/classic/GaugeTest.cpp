/*
 * Checks the temperature gauge of the main window by reading back painted pixels. A parameterised
 * test resizes the gauge to a chosen client height, sets a position, and reads the bar's top,
 * bottom and colour at three columns. Further tests check the one-pixel border frame, that erasing
 * leaves the painted bar alone, and that custom draw asks for default drawing. Every test opens
 * the window through the classic fixture, which makes the simulated laser send short reports.
 */
#include "platform/testing/UiTesting.h"
#include "tests/classic/ClassicWindowFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace classic_testing;

namespace
{

// These are compared exactly against GetPixel results, so they must match what the gauge paints.
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Red = RGB(255, 0, 0);

// One painted case: the gauge's client height in pixels, the position set, and the bar height in
// pixels and colour expected.
struct GaugeCase
{
    int clientHeight;
    int position;
    int barHeight;
    COLORREF bar;
};

class TemperatureGauge : public ClassicWindowTest, public ::testing::WithParamInterface<GaugeCase>
{
protected:
    // The gauge moved so that its client area is this high, then painted.
    CColorProgressCtrl& gaugeOfHeight(CVantrelDlg& dlg, int clientHeight)
    {
        CColorProgressCtrl& gauge = edition(dlg).m_progressTemp;
        CRect outer;
        gauge.GetWindowRect(&outer);
        CRect client;
        gauge.GetClientRect(&client);
        POINT topLeft{outer.left, outer.top};
        dlg.ScreenToClient(&topLeft);
        // The height adds the border, taken as outer minus client height, so with a one-pixel
        // frame on each side a client height of 100 asks for a window 102 high. The top-left goes
        // from screen to dialog client coordinates because MoveWindow on a child takes its
        // parent's coordinates.
        gauge.MoveWindow(topLeft.x, topLeft.y, outer.Width(),
                         clientHeight + outer.Height() - client.Height());
        return gauge;
    }
};

TEST_P(TemperatureGauge, BarGrowsFromTheBottomGreenUpTo30AndRedAbove)
{
    const GaugeCase& c = GetParam();
    CVantrelDlg& dlg = openWindow();
    CColorProgressCtrl& gauge = gaugeOfHeight(dlg, c.clientHeight);
    gauge.SetPos(c.position);
    // Forces the pending paint now, so the pixels read below show the new position.
    gauge.UpdateWindow();

    CRect client;
    gauge.GetClientRect(&client);
    ASSERT_EQ(client.Height(), c.clientHeight);
    CClientDC dc(&gauge);
    // First bar row counted from the top, since the bar grows upward from the bottom row.
    const int top = c.clientHeight - c.barHeight;
    for (const int x : {0, client.Width() / 2, client.Width() - 1})
    {
        SCOPED_TRACE(x);
        // The top row has the bar colour only when the bar fills the whole client area, as with
        // positions 100 and 255 at height 201.
        EXPECT_EQ(dc.GetPixel(x, 0), c.barHeight == c.clientHeight ? c.bar : White);
        if (top > 0)
        {
            EXPECT_EQ(dc.GetPixel(x, top - 1), White);
        }
        if (c.barHeight > 0)
        {
            EXPECT_EQ(dc.GetPixel(x, top), c.bar);
            EXPECT_EQ(dc.GetPixel(x, c.clientHeight - 1), c.bar);
        }
        else
        {
            EXPECT_EQ(dc.GetPixel(x, c.clientHeight - 1), White);
        }
    }
}

// The cases expect the bar height to be the position times the client height over 100, cut down:
// 30 of 201 gives 60.3 shown as 60, 31 gives 62, and 50 gives 100. Positions past 100 fill the
// whole height. The colour turns from green to red between 30 and 31.
INSTANTIATE_TEST_SUITE_P(
    Positions, TemperatureGauge,
    ::testing::Values(GaugeCase{201, 0, 0, White}, GaugeCase{201, 30, 60, Green},
                      GaugeCase{201, 31, 62, Red}, GaugeCase{201, 50, 100, Red},
                      GaugeCase{100, 0, 0, White}, GaugeCase{100, 30, 30, Green},
                      GaugeCase{100, 31, 31, Red}, GaugeCase{100, 50, 50, Red},
                      GaugeCase{201, 100, 201, Red}, GaugeCase{201, 255, 201, Red}));

TEST_F(TemperatureGauge, ThinFrameOfItsBorderSurroundsTheClientAreaThatItPaints)
{
    CVantrelDlg& dlg = openWindow();
    CColorProgressCtrl& gauge = edition(dlg).m_progressTemp;
    gauge.SetPos(100);
    gauge.UpdateWindow();

    CRect outer;
    gauge.GetWindowRect(&outer);
    CRect client;
    gauge.GetClientRect(&client);
    // The client area is one pixel smaller than the window on every side.
    EXPECT_EQ(client.Width(), outer.Width() - 2);
    EXPECT_EQ(client.Height(), outer.Height() - 2);
    POINT origin{0, 0};
    gauge.ClientToScreen(&origin);
    EXPECT_EQ(origin.x, outer.left + 1);
    EXPECT_EQ(origin.y, outer.top + 1);

    // The gauge's edges as the main window shows them: the frame all round, the full bar
    // right inside it.
    POINT topLeft{outer.left, outer.top};
    dlg.ScreenToClient(&topLeft);
    const int left = topLeft.x;
    const int top = topLeft.y;
    const int right = left + outer.Width() - 1;
    const int bottom = top + outer.Height() - 1;
    const int middleX = (left + right) / 2;
    const int middleY = (top + bottom) / 2;
    struct Edge
    {
        POINT frame;
        POINT inside;
    };
    // Each edge pairs a frame pixel with the pixel one step inward; the two corners step inward
    // diagonally. Position 100 fills the bar, so every inner pixel is red.
    const Edge edges[] = {
        {{left, middleY}, {left + 1, middleY}}, {{right, middleY}, {right - 1, middleY}},
        {{middleX, top}, {middleX, top + 1}},   {{middleX, bottom}, {middleX, bottom - 1}},
        {{left, top}, {left + 1, top + 1}},     {{right, bottom}, {right - 1, bottom - 1}},
    };
    for (const Edge& edge : edges)
    {
        SCOPED_TRACE(std::to_string(edge.frame.x) + ", " + std::to_string(edge.frame.y));
        EXPECT_EQ(platform::testing::redrawnPixel(&dlg, edge.frame.x, edge.frame.y),
                  GetSysColor(COLOR_WINDOWFRAME));
        EXPECT_EQ(platform::testing::redrawnPixel(&dlg, edge.inside.x, edge.inside.y), Red);
    }
}

TEST_F(TemperatureGauge, EraseLeavesThePaintedBarAlone)
{
    CVantrelDlg& dlg = openWindow();
    CColorProgressCtrl& gauge = gaugeOfHeight(dlg, 100);
    gauge.SetPos(50);
    gauge.UpdateWindow();
    CClientDC dc(&gauge);
    // A nonzero return tells the window the background is handled. The bar must survive: at height
    // 100 and position 50, rows 50 to 99 are red and row 10 stays white.
    EXPECT_NE(gauge.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0), 0);
    EXPECT_EQ(dc.GetPixel(5, 99), Red);
    EXPECT_EQ(dc.GetPixel(5, 10), White);
}

TEST_F(TemperatureGauge, CustomDrawAsksForTheDefaultDrawing)
{
    CVantrelDlg& dlg = openWindow();
    NMHDR header{};
    header.hwndFrom = edition(dlg).m_progressTemp.m_hWnd;
    header.idFrom = IDC_PROGRESS_TEMP;
    header.code = NM_CUSTOMDRAW;
    // Zero here is CDRF_DODEFAULT, so the control draws itself without custom drawing stages.
    EXPECT_EQ(dlg.SendMessage(WM_NOTIFY, IDC_PROGRESS_TEMP, reinterpret_cast<LPARAM>(&header)), 0);
}

} // namespace
