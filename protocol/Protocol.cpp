/*
 * Builds and checks the fixed-length frames of the laser's serial protocol. Each frame starts with
 * a two-byte header, then the code byte at FrameCodeByte. The length tables give each code its one
 * total length. Host frames with a payload end in a check byte: 0xFF minus the wrapping sum of the
 * payload only, so the header and command are never summed. checkByteMatches uses the same tables
 * and check to test received host frames. Device frames are built without any check byte.
 */
#include "protocol/Protocol.h"

#include <algorithm>
#include <initializer_list>

// findAlarmCode searches this table linearly, so entries need no order; a code missing from it
// reads as no listed alarm.
const std::array<AlarmCodeEntry, 15> ALARM_CODES{{
    {ALARM_TEMP_HIGH, "ALARM_TEMP_HIGH", L"激光器温度过高"},
    {ALARM_HIGH_REFLECTION, "ALARM_HIGH_REFLECTION", L"检测到高反材料"},
    {ALARM_PULSE_TOO_LONG, "ALARM_PULSE_TOO_LONG", L"激光器脉宽过长"},
    {ALARM_PULSE_TOO_SHORT, "ALARM_PULSE_TOO_SHORT", L"激光器脉宽过短"},
    {ALARM_POWER_NOT_ON, "ALARM_POWER_NOT_ON", L"激光器电源未开"},
    {ALARM_PULSE_ENERGY_HIGH, "ALARM_PULSE_ENERGY_HIGH", L"脉冲能量过高"},
    {ALARM_POWER_SUPPLY_FAULT, "ALARM_POWER_SUPPLY_FAULT", L"激光器电源故障"},
    {ALARM_DUTY_CYCLE_HIGH, "ALARM_DUTY_CYCLE_HIGH", L"激光器占空比高"},
    {ALARM_TEMP_LOW, "ALARM_TEMP_LOW", L"激光器温度过低"},
    {ALARM_GROUND_LEAKAGE, "ALARM_GROUND_LEAKAGE", L"激光器接地漏电"},
    {ALARM_INDICATOR_FAULT, "ALARM_INDICATOR_FAULT", L"指示灯异常"},
    {ALARM_SEVERE_ERROR, "ALARM_SEVERE_ERROR", L"激光器严重错误"},
    {ALARM_FIBER_INTERLOCK, "ALARM_FIBER_INTERLOCK", L"光纤互锁"},
    {ALARM_AVG_POWER_HIGH, "ALARM_AVG_POWER_HIGH", L"平均功率过高"},
    {ALARM_CMD_BUFFER_FULL, "ALARM_CMD_BUFFER_FULL", L"命令缓冲区满"},
}};

// Each length is header 2 + command 1 + payload + check 1. For example CMD_OUTPUT_STATE is
// 3+1+1=5, and CMD_RAMP is 3+8+1 plus its trailing waveform byte, 13. Commands without payload are
// 3, with no check byte.
const std::array<FrameLength, 11> HOST_FRAME_LENGTHS{{
    {CMD_OUTPUT_STATE, 5},
    {CMD_ENABLE_MASK, 6},
    {CMD_CW_POWER, 7},
    {CMD_WAVE_POINT, 8},
    {CMD_PULSE_PARAMS, 9},
    {CMD_RAMP, 13},
    {CMD_LASER_OFF, 3},
    {CMD_QUERY_STATUS, 3},
    {CMD_CLEAR_ALARM, 3},
    {CMD_RESET_COUNTER, 3},
    {CMD_LASER_ON, 3},
}};

// RSP_STATUS shares 0x09 with CMD_RAMP; the two tables are kept apart so the codes never clash.
const std::array<FrameLength, 4> DEVICE_FRAME_LENGTHS{{
    {RSP_ACK_69, 3},
    {RSP_ACK_5A, 3},
    {RSP_STATUS, StatusReportLength},
    {RSP_STATUS_SHORT, 11},
}};

