/*
 * Checks the frame builders and readers of the laser protocol against fixed byte sequences. Host
 * frames are table-driven: each case pairs a builder's output with literal bytes, and each case is
 * also checked for consistency. That means its length must follow from its code byte and its check
 * byte must match. Separate tests probe the checkByte arithmetic and how checkByteMatches treats
 * corrupted or cut frames. Others cover the length lookup for unknown codes, the device-side
 * status and acknowledgement frames, and the alarm-code table.
 */
#include "protocol/Protocol.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// One table row, with the label as the only text gtest prints for it.
struct FrameCase
{
    const char* what;
    // Output of the builder under test, evaluated when the table is initialised.
    Frame built;
    Frame expected;
};

// Found by gtest through argument-dependent lookup, so a failing row is reported by its label
// instead of a dump of both frames.
void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.what;
}

class HostFrames : public testing::TestWithParam<FrameCase>
{
};

TEST_P(HostFrames, MatchTheLaserCommandsByteForByte)
{
    EXPECT_EQ(GetParam().built, GetParam().expected);
}

// Catches a builder and a table row that agree on a frame the length and check-byte rules would
// refuse.
TEST_P(HostFrames, HaveTheLengthOfTheirCommandAndAMatchingCheckByte)
{
    const Frame& frame = GetParam().built;
    // A bare command is three bytes, the shortest frame here; the assertion stops the test before
    // the code byte is read from anything shorter.
    ASSERT_GE(frame.size(), 3u);
    EXPECT_EQ(frame.size(), hostFrameLength(frame[FrameCodeByte]));
    EXPECT_TRUE(checkByteMatches(frame));
}

