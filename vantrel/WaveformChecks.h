#pragma once

// What the waveform download checks and computes before it sends anything: the two time
// rules, the power of the interior points, the expected energy, the number of points to send,
// the energy correction and the values that go into the frames. Pure functions of the texts
// and numbers that the page holds: the download reads the page, calls them and sends.

#include "config/WaveformTerms.h"
#include "platform/system/CString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// The thirty point edits of the page as they read, point 1 first.
struct PointTexts
{
    std::array<CString, WavePointCount> time;
    std::array<CString, WavePointCount> power;
};

// The times of the page's point table, point 1 first.
using PointTimes = std::array<double, WavePointCount>;

// The leading integer of a text as wcstol reads it; 0 without one.
long leadingInteger(const CString& text);

// Every non-zero time is greater than the one before it; a zero time may stand anywhere.
bool CheckTimeOrderStrict(const PointTexts& points);
// 0 when no non-zero time is smaller than the one before it (equal neighbours pass), else 1.
int CheckTimeOrder(const PointTimes& times);
// Every interior point of the rising run of whole milliseconds reaches 150 W of the peak.
bool CheckPointPower(const PointTexts& points, int peakPower);
// The area under the power curve in W·ms, over the intervals whose time rises.
double CalcEnergy(const PointTexts& points, double peakPower);
// How many entries of the point table the download sends (0 to 15). Point 1 counts exactly
// when point 2 does, so a curve that starts at (0 ms, 0 %) still sends its first point.
int CountPoints(const PointTexts& points);

// The expected energy refused from this many W·ms on.
inline constexpr double EnergyLimit = 150000.0;
// Whether the energy lies below the limit; an energy that is no number (powers of 1e999 and
// -1e999 beside each other) never does.
bool energyBelowLimit(double energy);
// What the energy edit shows: E × 16 / 15000 with "%lf".
CString energyText(double energy);

// [SYSTEM] NUM as a percentage, held in single precision: NUM 90 gives 0.899999976.
float correctionFactor(int num);
// watts × factor in double precision, truncated toward zero; large factors do not overflow.
double scaledPower(int watts, float factor);

// A value of a 16-bit frame field, or nullopt when it does not fit.
std::optional<std::uint16_t> wordField(double value);

// T and G of a point frame.
struct PointBytes
{
    std::uint8_t time;  // ms × 10, truncated toward zero
    std::uint8_t power; // %, truncated toward zero
};

// The bytes of a point, or nullopt when a value does not fit its byte or the power lies
// outside 0 to 100 %: a point's power is a share of the peak, which the laser must not
// exceed.
std::optional<PointBytes> pointFrameBytes(double timeMs, double powerPct);

// The average power of a continuous download: 250 from 250 W on, 25 up to 25 W.
struct AveragePower
{
    int watts;
    bool clamped; // the edit is rewritten with watts
};

AveragePower clampAveragePower(int watts);

// The power byte of CMD_CW_POWER: the scaled average held to 0..255.
std::uint8_t cwPowerByte(double scaledPower);
