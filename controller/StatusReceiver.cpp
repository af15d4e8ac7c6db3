// The main window's handler of the serial notification: reads what the laser sent,
// recognises the acknowledgements and the status report, and shows the report in the lamps
// and texts, with the faults and alarms debounced and logged.

#include "controller/StatusReceiver.h"

#include "controller/CVantrelDlg.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cwchar>
#include <iterator>

BYTE g_recvBuffer[RECV_BUFFER_SIZE];
int g_recvLength = 0;
int g_alarmCount = 0;
int g_faultCount = 0;
int g_enableInhibitCount = 0;
int g_shutterInhibitCount = 0;
int g_warnCount = 0;

namespace
{

// Lets the rest of a reply arrive before the one read.
constexpr unsigned ReplySettleMs = 200;
constexpr unsigned SystemBitsDelayMs = 10;
// A condition shows from this consecutive report on.
constexpr int DebounceReports = 9;
constexpr int HighestWaveNumber = 31;

enum class Lamp
{
    Red,
    Green,
    Yellow
};

// A state bit's lamp, in the order the lamps are set.
struct StateLamp
{
    std::uint8_t bit;
    int lamp;
    Lamp whenSet;
    Lamp whenClear;
};

const StateLamp StateLamps[] = {
    {STS_LASER_ENABLE, IDC_LAMP_LASER_ENABLE, Lamp::Green, Lamp::Red},
    {STS_EMISSION, IDC_LAMP_EMISSION, Lamp::Yellow, Lamp::Green},
    {STS_SHUTTER3, IDC_LAMP_SHUTTER3, Lamp::Yellow, Lamp::Green},
    {STS_SHUTTER2, IDC_LAMP_SHUTTER2, Lamp::Yellow, Lamp::Green},
    {STS_SHUTTER1, IDC_LAMP_SHUTTER1, Lamp::Yellow, Lamp::Green},
    {STS_MAIN_SHUTTER, IDC_LAMP_MAIN_SHUTTER, Lamp::Yellow, Lamp::Green},
    {STS_COMM, IDC_LAMP_COMM, Lamp::Yellow, Lamp::Green},
};

// A system bit whose lamp turns red once the condition has lasted, with the report logged.
struct CountedFault
{
    std::uint8_t bit;
    int* count;
    int lamp;
};

const CountedFault CountedFaults[] = {
    {SYS_OPERATION_FAULT, &g_faultCount, IDC_LAMP_OPERATION_FAULT},
    {SYS_ENABLE_INHIBIT, &g_enableInhibitCount, IDC_LAMP_ENABLE_INHIBIT},
    {SYS_MAIN_SHUTTER_INHIBIT, &g_shutterInhibitCount, IDC_LAMP_MAIN_SHUTTER_INHIBIT},
};

// Character k of the bit text is bit 7 - k.
bool bitSet(const CString& bits, std::uint8_t mask)
{
    const std::size_t position = 7 - static_cast<std::size_t>(std::countr_zero(mask));
    return position < bits.size() && bits[position] == L'1';
}

CString bitsOf(std::uint8_t byte)
{
    CString decimal;
    decimal.Format(L"%d", byte);
    return ByteToBinaryString(decimal);
}

// Counts a debounced condition: reset when absent, else one more; true once it shows.
bool countCondition(int& count, bool present)
{
    if (!present)
    {
        count = 0;
        return false;
    }
    ++count;
    return count >= DebounceReports;
}

void clearReceiveBuffer()
{
    std::fill(std::begin(g_recvBuffer), std::end(g_recvBuffer), BYTE{0});
    g_recvLength = 0;
}

bool startsWithDeviceHeader()
{
    return g_recvLength >= 2 && g_recvBuffer[0] == DEVICE_FRAME_HEADER[0] &&
           g_recvBuffer[1] == DEVICE_FRAME_HEADER[1];
}

bool isReply(std::uint8_t type)
{
    return static_cast<std::size_t>(g_recvLength) > FRAME_CODE_BYTE &&
           g_recvBuffer[FRAME_CODE_BYTE] == type &&
           static_cast<std::size_t>(g_recvLength) == deviceFrameLength(type);
}

// One status report's evaluation, in the order the window shows it. The report is copied,
// so that nothing done meanwhile (the alarm prompt's loop) changes what is evaluated.
class ReportEvaluation
{
public:
    explicit ReportEvaluation(CVantrelDlg& dlg) : m_dlg(dlg)
    {
        std::copy_n(g_recvBuffer, STATUS_REPORT_LENGTH, m_report.begin());
    }

    void run()
    {
        m_dlg.SetDlgItemText(IDC_STATIC_ALARM_TEXT, L"");
        buildHexDump();
        showWaveform();
        showTemperature();
        showStateLamps();
        platform::sleepMs(SystemBitsDelayMs);
        if (!evaluateSystemBits())
            return;
        showWeldCount();
        evaluateAlarmCode();
        clearReceiveBuffer();
        m_dlg.m_bPollEnabled = 1;
    }

private:
    void buildHexDump()
    {
        for (const std::uint8_t byte : m_report)
        {
            CString group;
            group.Format(L"%x ", byte);
            m_hexDump += group;
        }
    }

    void showWaveform()
    {
        const std::uint8_t wave = m_report[STATUS_WAVE_NUMBER];
        m_dlg.SetDlgItemInt(IDC_STATIC_WAVE_NO, wave);
        // A number beyond the store names no waveform: the light mode keeps what it showed.
        if (wave > HighestWaveNumber)
            return;
        CString section;
        section.Format(L"BOXING%d", wave);
        int continuous = 0;
        m_dlg.m_cfgFile.ReadInt(section, L"MC", continuous);
        m_dlg.SetDlgItemText(IDC_STATIC_LIGHT_MODE, continuous != 0 ? L"脉冲" : L"连续");
    }

