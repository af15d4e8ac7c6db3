#pragma once

// The byte protocol on the serial line between the controller and the laser: the frame rule,
// the command and reply codes, the bits of the status report and the frame builders that every
// sender uses. Pure functions without platform or UI, so that the simulated laser shares them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One whole frame as it goes on the line.
using Frame = std::vector<std::uint8_t>;

inline constexpr std::array<std::uint8_t, 2> HOST_FRAME_HEADER{0xE1, 0xF0};
inline constexpr std::array<std::uint8_t, 2> DEVICE_FRAME_HEADER{0xF0, 0xE1};

// Host commands.
inline constexpr std::uint8_t CMD_OUTPUT_STATE = 0x01;
inline constexpr std::uint8_t CMD_ENABLE_MASK = 0x02;
inline constexpr std::uint8_t CMD_CW_POWER = 0x03;
inline constexpr std::uint8_t CMD_WAVE_POINT = 0x04;
inline constexpr std::uint8_t CMD_PULSE_PARAMS = 0x05;
inline constexpr std::uint8_t CMD_RAMP = 0x09;
inline constexpr std::uint8_t CMD_LASER_OFF = 0x55;
inline constexpr std::uint8_t CMD_QUERY_STATUS = 0x78;
inline constexpr std::uint8_t CMD_CLEAR_ALARM = 0x87;
inline constexpr std::uint8_t CMD_RESET_COUNTER = 0x88;
inline constexpr std::uint8_t CMD_LASER_ON = 0xAA;

// Device frames.
inline constexpr std::uint8_t RSP_ACK_69 = 0x69;
inline constexpr std::uint8_t RSP_ACK_5A = 0x5A;
inline constexpr std::uint8_t RSP_STATUS = 0x09;
inline constexpr std::uint8_t RSP_STATUS_SHORT = 0x07;

// Bytes 5 and 6 of the CMD_WAVE_POINT frame that ends a waveform.
inline constexpr std::array<std::uint8_t, 2> WAVEFORM_END_MARK{0x55, 0xAA};

// Bits of the output-state byte S of CMD_OUTPUT_STATE.
inline constexpr std::uint8_t OUTPUT_MAIN_SHUTTER = 0x01;
inline constexpr std::uint8_t OUTPUT_SHUTTER1 = 0x02;
inline constexpr std::uint8_t OUTPUT_SHUTTER2 = 0x04;
inline constexpr std::uint8_t OUTPUT_SHUTTER3 = 0x08;
inline constexpr std::uint8_t OUTPUT_RED_LIGHT = 0x10;
// The light-mode bit has opposite meanings for its two writers, and each keeps its own: the
// waveform download (WaveformDownload) sets it for continuous, the system-parameter dialog's
// light-mode radios (CSysParamDlg::SetLightMode) set it for pulse. Both editions' templates
// hide those radios, so the operator sends only the download's meaning.
inline constexpr std::uint8_t OUTPUT_LIGHT_MODE = 0x20;

// First mask of CMD_ENABLE_MASK: which shutters may be used.
inline constexpr std::uint8_t ENABLE_MAIN_SHUTTER = 0x01;
inline constexpr std::uint8_t ENABLE_SHUTTER1 = 0x02;
inline constexpr std::uint8_t ENABLE_SHUTTER2 = 0x04;
inline constexpr std::uint8_t ENABLE_SHUTTER3 = 0x08;
// Second mask of CMD_ENABLE_MASK: the function enables.
inline constexpr std::uint8_t ENABLE_WAVE_ADJUST = 0x01;
inline constexpr std::uint8_t ENABLE_BEAM_SPLIT = 0x02;

// State bits, byte 3 of RSP_STATUS.
inline constexpr std::uint8_t STS_LASER_ENABLE = 0x40;
inline constexpr std::uint8_t STS_EMISSION = 0x20;
inline constexpr std::uint8_t STS_SHUTTER3 = 0x10;
inline constexpr std::uint8_t STS_SHUTTER2 = 0x08;
inline constexpr std::uint8_t STS_SHUTTER1 = 0x04;
inline constexpr std::uint8_t STS_MAIN_SHUTTER = 0x02;
inline constexpr std::uint8_t STS_COMM = 0x01;

// System bits, byte 4 of RSP_STATUS.
inline constexpr std::uint8_t SYS_INITIALISED = 0x80;
inline constexpr std::uint8_t SYS_LASER_ON = 0x40;
inline constexpr std::uint8_t SYS_ALARM = 0x10;
inline constexpr std::uint8_t SYS_OPERATION_FAULT = 0x04;
inline constexpr std::uint8_t SYS_ENABLE_INHIBIT = 0x02;
inline constexpr std::uint8_t SYS_MAIN_SHUTTER_INHIBIT = 0x01;