// Where a frame carries a check byte, it is the complement of the low byte of the sum of the bytes
// after the code byte. For example, enableMaskFrame(0x0F, 0x03) sums to 0x12, giving 0xED. Bare
// commands have no check byte, and the ramp frame puts its waveform byte after the check byte. The
// ramp sends hold as a sign byte, 0x00 or 0xFF, followed by its low 24 bits big-endian: -1 gives
// FF FF FF FF and 2^24 gives four zeros. The other ramp fields keep only their low byte, so 300
// becomes 0x2C.
const FrameCase HostFrameCases[] = {
    {"laser on", commandFrame(CMD_LASER_ON), {0xE1, 0xF0, 0xAA}},
    {"laser off", commandFrame(CMD_LASER_OFF), {0xE1, 0xF0, 0x55}},
    {"status query", commandFrame(CMD_QUERY_STATUS), {0xE1, 0xF0, 0x78}},
    {"clear alarm", commandFrame(CMD_CLEAR_ALARM), {0xE1, 0xF0, 0x87}},
    {"reset counter", commandFrame(CMD_RESET_COUNTER), {0xE1, 0xF0, 0x88}},

    {"main shutter open", outputStateFrame(0x01), {0xE1, 0xF0, 0x01, 0x01, 0xFE}},
    {"shutter 1 open too", outputStateFrame(0x03), {0xE1, 0xF0, 0x01, 0x03, 0xFC}},
    {"red light on too", outputStateFrame(0x13), {0xE1, 0xF0, 0x01, 0x13, 0xEC}},
    {"all outputs closed", outputStateFrame(0x00), {0xE1, 0xF0, 0x01, 0x00, 0xFF}},
    {"continuous light mode", outputStateFrame(0x21), {0xE1, 0xF0, 0x01, 0x21, 0xDE}},

    {"everything enabled", enableMaskFrame(0x0F, 0x03), {0xE1, 0xF0, 0x02, 0x0F, 0x03, 0xED}},
    {"nothing enabled", enableMaskFrame(0x00, 0x00), {0xE1, 0xF0, 0x02, 0x00, 0x00, 0xFF}},
    {"shutter 2 disabled", enableMaskFrame(0x0B, 0x01), {0xE1, 0xF0, 0x02, 0x0B, 0x01, 0xF3}},

    {"continuous power 110 W", cwPowerFrame(0x6E), {0xE1, 0xF0, 0x03, 0x6E, 0x00, 0x00, 0x91}},

    {"pulse 10 Hz 1000 W",
     pulseParamsFrame(10, 1000),
     {0xE1, 0xF0, 0x05, 0x00, 0x0A, 0x03, 0xE8, 0x00, 0x0A}},
    {"pulse 10 Hz 899 W",
     pulseParamsFrame(10, 899),
     {0xE1, 0xF0, 0x05, 0x00, 0x0A, 0x03, 0x83, 0x00, 0x6F}},
    {"pulse high bytes of both fields",
     pulseParamsFrame(0x1234, 0xABCD),
     {0xE1, 0xF0, 0x05, 0x12, 0x34, 0xAB, 0xCD, 0x00, 0x41}},

    {"point 0 at 0 ms 0 %",
     wavePointFrame(5, 0, 0, 0),
     {0xE1, 0xF0, 0x04, 0x05, 0x00, 0x00, 0x00, 0xFA}},
    {"point 1 at 1 ms 100 %",
     wavePointFrame(5, 1, 10, 100),
     {0xE1, 0xF0, 0x04, 0x05, 0x01, 0x0A, 0x64, 0x8B}},
    {"point 2 at 9 ms 100 %",
     wavePointFrame(5, 2, 90, 100),
     {0xE1, 0xF0, 0x04, 0x05, 0x02, 0x5A, 0x64, 0x3A}},
    {"point 3 at 10 ms 0 %",
     wavePointFrame(5, 3, 100, 0),
     {0xE1, 0xF0, 0x04, 0x05, 0x03, 0x64, 0x00, 0x93}},
    {"end after four points", waveEndFrame(5, 4), {0xE1, 0xF0, 0x04, 0x05, 0x04, 0x55, 0xAA, 0xF7}},
    {"end without points", waveEndFrame(5, 0), {0xE1, 0xF0, 0x04, 0x05, 0x00, 0x55, 0xAA, 0xFB}},

    {"ramp of tens for waveform 2",
     rampFrame({.start = 10, .end = 10, .up = 10, .down = 10, .hold = 10, .wave = 2}),
     {0xE1, 0xF0, 0x09, 0x00, 0x00, 0x00, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0xCD, 0x02}},
    {"waveform number outside the check sum",
     rampFrame({.start = 10, .end = 10, .up = 10, .down = 10, .hold = 10, .wave = 7}),
     {0xE1, 0xF0, 0x09, 0x00, 0x00, 0x00, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0xCD, 0x07}},
    {"hold count -1",
     rampFrame({.start = 10, .end = 10, .up = 10, .down = 10, .hold = -1, .wave = 2}),
     {0xE1, 0xF0, 0x09, 0xFF, 0xFF, 0xFF, 0xFF, 0x0A, 0x0A, 0x0A, 0x0A, 0xDB, 0x02}},
    {"hold count 2^24 loses its top byte",
     rampFrame({.start = 10, .end = 10, .up = 10, .down = 10, .hold = 16777216, .wave = 2}),
     {0xE1, 0xF0, 0x09, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x0A, 0x0A, 0x0A, 0xD7, 0x02}},
    {"hold count carries its sign, not its top byte",
     rampFrame({.start = 0, .end = 0, .up = 0, .down = 0, .hold = 0x7F123456, .wave = 0}),
     {0xE1, 0xF0, 0x09, 0x00, 0x12, 0x34, 0x56, 0x00, 0x00, 0x00, 0x00, 0x63, 0x00}},
    {"hold count -2^24",
     rampFrame({.start = 0, .end = 0, .up = 0, .down = 0, .hold = -16777216, .wave = 0}),
     {0xE1, 0xF0, 0x09, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {"hold count in big-endian order",
     rampFrame({.start = 0, .end = 0, .up = 0, .down = 0, .hold = 0x010203, .wave = 0}),
     {0xE1, 0xF0, 0x09, 0x00, 0x01, 0x02, 0x03, 0x00, 0x00, 0x00, 0x00, 0xF9, 0x00}},
    {"fields in wire order hold, start, end, rise, fall",
     rampFrame({.start = 1, .end = 2, .up = 3, .down = 4, .hold = 5, .wave = 6}),
     {0xE1, 0xF0, 0x09, 0x00, 0x00, 0x00, 0x05, 0x01, 0x02, 0x03, 0x04, 0xF0, 0x06}},
    {"start 300 and waveform 40 as low bytes",
     rampFrame({.start = 300, .end = 10, .up = 10, .down = 10, .hold = 10, .wave = 40}),
     {0xE1, 0xF0, 0x09, 0x00, 0x00, 0x00, 0x0A, 0x2C, 0x0A, 0x0A, 0x0A, 0xAB, 0x28}},
};

// Each row runs through both HostFrames tests, with instances numbered by their position in the
// array.
INSTANTIATE_TEST_SUITE_P(Protocol, HostFrames, testing::ValuesIn(HostFrameCases));

// Worked case for the wrapping input: 0xFF + 0xFF + 0x03 = 0x201, whose low byte 0x01 complements
// to 0xFE.
TEST(CheckByte, ComplementsOneByteAndWrapsTheSum)
{
    const std::uint8_t zero[] = {0x00};
    const std::uint8_t one[] = {0x5A};
    const std::uint8_t wrapping[] = {0xFF, 0xFF, 0x03};
    EXPECT_EQ(checkByte(zero), 0xFF);
    EXPECT_EQ(checkByte(one), 0xA5);
    EXPECT_EQ(checkByte(wrapping), 0xFE);
}

TEST(CheckByte, CorruptedOrCutFramesAreRefusedButTheRampWaveformIsNotSummed)
{
    Frame shutter = outputStateFrame(0x01);
    // Changes the payload without touching the check byte, so the sum no longer matches.
    shutter[3] = 0x02;
    EXPECT_FALSE(checkByteMatches(shutter));

    Frame ramp = rampFrame({10, 10, 10, 10, 10, 2});
    // Byte 12 is the ramp's waveform number; it lies outside the sum, so changing it still passes.
    ramp[12] = 0x09;
    EXPECT_TRUE(checkByteMatches(ramp));
    // Byte 11 is the check byte itself (0xCD for this ramp).
    ramp[11] = 0xCC;
    EXPECT_FALSE(checkByteMatches(ramp));

    // A bare command has no check byte and counts as matching.
    EXPECT_TRUE(checkByteMatches(commandFrame(CMD_QUERY_STATUS)));
    // Code 0x09 needs thirteen bytes, so a four-byte cut is refused before any sum is taken.
    EXPECT_FALSE(checkByteMatches(Frame{0xE1, 0xF0, 0x09, 0x00}));
    // An unknown code has length 0 and is refused.
    EXPECT_FALSE(checkByteMatches(Frame{0xE1, 0xF0, 0x77}));
}

// Host and device lengths come from separate lookups, and an unknown code gives 0 instead of a
// guess.
TEST(FrameLengths, FollowTheCommandOrTypeByte)
{
    EXPECT_EQ(deviceFrameLength(RSP_ACK_69), 3u);
    EXPECT_EQ(deviceFrameLength(RSP_ACK_5A), 3u);
    EXPECT_EQ(deviceFrameLength(RSP_STATUS), 13u);
    EXPECT_EQ(deviceFrameLength(RSP_STATUS_SHORT), 11u);
    // Includes gaps between known host codes and the two leading frame bytes, none of which is a
    // code.
    for (const std::uint8_t unknown : {0x00, 0x06, 0x0A, 0x77, 0xE1, 0xF0, 0xFF})
    {
        EXPECT_EQ(hostFrameLength(unknown), 0u) << int(unknown);
    }
    // 0x01 is a host type code but means nothing to the device-side lookup.
    EXPECT_EQ(deviceFrameLength(0x01), 0u);
}

TEST(DeviceFrames, StatusReportPlacesEveryFieldWithALittleEndianWeldCount)
{
    StatusReport report;
    report.temperature = 0x19;
    report.weldCount = 1;
    report.waveNumber = 5;
    // Fields not set stay zero, and the weld count 1 is the first of four bytes, low byte first.
    EXPECT_EQ(statusReportFrame(report), (Frame{0xF0, 0xE1, 0x09, 0x00, 0x00, 0x19, 0x00, 0x01,
                                                0x00, 0x00, 0x00, 0x05, 0x00}));

    // Positional order: status bits, system bits, temperature, alarm, weld count, wave number.
    report = {STS_LASER_ENABLE | STS_COMM,
              SYS_INITIALISED | SYS_ALARM,
              40,
              ALARM_TEMP_HIGH,
              0x12345678,
              31};
    EXPECT_EQ(statusReportFrame(report),
              (Frame{0xF0, 0xE1, 0x09, 0x41, 0x90, 40, 0x01, 0x78, 0x56, 0x34, 0x12, 31, 0x00}));

    report.weldCount = 10000;
    const Frame frame = statusReportFrame(report);
    // 10000 is 0x2710, so the four bytes at StatusWeldCount read 10 27 00 00.
    EXPECT_EQ(Frame(frame.begin() + StatusWeldCount, frame.begin() + StatusWeldCount + 4),
              (Frame{0x10, 0x27, 0x00, 0x00}));
}

TEST(DeviceFrames, ShortStatusReportHasNoWeldCountAndTheWaveNumberInByte9)
{
    const StatusReport report{
        STS_COMM, SYS_INITIALISED | SYS_LASER_ON, 35, ALARM_TEMP_HIGH, 0x12345678, 3};
    // The short report drops the four weld-count bytes, so 0x12345678 appears nowhere, and the
    // wave number moves up to byte 9.
    EXPECT_EQ(shortStatusReportFrame(report),
              (Frame{0xF0, 0xE1, 0x07, 0x01, 0xC0, 35, 0x01, 0x00, 0x00, 3, 0x00}));
    // Ties the builder to the length lookup: 11 bytes against 13 for the full report.
    EXPECT_EQ(shortStatusReportFrame(report).size(), deviceFrameLength(RSP_STATUS_SHORT));
}

TEST(DeviceFrames, AcknowledgementIsF0E169)
{
    EXPECT_EQ(acknowledgementFrame(), (Frame{0xF0, 0xE1, 0x69}));
}

TEST(AlarmCodes, ListedCodesCarryTheReceiversTexts)
{
    const struct
    {
        std::uint8_t code;
        const wchar_t* text;
    } cases[] = {
        {1, L"激光器温度过高"}, {3, L"检测到高反材料"}, {24, L"激光器温度过低"},
        {28, L"指示灯异常"},    {31, L"平均功率过高"},  {32, L"命令缓冲区满"},
    };
    // ASSERT_NE ends the test on a missing code before entry is dereferenced.
    for (const auto& c : cases)
    {
        const AlarmCodeEntry* entry = findAlarmCode(c.code);
        ASSERT_NE(entry, nullptr) << int(c.code);
        EXPECT_EQ(std::wstring(entry->text), c.text) << int(c.code);
    }
    // The name field spells the enumerator as written in source.
    EXPECT_STREQ(findAlarmCode(ALARM_CMD_BUFFER_FULL)->name, "ALARM_CMD_BUFFER_FULL");
}

TEST(AlarmCodes, OtherValuesAreNoListedAlarm)
{
    // Covers zero, gaps between listed codes and the top of the byte range.
    for (const std::uint8_t code : {0, 2, 4, 25, 27, 33, 255})
    {
        EXPECT_EQ(findAlarmCode(code), nullptr) << int(code);
    }
}

} // namespace