    void showTemperature()
    {
        CString text;
        text.Format(L"激光器温度：%.1f℃", static_cast<double>(m_report[STATUS_TEMPERATURE]));
        m_dlg.SetDlgItemText(IDC_STATIC_TEMPERATURE, text);
    }

    void showStateLamps()
    {
        const CString bits = bitsOf(m_report[STATUS_STATE_BITS]);
        for (const StateLamp& state : StateLamps)
            setLamp(state.lamp, bitSet(bits, state.bit) ? state.whenSet : state.whenClear);
    }

    // False when the operator declined to clear the alarm: the report ends there.
    bool evaluateSystemBits()
    {
        const CString bits = bitsOf(m_report[STATUS_SYSTEM_BITS]);
        setLamp(IDC_LAMP_INIT, bitSet(bits, SYS_INITIALISED) ? Lamp::Green : Lamp::Red);
        const bool laserOn = bitSet(bits, SYS_LASER_ON);
        setLamp(IDC_LAMP_LASER_STATE, laserOn ? Lamp::Green : Lamp::Red);
        m_dlg.SetDlgItemText(IDC_BTN_POWER, laserOn ? L"关闭" : L"打开");
        if (countCondition(g_alarmCount, bitSet(bits, SYS_ALARM)) && !promptToClearAlarm())
            return false;
        for (const CountedFault& fault : CountedFaults)
            evaluateFault(fault, bitSet(bits, fault.bit));
        return true;
    }

    bool promptToClearAlarm()
    {
        m_dlg.m_log.Write(L"激光器报警");
        if (m_dlg.MessageBox(L"是否清除报警?", L"参数错误", MB_OKCANCEL) != IDOK)
            return false;
        m_dlg.SendFrame(commandFrame(CMD_CLEAR_ALARM));
        m_dlg.m_log.Write(m_hexDump);
        return true;
    }

    // While the condition is still being counted the lamp keeps its image.
    void evaluateFault(const CountedFault& fault, bool present)
    {
        if (!present)
            setLamp(fault.lamp, Lamp::Green);
        if (countCondition(*fault.count, present))
        {
            setLamp(fault.lamp, Lamp::Red);
            m_dlg.m_log.Write(m_hexDump);
        }
    }

    void showWeldCount()
    {
        std::uint32_t count = 0;
        for (std::size_t i = 4; i-- > 0;)
            count = (count << 8) | m_report[STATUS_WELD_COUNT + i];
        CString text;
        text.Format(L"%d", static_cast<std::int32_t>(count));
        m_dlg.SetDlgItemText(IDC_STATIC_WELD_COUNT, text);
    }

    // Any listed code counts, not necessarily the same one each time.
    void evaluateAlarmCode()
    {
        const AlarmCodeEntry* alarm = findAlarmCode(m_report[STATUS_ALARM_CODE]);
        if (alarm == nullptr)
            setLamp(IDC_LAMP_ALARM, Lamp::Green);
        if (!countCondition(g_warnCount, alarm != nullptr))
            return;
        m_dlg.m_log.Write(alarm->text);
        m_dlg.SetDlgItemText(IDC_STATIC_ALARM_TEXT, alarm->text);
        setLamp(IDC_LAMP_ALARM, Lamp::Red);
        m_dlg.m_log.Write(m_hexDump);
    }

    void setLamp(int id, Lamp lamp)
    {
        const HBITMAP bitmaps[] = {m_dlg.m_hLampRed, m_dlg.m_hLampGreen, m_dlg.m_hLampYellow};
        static_cast<CStatic*>(m_dlg.GetDlgItem(id))->SetBitmap(bitmaps[static_cast<int>(lamp)]);
    }

    CVantrelDlg& m_dlg;
    std::array<std::uint8_t, STATUS_REPORT_LENGTH> m_report{};
    CString m_hexDump;
};

} // namespace

CString ByteToBinaryString(CString decimal)
{
    long value = std::wcstol(decimal.c_str(), nullptr, 10);
    CString digits;
    do
    {
        digits += value % 2 != 0 ? L'1' : L'0';
        value /= 2;
    } while (value != 0);
    std::reverse(digits.begin(), digits.end());
    if (digits.size() < 8)
        digits.insert(0, 8 - digits.size(), L'0');
    return digits;
}

LRESULT CVantrelDlg::OnSerialData(WPARAM wParam, LPARAM lParam)
{
    if (wParam != COMPORT_NOTIFY_DATA || lParam != m_ComPortDCB.nPortNumber)
        return 0;
    platform::sleepMs(ReplySettleMs);
    g_recvLength = 0;
    const unsigned long count = m_ComPort.ReadData(g_recvBuffer, MAX_READ_LENGTH);
    if (count == 0)
        return 0;
    g_recvLength = static_cast<int>(count);
    ProcessReceivedReply();
    return 0;
}

// Each read stands alone and is recognised by its type byte and its exact length; anything
// else, a read without the device's header included, is ignored and changes nothing.
void CVantrelDlg::ProcessReceivedReply()
{
    if (!startsWithDeviceHeader())
        return;
    if (isReply(RSP_ACK_69) || isReply(RSP_ACK_5A))
    {
        clearReceiveBuffer();
        m_bPollEnabled = 1;
        return;
    }
    if (isReply(RSP_STATUS))
        ReportEvaluation(*this).run();
}
