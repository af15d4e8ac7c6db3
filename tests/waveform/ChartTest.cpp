#include "tests/waveform/WaveformFixture.h"
#include "waveform/WaveformChart.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using waveform_testing::WaveformTest;

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Black = RGB(0, 0, 0);

TEST(ChartScale, StepAndScaleFollowTheLongestTimeInWholeNumbers)
{
    const struct
    {
        int firstTime;
        int lastTime;
        int step;
        double scale;
    } rows[] = {{0, 4, 1, 40.0},   {5, 9, 2, 20.0},  {10, 14, 3, 13.0},
                {15, 19, 4, 10.0}, {20, 24, 5, 8.0}, {25, 25, 6, 6.0}};
    for (const auto& row : rows)
        for (int time = row.firstTime; time <= row.lastTime; ++time)
        {
            EXPECT_EQ(chartScale(time).step, row.step) << time;
            EXPECT_EQ(chartScale(time).scale, row.scale) << time;
        }
}

TEST(ChartScale, PointsAreTruncatedTowardZeroAndFarPowersStayWhole)
{
    EXPECT_EQ(chartPoint({25.0, 100.0}, 6.0), CPoint(150, -160));
    EXPECT_EQ(chartPoint({0.3, 50.5}, 13.0), CPoint(3, -80));
    EXPECT_EQ(chartPoint({1.0, -20.0}, 40.0), CPoint(40, 32));
    const CPoint far = chartPoint({0.0, -1e300}, 40.0);
    EXPECT_GT(far.y, 100000);
}

class ChartTest : public WaveformTest
{
protected:
    // What the page's surface holds at a point of the chart (origin at the axes' crossing).
    COLORREF chartPixel(int x, int y)
    {
        CClientDC dc(&page());
        return dc.GetPixel(ChartOrigin.x + x, ChartOrigin.y + y);
    }

    // Lines are drawn to whole pixels; the test allows one pixel either way.
    bool colourNear(int x, int y, COLORREF colour)
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (chartPixel(x + dx, y + dy) == colour)
                    return true;
        return false;
    }

    bool colourInBox(int left, int top, int right, int bottom, COLORREF colour)
    {
        for (int x = left; x <= right; ++x)
            for (int y = top; y <= bottom; ++y)
                if (chartPixel(x, y) == colour)
                    return true;
        return false;
    }

    // The red pixels of a box of the chart whose top left corner is (left, top), as offsets
    // from that corner.
    std::vector<CPoint> redPixelsInBox(int left, int top, CSize size)
    {
        std::vector<CPoint> red;
        for (int x = 0; x < size.cx; ++x)
            for (int y = 0; y < size.cy; ++y)
                if (chartPixel(left + x, top + y) == Red)
                    red.emplace_back(x, y);
        return red;
    }

    // The red pixels of the text as a fresh drawing context of the page writes it in red, in a
    // box of that size from the text's top left corner.
    std::vector<CPoint> redPixelsOfText(const CString& text, CSize size)
    {
        CClientDC pageDc(&page());
        CDC memory;
        memory.CreateCompatibleDC(&pageDc);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&pageDc, size.cx, size.cy);
        CBitmap* kept = memory.SelectObject(&bitmap);
        memory.FillSolidRect(0, 0, size.cx, size.cy, RGB(255, 255, 255));
        memory.SetTextColor(Red);
        memory.TextOut(0, 0, text);
        std::vector<CPoint> red;
        for (int x = 0; x < size.cx; ++x)
            for (int y = 0; y < size.cy; ++y)
                if (memory.GetPixel(x, y) == Red)
                    red.emplace_back(x, y);
        memory.SelectObject(kept);
        return red;
    }

    // A box that holds any time label whole.
    CSize labelBox()
    {
        CClientDC dc(&page());
        return dc.GetTextExtent(L"888");
    }

    // A click on a read-only field: a mouse message for a control of the page.
    void touchPage()
    {
        ASSERT_TRUE(platform::testing::click(page().GetDlgItem(IDC_EDIT_ENERGY_MAX)));
    }

    // Points 1 to 4 of waveform 0, the rest empty.
    static std::string waveform(const char* points)
    {
        return std::string("[BOXING0]\r\nMC=1\r\n") + points;
    }
};

