// VantrelClassic's handler of the serial notification: reads what the laser sent, recognises
// the acknowledgements and the 11-byte status report, and shows the report at once in the
// lamps, texts and the temperature gauge, in the lamps of the open laser-status dialog and by
// hiding the start-up window. Nothing is debounced and nothing is logged.

#include "classic/ClassicEdition.h"
#include "controller/StatusReceiver.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace
{

// One status report's evaluation, in the order the window shows it. The report is copied,
// so that nothing done meanwhile (the alarm prompt's loop) changes what is evaluated.
class ShortReportEvaluation : private StatusReceiver
{
public:
    explicit ShortReportEvaluation(CVantrelDlg& dlg)
        : StatusReceiver(dlg), m_edition(*dlg.m_edition)
    {
        std::copy_n(g_recvBuffer, ShortStatusReportLength, m_report.begin());
    }

    void run()
    {
        showWaveform(m_report[ShortStatusWaveNumber]);
        m_edition.m_progressTemp.SetPos(m_report[StatusTemperature]);
        showTemperature(m_report[StatusTemperature]);
        showStateLamps(m_report[StatusStateBits]);
        platform::sleepMs(SystemBitsDelayMs);
        if (!evaluateSystemBits())
            return;
        evaluateAlarmCode();
        finishReport();
    }

private:
    // False when the operator declined to clear the alarm: the report ends there.
    bool evaluateSystemBits()
    {
        const CString bits = bitsOf(m_report[StatusSystemBits]);
        const bool initialised = bitSet(bits, SYS_INITIALISED);
        if (initialised)
            m_edition.m_pDlgInit->ShowWindow(SW_HIDE);
        setLamp(IDC_LAMP_INIT, initialised ? Lamp::Green : Lamp::Red);
        showLaserState(bits);
        if (bitSet(bits, SYS_ALARM) && !askToClearAlarm())
            return false;
        // A fault lamp is red while its bit is set.
        for (const FaultLamp& fault : FaultLamps)
            setLamp(fault.lamp, bitSet(bits, fault.bit) ? Lamp::Red : Lamp::Green);
        return true;
    }

    // The laser-status dialog shows an alarm only while it is open.
    void evaluateAlarmCode()
    {
        const std::uint8_t code = m_report[StatusAlarmCode];
        if (findAlarmCode(code) == nullptr)
        {
            setLamp(IDC_LAMP_ALARM, Lamp::Green);
            return;
        }
        if (::IsWindow(m_dlg.m_dlgLaserStatus.GetSafeHwnd()))
            m_dlg.m_dlgLaserStatus.UpdateAlarmLamp(code);
        setLamp(IDC_LAMP_ALARM, Lamp::Red);
    }

    CVantrelDlg::EditionState& m_edition;
    std::array<std::uint8_t, ShortStatusReportLength> m_report{};
};

} // namespace

// Lets the rest of a reply arrive before the one read.
unsigned CVantrelDlg::ReplySettleMs()
{
    return 5;
}

// Each read stands alone and is recognised by its type byte and its exact length; the
// 13-byte report of the newer controller means nothing here.
bool CVantrelDlg::EvaluateStatusReport()
{
    if (!isReply(RSP_STATUS_SHORT))
        return false;
    ShortReportEvaluation(*this).run();
    return true;
}