namespace
{

// Header (2 bytes) plus the code byte: where any payload begins.
constexpr std::size_t PayloadStart = 3;
// CMD_RAMP's waveform number follows its check byte.
constexpr std::size_t RampTrailingBytes = 1;

template <std::size_t N>
std::size_t lengthOf(const std::array<FrameLength, N>& table, std::uint8_t code)
{
    // The first entry with the code wins; an unknown code gives 0, which no frame of at least 3
    // bytes can equal.
    const auto entry = std::find_if(table.begin(), table.end(),
                                    [code](const FrameLength& e) { return e.code == code; });
    return entry == table.end() ? 0 : entry->length;
}

std::size_t trailingBytes(std::uint8_t command)
{
    return command == CMD_RAMP ? RampTrailingBytes : 0;
}

// Header, command, payload and its check byte.
Frame hostFrame(std::uint8_t command, std::initializer_list<std::uint8_t> payload)
{
    Frame frame(HOST_FRAME_HEADER.begin(), HOST_FRAME_HEADER.end());
    frame.push_back(command);
    frame.insert(frame.end(), payload);
    // Only the payload is summed. outputStateFrame(0x11) gives E1 F0 01 11 EE.
    frame.push_back(checkByte(std::span(payload.begin(), payload.size())));
    return frame;
}

std::uint8_t lowByte(std::uint32_t value)
{
    return static_cast<std::uint8_t>(value & 0xFF);
}

std::uint8_t byteOf(std::int32_t value, int shift)
{
    // The cast before the shift makes a negative value give its two's-complement bytes: byteOf(-2,
    // 8) is 0xFF.
    return lowByte(static_cast<std::uint32_t>(value) >> shift);
}

} // namespace

const AlarmCodeEntry* findAlarmCode(std::uint8_t code)
{
    const auto entry = std::find_if(ALARM_CODES.begin(), ALARM_CODES.end(),
                                    [code](const AlarmCodeEntry& e) { return e.code == code; });
    return entry == ALARM_CODES.end() ? nullptr : &*entry;
}

std::size_t hostFrameLength(std::uint8_t command)
{
    return lengthOf(HOST_FRAME_LENGTHS, command);
}

std::size_t deviceFrameLength(std::uint8_t type)
{
    return lengthOf(DEVICE_FRAME_LENGTHS, type);
}

std::uint8_t checkByte(std::span<const std::uint8_t> payload)
{
    std::uint8_t sum = 0;
    for (const std::uint8_t byte : payload)
    {
        // The sum wraps at 8 bits: payload 80 90 sums to 0x10, giving check byte 0xEF. An empty
        // payload gives 0xFF.
        sum = static_cast<std::uint8_t>(sum + byte);
    }
    return static_cast<std::uint8_t>(0xFF - sum);
}

bool checkByteMatches(std::span<const std::uint8_t> frame)
{
    // The size test comes first so that frame[FrameCodeByte] is never read past the end.
    if (frame.size() < PayloadStart || frame.size() != hostFrameLength(frame[FrameCodeByte]))
    {
        return false;
    }
    // Only a payloadless command is exactly 3 bytes long, and it carries no check byte.
    if (frame.size() == PayloadStart)
    {
        return true;
    }
    // For a 13-byte ramp frame checkAt is 13-1-1=11, and the payload summed is bytes 3 to 10.
    const std::size_t checkAt = frame.size() - 1 - trailingBytes(frame[FrameCodeByte]);
    return frame[checkAt] == checkByte(frame.subspan(PayloadStart, checkAt - PayloadStart));
}

Frame commandFrame(std::uint8_t command)
{
    return {HOST_FRAME_HEADER[0], HOST_FRAME_HEADER[1], command};
}

Frame outputStateFrame(std::uint8_t outputState)
{
    return hostFrame(CMD_OUTPUT_STATE, {outputState});
}