TEST_F(ChartTest, AxesStandAtOpeningAndComeBackWithTheControlsPaintsAfterThePagesOwnPaint)
{
    openSettings(waveform("TIME1=0\r\nGL1=0\r\nTIME2=25\r\nGL2=100\r\n"));
    const auto expectAxes = [this]
    {
        // Time axis and its ticks, 40 pixels apart, 10 high.
        for (const int x : {1, 39, 100, 199})
            EXPECT_EQ(chartPixel(x, 0), Black) << x;
        for (const int x : {40, 80, 120, 160, 200})
            EXPECT_EQ(chartPixel(x, -9), Black) << x;
        // Power axis from 100 % down to -75 %, ticks 5 pixels to the right.
        for (const int y : {-140, -100, -60, -20, 20, 60, 100})
            EXPECT_EQ(chartPixel(0, y), Black) << y;
        for (const int y : {-120, -80, -40})
            EXPECT_EQ(chartPixel(4, y), Black) << y;
        EXPECT_NE(chartPixel(100, 100), Black);
        EXPECT_NE(chartPixel(210, 0), Black) << "the time axis ends at 200";
    };
    {
        SCOPED_TRACE("opened, no input");
        expectAxes();
    }
    page().Invalidate(TRUE);
    page().UpdateWindow();
    EXPECT_NE(chartPixel(100, 0), Black) << "the page's own paint erases the axes";
    settle();
    {
        SCOPED_TRACE("after the page's paint");
        expectAxes();
    }
}

TEST_F(ChartTest, ALongestTimeOf25DrawsItsPointAt150LeftOfTheLabel24)
{
    openSettings(waveform("TIME1=0\r\nGL1=0\r\nTIME2=25\r\nGL2=100\r\n"));
    settle();
    page().DrawWaveform();
    touchPage();
    // From the origin up to (150, -160), down to the axis and back along it.
    EXPECT_TRUE(colourNear(75, -80, Red));
    EXPECT_TRUE(colourNear(150, -80, Red));
    EXPECT_TRUE(colourNear(150, -159, Red));
    EXPECT_FALSE(colourNear(160, -80, Red));
    EXPECT_FALSE(colourNear(100, -80, Red));
    // Labels 6, 12, 18, 24, 30 below the time axis at x - 5, and 100 ... -75 at the left.
    for (const int x : {40, 80, 120, 160, 200})
        EXPECT_TRUE(colourInBox(x - 5, 2, x + 12, 18, Red)) << x;
    EXPECT_FALSE(colourInBox(-5, 2, 10, 18, Red)) << "the origin has no time label";
    for (const int y : {-160, -120, -80, -40, 0, 40, 80, 120})
        EXPECT_TRUE(colourInBox(-20, y - 8, -6, y + 6, Red)) << y;
}

// The time labels are the multiples of the step that the longest time gives, each written at
// x - 5 below its tick.
TEST_F(ChartTest, TimeLabelsCountInStepsOfTheLongestTime)
{
    openSettings();
    const struct
    {
        const wchar_t* longestTime;
        std::vector<const wchar_t*> labels;
    } cases[] = {{L"0", {L"1", L"2", L"3", L"4", L"5"}},
                 {L"25", {L"6", L"12", L"18", L"24", L"30"}},
                 {L"12", {L"3", L"6", L"9", L"12", L"15"}}};
    const CSize box = labelBox();
    ASSERT_GT(box.cx, 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(toUtf8(c.longestTime));
        page().SetDlgItemText(IDC_EDIT_TIME2, c.longestTime);
        page().Invalidate(TRUE);
        settle();
        touchPage();
        for (std::size_t i = 0; i < c.labels.size(); ++i)
        {
            const int x = 40 * static_cast<int>(i + 1);
            EXPECT_EQ(redPixelsInBox(x - 5, 2, box), redPixelsOfText(c.labels[i], box))
                << "label at " << x;
        }
    }
}