// Alarm codes, byte 6 of RSP_STATUS; any other value means no listed alarm.
inline constexpr std::uint8_t ALARM_TEMP_HIGH = 1;
inline constexpr std::uint8_t ALARM_HIGH_REFLECTION = 3;
inline constexpr std::uint8_t ALARM_PULSE_TOO_LONG = 5;
inline constexpr std::uint8_t ALARM_PULSE_TOO_SHORT = 9;
inline constexpr std::uint8_t ALARM_POWER_NOT_ON = 11;
inline constexpr std::uint8_t ALARM_PULSE_ENERGY_HIGH = 17;
inline constexpr std::uint8_t ALARM_POWER_SUPPLY_FAULT = 19;
inline constexpr std::uint8_t ALARM_DUTY_CYCLE_HIGH = 23;
inline constexpr std::uint8_t ALARM_TEMP_LOW = 24;
inline constexpr std::uint8_t ALARM_GROUND_LEAKAGE = 26;
inline constexpr std::uint8_t ALARM_INDICATOR_FAULT = 28;
inline constexpr std::uint8_t ALARM_SEVERE_ERROR = 29;
inline constexpr std::uint8_t ALARM_FIBER_INTERLOCK = 30;
inline constexpr std::uint8_t ALARM_AVG_POWER_HIGH = 31;
inline constexpr std::uint8_t ALARM_CMD_BUFFER_FULL = 32;

struct AlarmCodeEntry
{
    std::uint8_t code;
    const char* name;    // the constant's name, for traces and the simulator's help
    const wchar_t* text; // what the status receiver shows and logs
};

extern const std::array<AlarmCodeEntry, 15> ALARM_CODES;

// The entry of a listed alarm code, or nullptr for any other value.
const AlarmCodeEntry* findAlarmCode(std::uint8_t code);

// Every frame has one fixed length, given by its command or type byte.
inline constexpr std::size_t FrameCodeByte = 2;

struct FrameLength
{
    std::uint8_t code;
    std::size_t length;
};

extern const std::array<FrameLength, 11> HOST_FRAME_LENGTHS;
extern const std::array<FrameLength, 4> DEVICE_FRAME_LENGTHS;

// The total length of a host frame with this command byte, 0 for an unknown command.
std::size_t hostFrameLength(std::uint8_t command);
// The total length of a device frame with this type byte, 0 for an unknown type.
std::size_t deviceFrameLength(std::uint8_t type);

// RSP_STATUS: where its fields stand.
inline constexpr std::size_t StatusReportLength = 13;
inline constexpr std::size_t StatusStateBits = 3;
inline constexpr std::size_t StatusSystemBits = 4;
inline constexpr std::size_t StatusTemperature = 5;
inline constexpr std::size_t StatusAlarmCode = 6;
inline constexpr std::size_t StatusWeldCount = 7; // 4 bytes, little-endian
inline constexpr std::size_t StatusWaveNumber = 11;

// RSP_STATUS_SHORT: the state bits, system bits, temperature and alarm code stand where they
// stand in RSP_STATUS; no weld count; bytes 7, 8 and 10 carry nothing.
inline constexpr std::size_t ShortStatusReportLength = 11;
inline constexpr std::size_t ShortStatusWaveNumber = 9;

// 0xFF minus the 8-bit sum of the payload.
std::uint8_t checkByte(std::span<const std::uint8_t> payload);

// Whether a host frame has the length of its command and the right check byte; a command
// without payload has no check byte and needs only its length.
bool checkByteMatches(std::span<const std::uint8_t> frame);

// A command without payload: CMD_LASER_ON, CMD_LASER_OFF, CMD_QUERY_STATUS, CMD_CLEAR_ALARM,
// CMD_RESET_COUNTER.
Frame commandFrame(std::uint8_t command);

Frame outputStateFrame(std::uint8_t outputState);
Frame enableMaskFrame(std::uint8_t shutterEnable, std::uint8_t options);
Frame cwPowerFrame(std::uint8_t power);
Frame pulseParamsFrame(std::uint16_t frequency, std::uint16_t peakPower);

// One inflection point: time in tenths of a millisecond and power in percent.
Frame wavePointFrame(std::uint8_t wave, std::uint8_t index, std::uint8_t time, std::uint8_t power);
// Ends a waveform after pointCount point frames.
Frame waveEndFrame(std::uint8_t wave, std::uint8_t pointCount);

// The ramp page's values; each is sent as its low byte, except the hold count (see rampFrame).
struct RampParameters
{
    std::int32_t start;
    std::int32_t end;
    std::int32_t up;
    std::int32_t down;
    std::int32_t hold;
    std::int32_t wave;
};

// E1 F0 09 H3 H2 H1 H0 St En Up Dn CK Wv. H3 is the hold count's sign (00 or FF), not its top
// byte; the waveform number follows the check byte and is not summed.
Frame rampFrame(const RampParameters& ramp);

// The acknowledgement F0 E1 69.
Frame acknowledgementFrame();

// The fields of RSP_STATUS; byte 12 is sent as 0.
struct StatusReport
{
    std::uint8_t stateBits = 0;
    std::uint8_t systemBits = 0;
    std::uint8_t temperature = 0;
    std::uint8_t alarmCode = 0;
    std::uint32_t weldCount = 0;
    std::uint8_t waveNumber = 0;
};

Frame statusReportFrame(const StatusReport& report);
// The same fields as RSP_STATUS_SHORT, without the weld count.
Frame shortStatusReportFrame(const StatusReport& report);
