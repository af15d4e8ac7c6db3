/*
 * Turns the page's point texts into numbers and checks them, computes the expected energy, and
 * prepares the values that go into the frames. Each check reads the texts again through
 * readDecimal or its truncation. The range helpers return nullopt for a value out of range instead
 * of cutting it.
 */
#include "vantrel/WaveformChecks.h"

#include "waveform/PointText.h"

#include <cmath>
#include <cwchar>

namespace
{

constexpr std::size_t N = WavePointCount;

// Interior points of the rising run must reach this many watts.
constexpr double MinPointPowerW = 150.0;

// The array's element type is whatever read returns, so one template serves both the decimal and
// the whole-number columns.
template <typename Read> auto readColumn(const std::array<CString, N>& texts, Read read)
{
    std::array<decltype(read(texts[0])), N> values{};
    for (std::size_t i = 0; i < N; ++i)
        values[i] = read(texts[i]);
    return values;
}

std::array<double, N> decimals(const std::array<CString, N>& texts)
{
    return readColumn(texts, readDecimal);
}

std::array<double, N> integerParts(const std::array<CString, N>& texts)
{
    return readColumn(texts, [](const CString& text) { return std::trunc(readDecimal(text)); });
}

// A point counts as set when its time or its power has a positive leading integer: "0.5" reads 0,
// so a point of 0.5 ms at 0.5 % is not set.
bool pointIsSet(const PointTexts& points, std::size_t i)
{
    return leadingInteger(points.time[i]) > 0 || leadingInteger(points.power[i]) > 0;
}

// A value truncated toward zero, when it lies in 0..max.
std::optional<long> fieldValue(double value, long max)
{
    const double whole = std::trunc(value);
    // The negated range test also rejects NaN, which fails both comparisons.
    if (!(whole >= 0.0 && whole <= static_cast<double>(max)))
        return std::nullopt;
    return static_cast<long>(whole);
}

} // namespace

long leadingInteger(const CString& text)
{
    return std::wcstol(text.c_str(), nullptr, 10);
}

bool CheckTimeOrderStrict(const PointTexts& points)
{
    const auto t = decimals(points.time);
    for (std::size_t i = 0; i + 1 < N; ++i)
    {
        // Example: times 0, 5, 5 fail here at the pair 5, 5, while CheckTimeOrder passes them.
        if (t[i] >= t[i + 1] && t[i + 1] != 0.0)
            return false;
    }
    return true;
}

int CheckTimeOrder(const PointTimes& times)
{
    for (std::size_t k = 1; k < N; ++k)
    {
        if (times[k] < times[k - 1] && times[k] != 0.0)
            return 1;
    }
    return 0;
}

bool CheckPointPower(const PointTexts& points, int peakPower)
{
    const auto T = integerParts(points.time);
    const auto P = integerParts(points.power);
    // n is the number of neighbouring pairs whose whole milliseconds rise, wherever those pairs
    // stand. Example: peak 1000 W with point 2 at 10 % gives 100 W, below 150, so false.
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < N; ++i)
    {
        if (T[i] < T[i + 1])
            ++n;
    }
    // Points 2 to n, numbered from 1 as on the page.
    for (std::size_t j = 2; j <= n; ++j)
    {
        if (static_cast<double>(peakPower) * P[j - 1] / 100.0 < MinPointPowerW)
            return false;
    }
    return true;
}

double CalcEnergy(const PointTexts& points, double peakPower)
{
    const auto t = decimals(points.time);
    const auto p = decimals(points.power);
    double energy = 0.0;
    for (std::size_t k = 0; k + 1 < N; ++k)
    {
        // Each rising interval adds a trapezoid: 0 to 10 ms at 0 and 100 % with peak 1000 W gives
        // 50 × 10 × 1000 / 100 = 5000 W·ms, which the edit shows as 5.333333.
        if (t[k] < t[k + 1])
            energy = energy + ((p[k] + p[k + 1]) * 0.5 * (t[k + 1] - t[k])) * peakPower / 100.0;
    }
    return energy;
}

int CountPoints(const PointTexts& points)
{
    // The loop from index 1 counts point 2 once more, so points 2 and 3 set give 3.
    int count = pointIsSet(points, 1) ? 1 : 0;
    for (std::size_t i = 1; i < N; ++i)
    {
        if (pointIsSet(points, i))
            ++count;
    }
    return count;
}

bool energyBelowLimit(double energy)
{
    return energy < EnergyLimit;
}

CString energyText(double energy)
{
    CString text;
    text.Format(L"%lf", energy * 16 / 15000);
    return text;
}

float correctionFactor(int num)
{
    return static_cast<float>(num / 100.0);
}

double scaledPower(int watts, float factor)
{
    // Example: 1000 W with NUM 90 gives 899.999976, truncated to 899.
    return std::trunc(static_cast<double>(watts) * static_cast<double>(factor));
}

std::optional<std::uint16_t> wordField(double value)
{
    const auto word = fieldValue(value, 0xFFFF);
    if (!word)
        return std::nullopt;
    return static_cast<std::uint16_t>(*word);
}

std::optional<PointBytes> pointFrameBytes(double timeMs, double powerPct)
{
    // Time goes out in tenths of a millisecond: 25.59 ms gives 255, while 25.6 ms no longer fits.
    const auto time = fieldValue(timeMs * 10, 0xFF);
    const auto power = fieldValue(powerPct, 0xFF);
    if (!time || !power || !(powerPct >= 0.0 && powerPct <= MaxPointPowerPct))
        return std::nullopt;
    return PointBytes{static_cast<std::uint8_t>(*time), static_cast<std::uint8_t>(*power)};
}

AveragePower clampAveragePower(int watts)
{
    // Exactly 250 and exactly 25 also count as clamped, so the edit is rewritten with the same
    // number.
    if (watts >= 250)
        return {250, true};
    if (watts <= 25)
        return {25, true};
    return {watts, false};
}

std::uint8_t cwPowerByte(double scaledPower)
{
    if (!(scaledPower > 0.0))
        return 0;
    return static_cast<std::uint8_t>(std::fmin(std::trunc(scaledPower), 255.0));
}
