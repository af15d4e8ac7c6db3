// Vantrel's handler of the serial notification: reads what the laser sent, recognises the
// acknowledgements and the 13-byte status report, and shows the report in the lamps and
// texts, with the faults and alarms debounced and logged.

#include "vantrel/VantrelStatusReceiver.h"

#include "controller/StatusReceiver.h"
#include "platform/system/Clock.h"
#include "vantrel/VantrelEdition.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

int g_alarmCount = 0;
int g_faultCount = 0;
int g_enableInhibitCount = 0;
int g_shutterInhibitCount = 0;
int g_warnCount = 0;

namespace
{

// A condition shows from this consecutive report on.
constexpr int DebounceReports = 9;

// A fault lamp turns red once its condition has lasted, with the report logged: the count of
// each lamp's condition, in the order of FaultLamps.
int* const FaultCounts[std::size(FaultLamps)] = {&g_faultCount, &g_enableInhibitCount,
                                                 &g_shutterInhibitCount};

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

// One status report's evaluation, in the order the window shows it. The report is copied,
// so that nothing done meanwhile (the alarm prompt's loop) changes what is evaluated.
class ReportEvaluation : private StatusReceiver
{
public:
    explicit ReportEvaluation(CVantrelDlg& dlg) : StatusReceiver(dlg)
    {
        std::copy_n(g_recvBuffer, StatusReportLength, m_report.begin());
    }

    void run()
    {
        m_dlg.SetDlgItemText(IDC_STATIC_ALARM_TEXT, L"");
        buildHexDump();
        showWaveform(m_report[StatusWaveNumber]);
        showTemperature(m_report[StatusTemperature]);
        showStateLamps(m_report[StatusStateBits]);
        platform::sleepMs(SystemBitsDelayMs);
        if (!evaluateSystemBits())
            return;
        showWeldCount();
        evaluateAlarmCode();
        finishReport();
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

    // False when the operator declined to clear the alarm: the report ends there.
    bool evaluateSystemBits()
    {
        const CString bits = bitsOf(m_report[StatusSystemBits]);
        setLamp(IDC_LAMP_INIT, bitSet(bits, SYS_INITIALISED) ? Lamp::Green : Lamp::Red);
        showLaserState(bits);
        if (countCondition(g_alarmCount, bitSet(bits, SYS_ALARM)) && !promptToClearAlarm())
            return false;
        for (std::size_t i = 0; i < std::size(FaultLamps); ++i)
            evaluateFault(FaultLamps[i], *FaultCounts[i], bitSet(bits, FaultLamps[i].bit));
        return true;
    }

    bool promptToClearAlarm()
    {
        m_dlg.LogLine(L"激光器报警");
        if (!askToClearAlarm())
            return false;
        m_dlg.LogLine(m_hexDump);
        return true;
    }

    // While the condition is still being counted the lamp keeps its image.
    void evaluateFault(const FaultLamp& fault, int& count, bool present)
    {
        if (!present)
            setLamp(fault.lamp, Lamp::Green);
        if (countCondition(count, present))
        {
            setLamp(fault.lamp, Lamp::Red);
            m_dlg.LogLine(m_hexDump);
        }
    }

    void showWeldCount()
    {
        std::uint32_t count = 0;
        for (std::size_t i = 4; i-- > 0;)
            count = (count << 8) | m_report[StatusWeldCount + i];
        CString text;
        text.Format(L"%d", static_cast<std::int32_t>(count));
        m_dlg.SetDlgItemText(IDC_STATIC_WELD_COUNT, text);
    }

    // Any listed code counts, not necessarily the same one each time.
    void evaluateAlarmCode()
    {
        const AlarmCodeEntry* alarm = findAlarmCode(m_report[StatusAlarmCode]);
        if (alarm == nullptr)
            setLamp(IDC_LAMP_ALARM, Lamp::Green);
        if (!countCondition(g_warnCount, alarm != nullptr))
            return;
        m_dlg.LogLine(alarm->text);
        m_dlg.SetDlgItemText(IDC_STATIC_ALARM_TEXT, alarm->text);
        setLamp(IDC_LAMP_ALARM, Lamp::Red);
        m_dlg.LogLine(m_hexDump);
    }

    std::array<std::uint8_t, StatusReportLength> m_report{};
    CString m_hexDump;
};

} // namespace

// Lets the rest of a reply arrive before the one read.
unsigned CVantrelDlg::ReplySettleMs()
{
    return 200;
}

// Each read stands alone and is recognised by its type byte and its exact length.
bool CVantrelDlg::EvaluateStatusReport()
{
    if (!isReply(RSP_STATUS))
        return false;
    ReportEvaluation(*this).run();
    return true;
}
