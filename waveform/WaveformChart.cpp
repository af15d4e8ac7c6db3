/*
 * Works out the chart's scale and pixel positions and draws its axes and curve in logical pixels
 * around ChartOrigin, with the pen that prepareChartContext selected. drawAxes and drawCurve draw
 * with LineTo from the current position, and chartPoint turns a point into pixels with the scale
 * from chartScale.
 */
#include "waveform/WaveformChart.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr int TimeTicks = 6;
constexpr int TickSpacing = 40;
constexpr int TimeTickHeight = 10;
constexpr int PowerTicks = 8;
constexpr int PowerTickWidth = 5;
constexpr int FullPowerY = -160;
constexpr double PixelsPerPercent = -1.6;
// Far outside the page, yet a whole number of pixels for any power that a text can hold.
constexpr double FarthestPixel = 1e6;

int toPixel(double value)
{
    // The clamp keeps the cast within an int: a power of 1e300 maps to -1e6 rather than
    // overflowing.
    return static_cast<int>(std::clamp(value, -FarthestPixel, FarthestPixel));
}

CString number(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

} // namespace

ChartScale chartScale(int maxTimeMs)
{
    // The division is in whole numbers: a longest time of 25 ms gives step 6 and scale 6.0, one of
    // 0 gives step 1 and scale 40.0.
    const int step = maxTimeMs / 5 + 1;
    return {step, static_cast<double>(TickSpacing / step)};
}

CPoint chartPoint(const WavePoint& point, double scale)
{
    // Power grows upward as negative y: 100% lands at -160, the top power tick.
    return CPoint(toPixel(point.time_ms * scale), toPixel(point.power_pct * PixelsPerPercent));
}

void prepareChartContext(CDC& dc, CPen& pen)
{
    dc.SelectObject(&pen);
    dc.SetViewportOrg(ChartOrigin);
    dc.SetTextColor(ChartCurveColor);
}

void drawAxes(CDC& dc, int step)
{
    for (int i = 0; i < TimeTicks; ++i)
    {
        const int x = TickSpacing * i;
        dc.LineTo(x, 0);
        dc.LineTo(x, -TimeTickHeight);
        dc.MoveTo(x, 0);
        if (i >= 1)
            dc.TextOut(x - 5, 2, number(i * step));
    }
    dc.MoveTo(0, 0);
    for (int j = 0; j < PowerTicks; ++j)
    {
        const int y = FullPowerY + TickSpacing * j;
        dc.LineTo(0, y);
        dc.LineTo(PowerTickWidth, y);
        dc.MoveTo(0, y);
        // Eight ticks 40 pixels apart from y -160 to 120 carry the labels 100 down to -75,
        // matching 1.6 pixels per percent.
        dc.TextOut(-20, y - 8, number(100 - 25 * j));
    }
}

void drawCurve(CDC& dc, const WavePoint (&points)[WavePointCount], double scale)
{
    dc.LineTo(chartPoint(points[0], scale));
    for (int k = 1; k < WavePointCount; ++k)
    {
        // A point whose time and power are both at most 0 makes the line drop to the axis under
        // the previous point before it goes on; a point at 0 ms and 0% then sits at the origin.
        if (points[k].time_ms <= 0 && points[k].power_pct <= 0)
            dc.LineTo(chartPoint(points[k - 1], scale).x, 0);
        dc.LineTo(chartPoint(points[k], scale));
    }
    // The curve always ends on the time axis under the fifteenth point.
    dc.LineTo(chartPoint(points[WavePointCount - 1], scale).x, 0);
}