// With all fifteen points set, the curve ends with a line from point 15 down to the time axis.
TEST_F(ChartTest, TheCurveClosesDownFromPointFifteen)
{
    openSettings();
    for (int k = 1; k <= WavePointCount; ++k)
    {
        page().SetDlgItemText(timeEditId(k), std::to_wstring(k).c_str());
        page().SetDlgItemText(powerEditId(k), L"100");
    }
    page().Invalidate(TRUE);
    settle();
    // Step 4 for a longest time of 15 ms, so 10 pixels per ms: point 15 at (150, -160).
    EXPECT_TRUE(colourNear(145, -160, Red));
    for (const int y : {-120, -80, -40, -3})
        EXPECT_TRUE(colourNear(150, y, Red)) << y;
    EXPECT_FALSE(colourNear(140, -80, Red));
}

TEST_F(ChartTest, PointsThatFallBackToZeroAreDrawnDownToTheAxisAndBack)
{
    openSettings(waveform("TIME1=0\r\nGL1=0\r\nTIME2=1\r\nGL2=100\r\nTIME3=9\r\nGL3=100\r\n"
                          "TIME4=10\r\nGL4=0\r\nTIME5=0\r\nGL5=-20\r\n"));
    settle();
    page().Invalidate(TRUE);
    settle();
    // Scale 13: (13, -160), (117, -160), (130, 0); point 5 has power -20 at time 0, so the
    // curve goes back to the power axis 32 pixels below the time axis (where the axes drawn
    // at the controls' paints cover its end).
    EXPECT_TRUE(colourNear(60, -160, Red));
    EXPECT_TRUE(colourNear(123, -80, Red));
    EXPECT_TRUE(colourNear(4, 31, Red));
    EXPECT_TRUE(colourNear(65, 16, Red));
    EXPECT_FALSE(colourNear(60, -100, Red));
}

TEST_F(ChartTest, TabDrawsTheNewCurveOverTheOldAndEnterClearsTheOld)
{
    CDlgBoxing& settings = openSettings(waveform("TIME1=0\r\nGL1=0\r\nTIME2=10\r\nGL2=100\r\n"));
    settle();
    page().DrawWaveform();
    // Scale 13: the old curve rises to (130, -160), the new one to (130, -80).
    EXPECT_TRUE(colourNear(65, -80, Red));
    page().SetDlgItemText(IDC_EDIT_POWER2, L"50");
    EXPECT_FALSE(colourNear(65, -40, Red)) << "a change alone draws nothing";
    page().GetDlgItem(IDC_EDIT_TIME2)->SetFocus();
    ASSERT_TRUE(platform::testing::pressKey(VK_TAB));
    EXPECT_TRUE(colourNear(65, -40, Red));
    EXPECT_TRUE(colourNear(65, -80, Red));

    ASSERT_TRUE(platform::testing::pressKey(VK_RETURN));
    settle();
    EXPECT_TRUE(colourNear(65, -40, Red));
    EXPECT_FALSE(colourNear(65, -80, Red));
    EXPECT_TRUE(settings.IsWindowVisible()) << "Enter does not end the dialog";
}

TEST_F(ChartTest, EnterOnTheFocusedButtonRepaintsWithoutPressingIt)
{
    CDlgBoxing& settings = openSettings();
    page().GetDlgItem(IDC_BTN_DOWNLOAD)->SetFocus();
    const CString before = page().GetDlgItemText(IDC_BTN_DOWNLOAD);
    ASSERT_TRUE(platform::testing::pressKey(VK_RETURN));
    settle();
    EXPECT_EQ(page().GetDlgItemText(IDC_BTN_DOWNLOAD), before);
    EXPECT_NE(settings.m_hWnd, 0);
}

TEST_F(ChartTest, PowersFarOutsideThePageDrawWithoutHarm)
{
    openSettings(waveform("TIME1=1\r\nGL1=-99999999999\r\nTIME2=2\r\nGL2=1e300\r\n"));
    settle();
    page().DrawWaveform();
    EXPECT_EQ(text(IDC_EDIT_POWER2), L"1e300");
    EXPECT_TRUE(colourNear(0, 50, Red)) << "the line to a power far below the page";
}

} // namespace
