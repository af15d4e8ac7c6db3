#pragma once

#include "platform/ui/Afx.h"
#include "waveform/WavePoint.h"

// The waveform page's chart: black time and power axes and the red curve of the points,
// drawn straight onto the page in pixels around a fixed origin.

// Where the axes cross, in the page's client pixels.
constexpr POINT ChartOrigin{295, 495};
constexpr COLORREF ChartAxisColor = RGB(0, 0, 0);
constexpr COLORREF ChartCurveColor = RGB(255, 0, 0);

// The time axis is labelled every `step` ms, 40 pixels apart, so `scale` is pixels per ms.
struct ChartScale
{
    int step;
    double scale;
};

// The scale for the longest time of the waveform, in whole milliseconds.
ChartScale chartScale(int maxTimeMs);

// Where a point lies, in pixels from the origin: right for time, up for power.
CPoint chartPoint(const WavePoint& point, double scale);

// The context as the chart draws with it: the pen, the origin and red text.
void prepareChartContext(CDC& dc, CPen& pen);

// The time axis with its six ticks and labels, then the power axis with its eight.
void drawAxes(CDC& dc, int step);

// The curve from the current position through the points, down to the time axis before
// each empty point and after the last.
void drawCurve(CDC& dc, const WavePoint (&points)[WavePointCount], double scale);
