/*
 * Tests the waveform rules on point pages: time order, judged strictly on the texts and leniently
 * on read numbers, the 150 W floor for interior points, the expected energy and its limit, the
 * count of points to send, the single-precision correction factor, and the range checks on frame
 * fields and continuous power. Small builders fill a page from short lists and leave later points
 * empty. Most rules run as parameterized tables whose instances are named by index.
 */
#include "vantrel/WaveformChecks.h"
#include "waveform/PointText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

namespace
{

// Point texts from (time, power) pairs, point 1 first; the rest stay empty.
PointTexts pointsOf(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> pairs)
{
    // Indexes from 0, so the first pair fills point 1; callers keep the list within the page's
    // point count.
    PointTexts points;
    std::size_t i = 0;
    for (const auto& [time, power] : pairs)
    {
        points.time[i] = time;
        points.power[i] = power;
        ++i;
    }
    return points;
}

// Points 1 to count at 1, 2 ... ms and 1 %.
PointTexts risingPoints(std::size_t count)
{
    PointTexts points;
    for (std::size_t i = 0; i < count; ++i)
    {
        points.time[i].Format(L"%zu", i + 1);
        points.power[i] = L"1";
    }
    return points;
}

// Times only, every power 0.
PointTexts timesOf(std::initializer_list<const wchar_t*> times)
{
    PointTexts points;
    std::size_t i = 0;
    for (const wchar_t* time : times)
    {
        points.time[i] = time;
        points.power[i++] = L"0";
    }
    return points;
}

PointTimes tableOf(std::initializer_list<double> times)
{
    // Value-initialised, so entries past the list stay 0.0, which the lenient rule skips, as the
    // {4, 0, 0, 1} case below shows.
    PointTimes table{};
    std::size_t i = 0;
    for (const double time : times)
        table[i++] = time;
    return table;
}

// The pulse waveform of the laser's manual: a flat 100 % from 1 to 9 ms.
const PointTexts FlatTop = pointsOf({{L"0", L"0"}, {L"1", L"100"}, {L"9", L"100"}, {L"10", L"0"}});

struct TimeOrderCase
{
    const char* what;
    PointTexts points;
    bool strict; // CheckTimeOrderStrict
    int lenient; // CheckTimeOrder on the same times
};

class TimeRules : public testing::TestWithParam<TimeOrderCase>
{
};

TEST_P(TimeRules, RefuseTimesThatDoNotRise)
{
    const TimeOrderCase& c = GetParam();
    EXPECT_EQ(CheckTimeOrderStrict(c.points), c.strict);
    // The lenient rule takes numbers, so each text goes through readDecimal first; both rules then
    // see the same times, and equal neighbours split them: strict refuses 2, 2 while lenient
    // returns 0.
    PointTimes table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = readDecimal(c.points.time[i]);
    EXPECT_EQ(CheckTimeOrder(table), c.lenient);
}

// A zero time is skipped by both rules, so 0, 2, 0, 3 and 5, 0, 3 pass although 0 < 2 and 3 < 5;
// the fifteen-point row shows the last point is compared too.
const TimeOrderCase TimeOrderCases[] = {
    {"equal non-zero neighbours", timesOf({L"0", L"2", L"2", L"3"}), false, 0},
    {"a zero between rising times", timesOf({L"0", L"2", L"0", L"3"}), true, 0},
    {"rising in tenths", timesOf({L"0", L"1.4", L"1.5", L"25"}), true, 0},
    {"equal tenths", timesOf({L"0", L"1.5", L"1.5"}), false, 0},
    {"falling", timesOf({L"0", L"5", L"3"}), false, 1},
    {"a zero after a fall back", timesOf({L"5", L"0", L"3"}), true, 0},
    {"all empty", PointTexts{}, true, 0},
    {"the fifteenth point falls",
     timesOf({L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10", L"11", L"12", L"13",
              L"14", L"13.9"}),
     false, 1},
    {"texts read by their leading number", timesOf({L"1abc", L"2.", L"", L".5"}), true, 0},
};

// gtest instance names allow only letters, digits and underscores, so the index names each row
// instead of its `what` text.
INSTANTIATE_TEST_SUITE_P(WaveformChecks, TimeRules, testing::ValuesIn(TimeOrderCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(TimeRules, LenientRuleLetsEqualNeighboursPassOnThePointTable)
{
    EXPECT_EQ(CheckTimeOrder(tableOf({0, 2, 2, 3})), 0);
    EXPECT_EQ(CheckTimeOrder(tableOf({0, 2, 1.9})), 1);
    // 4, 0, 0, 1 passes because the zeros are skipped and 1 is never compared with 4.
    EXPECT_EQ(CheckTimeOrder(tableOf({4, 0, 0, 1})), 0);
}

struct PointPowerCase
{
    const char* what;
    PointTexts points;
    int peak;
    bool passes;
};

class InteriorPointPower : public testing::TestWithParam<PointPowerCase>
{
};

TEST_P(InteriorPointPower, MustReach150W)
{
    EXPECT_EQ(CheckPointPower(GetParam().points, GetParam().peak), GetParam().passes)
        << GetParam().what;
}

// Worked: 50 % of 300 W is 150 W and passes; 49 % is 147 W and fails, and 49.9 % fails too, so the
// percent is truncated first; end points at 10 % (30 W) go unchecked; 1 % of 150 W is 1.5 W yet
// the sub-millisecond row passes; FlatTop at a 149 W peak reaches only 149 W.
const PointPowerCase PointPowerCases[] = {
    {"flat top at 1000 W", FlatTop, 1000, true},
    {"exactly 150 W", pointsOf({{L"0", L"0"}, {L"1", L"50"}, {L"2", L"50"}, {L"3", L"0"}}), 300,
     true},
    {"49 % of 300 W", pointsOf({{L"0", L"0"}, {L"1", L"49"}, {L"2", L"100"}, {L"3", L"0"}}), 300,
     false},
    {"49.9 % counts as 49 %",
     pointsOf({{L"0", L"0"}, {L"1", L"100"}, {L"2", L"49.9"}, {L"3", L"0"}}), 300, false},
    {"first and last point may lie low", pointsOf({{L"1", L"10"}, {L"2", L"50"}, {L"3", L"10"}}),
     300, true},
    {"one rise tests nothing", pointsOf({{L"0", L"0"}, {L"1", L"1"}}), 150, true},
    {"rises within one millisecond do not count",
     pointsOf({{L"0.2", L"0"}, {L"0.5", L"1"}, {L"0.8", L"1"}}), 150, true},
    {"the peak decides", FlatTop, 149, false},
};

INSTANTIATE_TEST_SUITE_P(WaveformChecks, InteriorPointPower, testing::ValuesIn(PointPowerCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(ExpectedEnergy, IsTheAreaUnderTheRisingPartOfTheCurve)
{
    // FlatTop at 1000 W: 0 to 1 ms averages 50 % for 500 W·ms, 1 to 9 ms gives 8000 and 9 to 10 ms
    // another 500, so 9000 in all.
    EXPECT_DOUBLE_EQ(CalcEnergy(FlatTop, 1000), 9000.0);
    EXPECT_EQ(energyText(CalcEnergy(FlatTop, 1000)), L"9.600000");
    // The peak is read as a decimal number here.
    EXPECT_DOUBLE_EQ(CalcEnergy(FlatTop, 1000.5), 9004.5);
    // Sides of different lengths, 2 ms up and 1 ms down: each interval counts its mean power,
    // not the power at either of its ends.
    const PointTexts unevenSides =
        pointsOf({{L"0", L"0"}, {L"2", L"100"}, {L"10", L"100"}, {L"11", L"0"}});
    // 2 ms at a mean of 500 W is 1000, 8 ms at 1000 W is 8000 and 1 ms at 500 W is 500, giving
    // 9500.
    EXPECT_DOUBLE_EQ(CalcEnergy(unevenSides, 1000), 9500.0);
    EXPECT_EQ(energyText(CalcEnergy(unevenSides, 1000)), L"10.133333");
    // A fall back to an earlier time adds nothing, and neither does a zero time.
    // 10 ms to 2 ms adds nothing, 2 ms to 3 ms at 100 % adds 1000 W·ms.
    const PointTexts withFall = pointsOf({{L"0", L"0"},
                                          {L"1", L"100"},
                                          {L"9", L"100"},
                                          {L"10", L"0"},
                                          {L"2", L"100"},
                                          {L"3", L"100"}});
    EXPECT_DOUBLE_EQ(CalcEnergy(withFall, 1000), 10000.0);
    EXPECT_DOUBLE_EQ(CalcEnergy(PointTexts{}, 1000), 0.0);
}

TEST(ExpectedEnergy, IsRefusedFromTheLimitOnAndWhenItIsNoNumber)
{
    EXPECT_TRUE(energyBelowLimit(149999.99));
    EXPECT_FALSE(energyBelowLimit(150000.0));
    EXPECT_FALSE(energyBelowLimit(std::numeric_limits<double>::infinity()));
    // 1e999 lies beyond the double range, so the two powers read as opposite infinities and their
    // interval mean is NaN, which must not count as below the limit.
    const PointTexts infinities = pointsOf({{L"0", L"1e999"}, {L"1", L"-1e999"}});
    EXPECT_TRUE(std::isnan(CalcEnergy(infinities, 1000)));
    EXPECT_FALSE(energyBelowLimit(CalcEnergy(infinities, 1000)));
}

struct CountCase
{
    const char* what;
    PointTexts points;
    int count;
};

class PointsToSend : public testing::TestWithParam<CountCase>
{
};

TEST_P(PointsToSend, CountFromPointTwoOn)
{
    EXPECT_EQ(CountPoints(GetParam().points), GetParam().count) << GetParam().what;
}

// Expected counts are one more than the points from point 2 on that hold a non-zero time or power,
// or 0 when none do: FlatTop has 3 and gives 4, the gap row has points 2 and 4 and gives 3; point
// 2 at 0.5 ms and 0.5 % counts as zero.
const CountCase CountCases[] = {
    {"only point 1", pointsOf({{L"5", L"100"}}), 0},
    {"point 1 at the origin", FlatTop, 4},
    {"half a millisecond at half a percent", pointsOf({{L"0", L"0"}, {L"0.5", L"0.5"}}), 0},
    {"a point with power alone", pointsOf({{L"0", L"0"}, {L"0", L"20"}}), 2},
    {"a gap counts the later point",
     pointsOf({{L"1", L"10"}, {L"2", L"10"}, {L"0", L"0"}, {L"4", L"10"}}), 3},
    {"all fifteen", risingPoints(15), 15},
    {"empty page", PointTexts{}, 0},
};

INSTANTIATE_TEST_SUITE_P(WaveformChecks, PointsToSend, testing::ValuesIn(CountCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(CorrectionFactor, IsHeldInSinglePrecisionAndTruncatesTheScaledPower)
{
    EXPECT_EQ(static_cast<double>(correctionFactor(90)), 0.89999997615814208984375);
    // The factor is percent / 100 held as a float, just below 0.9, so 1000 × it is 899.99997,
    // truncated to 899, not rounded to 900.
    EXPECT_EQ(scaledPower(1000, correctionFactor(90)), 899.0);
    EXPECT_EQ(scaledPower(250, correctionFactor(90)), 224.0);
    EXPECT_EQ(static_cast<double>(correctionFactor(110)), 1.10000002384185791015625);
    EXPECT_EQ(scaledPower(1000, correctionFactor(110)), 1100.0);
    EXPECT_EQ(scaledPower(1000, correctionFactor(100)), 1000.0);
    EXPECT_EQ(scaledPower(250, correctionFactor(120)), 300.0);
    EXPECT_EQ(scaledPower(1000, correctionFactor(0)), 0.0);
    // A factor far beyond the dialog's range does not overflow.
    EXPECT_EQ(scaledPower(1500, correctionFactor(2147483647)), 32212254000.0);
}

TEST(FrameFields, SixteenBitFieldsTakeWholeValuesUpTo65535)
{
    EXPECT_EQ(wordField(0.0), std::uint16_t{0});
    EXPECT_EQ(wordField(65535.0), std::uint16_t{65535});
    EXPECT_EQ(wordField(65536.0), std::nullopt);
    EXPECT_EQ(wordField(-1.0), std::nullopt);
    EXPECT_EQ(wordField(std::nan("")), std::nullopt);
}

// Every time the page's filter lets through, 0.0 to 25.0 ms in tenths, is sent as exactly ten
// times its text.
TEST(FrameFields, PointTimeIsTenTimesTheTypedTenths)
{
    for (int tenths = 0; tenths <= 250; ++tenths)
    {
        CString text;
        // Tenths 137 format as "13.7"; tenths are inexact in binary, so ten times the read value
        // need not be whole, and every tenth must still give its exact count.
        text.Format(L"%d.%d", tenths / 10, tenths % 10);
        const auto bytes = pointFrameBytes(readDecimal(text), 100);
        ASSERT_TRUE(bytes) << toUtf8(text);
        EXPECT_EQ(bytes->time, tenths) << toUtf8(text);
    }
}

TEST(FrameFields, PointPowerIsTruncatedAndRefusedOutsideTheWholePeak)
{
    EXPECT_EQ(pointFrameBytes(1, 100)->power, 100);
    // -0.5 and 100.5 are refused below although their truncations, 0 and 100, are allowed, so the
    // range is checked before truncating.
    EXPECT_EQ(pointFrameBytes(1, 50.5)->power, 50);
    EXPECT_EQ(pointFrameBytes(0, 0)->power, 0);
    for (const double refused : {-20.0, -0.5, 100.5, 150.0, 255.9, 256.0, 1e3, std::nan("")})
        EXPECT_EQ(pointFrameBytes(1, refused), std::nullopt) << refused;
    EXPECT_EQ(pointFrameBytes(25.6, 0), std::nullopt);
    EXPECT_EQ(pointFrameBytes(-0.1, 0), std::nullopt);
}

TEST(ContinuousPower, AverageIsClampedTo25To250)
{
    struct Case
    {
        int typed;
        int used;
        bool rewritten;
    };
    // Both bounds count as rewritten: 250 and 25 come back unchanged yet flagged, while 249 and 26
    // are not.
    for (const Case c :
         {Case{300, 250, true}, Case{250, 250, true}, Case{249, 249, false}, Case{100, 100, false},
          Case{26, 26, false}, Case{25, 25, true}, Case{10, 25, true}, Case{-5, 25, true}})
    {
        const AveragePower average = clampAveragePower(c.typed);
        EXPECT_EQ(average.watts, c.used) << c.typed;
        EXPECT_EQ(average.clamped, c.rewritten) << c.typed;
    }
}

TEST(ContinuousPower, ScaledByteIsHeldTo255)
{
    EXPECT_EQ(cwPowerByte(scaledPower(100, correctionFactor(110))), 110);
    // 1.02 in float lies just below 1.02, so 250 × it is 254.99999, truncated to 254; 1.03 gives
    // 257.5 and is held to 255.
    EXPECT_EQ(cwPowerByte(scaledPower(250, correctionFactor(102))), 254);
    EXPECT_EQ(cwPowerByte(scaledPower(250, correctionFactor(103))), 255);
    EXPECT_EQ(cwPowerByte(scaledPower(250, correctionFactor(120))), 255);
    EXPECT_EQ(cwPowerByte(scaledPower(250, correctionFactor(0))), 0);
    EXPECT_EQ(cwPowerByte(scaledPower(250, correctionFactor(-50))), 0);
}

} // namespace