Frame enableMaskFrame(std::uint8_t shutterEnable, std::uint8_t options)
{
    return hostFrame(CMD_ENABLE_MASK, {shutterEnable, options});
}

Frame cwPowerFrame(std::uint8_t power)
{
    // The power is followed by two zero bytes, giving the 7-byte length in the table.
    return hostFrame(CMD_CW_POWER, {power, 0x00, 0x00});
}

Frame pulseParamsFrame(std::uint16_t frequency, std::uint16_t peakPower)
{
    // Both values go high byte first: a frequency of 1000 (0x03E8) is sent as 03 E8.
    return hostFrame(CMD_PULSE_PARAMS, {lowByte(frequency >> 8), lowByte(frequency),
                                        lowByte(peakPower >> 8), lowByte(peakPower), 0x00});
}

Frame wavePointFrame(std::uint8_t wave, std::uint8_t index, std::uint8_t time, std::uint8_t power)
{
    return hostFrame(CMD_WAVE_POINT, {wave, index, time, power});
}

Frame waveEndFrame(std::uint8_t wave, std::uint8_t pointCount)
{
    // The end mark fills the time and power bytes and is summed into the check byte like any
    // point.
    return hostFrame(CMD_WAVE_POINT,
                     {wave, pointCount, WAVEFORM_END_MARK[0], WAVEFORM_END_MARK[1]});
}

Frame rampFrame(const RampParameters& ramp)
{
    // The sign takes the place of the top byte, so bits 24 to 30 of a large count are lost.
    const std::uint8_t sign = ramp.hold < 0 ? 0xFF : 0x00;
    // The hold count goes high byte first. A hold of 70000 sends 00 01 11 70, and -1 sends FF FF
    // FF FF.
    Frame frame =
        hostFrame(CMD_RAMP, {sign, byteOf(ramp.hold, 16), byteOf(ramp.hold, 8),
                             byteOf(ramp.hold, 0), byteOf(ramp.start, 0), byteOf(ramp.end, 0),
                             byteOf(ramp.up, 0), byteOf(ramp.down, 0)});
    // Appended after the check byte, so it is not summed; this makes the frame 13 bytes long.
    frame.push_back(byteOf(ramp.wave, 0));
    return frame;
}

Frame acknowledgementFrame()
{
    return {DEVICE_FRAME_HEADER[0], DEVICE_FRAME_HEADER[1], RSP_ACK_69};
}

Frame statusReportFrame(const StatusReport& report)
{
    // Zero-filled so that byte 12 goes out as 0.
    Frame frame(StatusReportLength, 0x00);
    frame[0] = DEVICE_FRAME_HEADER[0];
    frame[1] = DEVICE_FRAME_HEADER[1];
    frame[FrameCodeByte] = RSP_STATUS;
    frame[StatusStateBits] = report.stateBits;
    frame[StatusSystemBits] = report.systemBits;
    frame[StatusTemperature] = report.temperature;
    frame[StatusAlarmCode] = report.alarmCode;
    for (std::size_t i = 0; i < 4; ++i)
    {
        // Least significant byte first: 0x01020304 fills bytes 7 to 10 with 04 03 02 01.
        frame[StatusWeldCount + i] = lowByte(report.weldCount >> (8 * i));
    }
    frame[StatusWaveNumber] = report.waveNumber;
    return frame;
}

Frame shortStatusReportFrame(const StatusReport& report)
{
    Frame frame = statusReportFrame(report);
    frame[FrameCodeByte] = RSP_STATUS_SHORT;
    // The clearing must come before the wave number is written at byte 9, which lies inside the
    // cleared range. After the cut to 11 bytes, bytes 7, 8 and 10 stay 0.
    std::fill_n(frame.begin() + StatusWeldCount, 4, std::uint8_t{0});
    frame[ShortStatusWaveNumber] = report.waveNumber;
    frame.resize(ShortStatusReportLength);
    return frame;
}
