#include "controller/CLaserStatusDlg.h"

#include "protocol/Protocol.h"

#include <algorithm>
#include <iterator>

namespace
{

// The order in which a blink sets the lamps.
const int BlinkOrder[] = {
    IDC_ALARM_CMD_BUFFER_FULL,   IDC_ALARM_TEMP_HIGH,          IDC_ALARM_HIGH_REFLECTION,
    IDC_ALARM_PULSE_TOO_LONG,    IDC_ALARM_PULSE_TOO_SHORT,    IDC_ALARM_POWER_NOT_ON,
    IDC_ALARM_PULSE_ENERGY_HIGH, IDC_ALARM_POWER_SUPPLY_FAULT, IDC_ALARM_DUTY_CYCLE_HIGH,
    IDC_ALARM_TEMP_LOW,          IDC_ALARM_GROUND_LEAKAGE,     IDC_ALARM_INDICATOR_FAULT,
    IDC_ALARM_SEVERE_ERROR,      IDC_ALARM_AVG_POWER_HIGH,     IDC_ALARM_FIBER_INTERLOCK,
};

struct AlarmLamp
{
    std::uint8_t code;
    int lamp;
};

const AlarmLamp AlarmLamps[] = {
    {ALARM_TEMP_HIGH, IDC_ALARM_TEMP_HIGH},
    {ALARM_HIGH_REFLECTION, IDC_ALARM_HIGH_REFLECTION},
    {ALARM_PULSE_TOO_LONG, IDC_ALARM_PULSE_TOO_LONG},
    {ALARM_PULSE_TOO_SHORT, IDC_ALARM_PULSE_TOO_SHORT},
    {ALARM_POWER_NOT_ON, IDC_ALARM_POWER_NOT_ON},
    {ALARM_PULSE_ENERGY_HIGH, IDC_ALARM_PULSE_ENERGY_HIGH},
    {ALARM_POWER_SUPPLY_FAULT, IDC_ALARM_POWER_SUPPLY_FAULT},
    {ALARM_DUTY_CYCLE_HIGH, IDC_ALARM_DUTY_CYCLE_HIGH},
    {ALARM_TEMP_LOW, IDC_ALARM_TEMP_LOW},
    {ALARM_GROUND_LEAKAGE, IDC_ALARM_GROUND_LEAKAGE},
    {ALARM_INDICATOR_FAULT, IDC_ALARM_INDICATOR_FAULT},
    {ALARM_SEVERE_ERROR, IDC_ALARM_SEVERE_ERROR},
    {ALARM_FIBER_INTERLOCK, IDC_ALARM_FIBER_INTERLOCK},
    {ALARM_AVG_POWER_HIGH, IDC_ALARM_AVG_POWER_HIGH},
    {ALARM_CMD_BUFFER_FULL, IDC_ALARM_CMD_BUFFER_FULL},
};

void releaseBitmap(HBITMAP& bitmap)
{
    if (bitmap != nullptr)
        DeleteObject(bitmap);
    bitmap = nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(CLaserStatusDlg, CDialogEx)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CLaserStatusDlg::CLaserStatusDlg()
    : CDialogEx(IDD), m_bBlink(0), m_hLampRed(nullptr), m_hLampGreen(nullptr)
{
}

CLaserStatusDlg::~CLaserStatusDlg() = default;

BOOL CLaserStatusDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_hLampRed = LoadBitmap(IDB_LAMP_RED);
    m_hLampGreen = LoadBitmap(IDB_LAMP_GREEN);
    return TRUE;
}

// No timer is started for the dialog, so the lamps do not blink; a tick of any timer would
// turn all of them red, then green again with the next.
void CLaserStatusDlg::OnTimer(UINT_PTR nIDEvent)
{
    m_bBlink = m_bBlink ? 0 : 1;
    const HBITMAP lamp = m_bBlink ? m_hLampRed : m_hLampGreen;
    for (const int id : BlinkOrder)
        if (auto* picture = static_cast<CStatic*>(GetDlgItem(id)))
            picture->SetBitmap(lamp);
    CDialogEx::OnTimer(nIDEvent);
}

void CLaserStatusDlg::UpdateAlarmLamp(int code)
{
    const auto alarm = std::find_if(std::begin(AlarmLamps), std::end(AlarmLamps),
                                    [code](const AlarmLamp& a) { return a.code == code; });
    if (alarm == std::end(AlarmLamps))
        return;
    if (auto* picture = static_cast<CStatic*>(GetDlgItem(alarm->lamp)))
        picture->SetBitmap(m_hLampRed);
}

// The lamps keep their own copies of the pixels, so the handles can go with the window.
void CLaserStatusDlg::OnDestroy()
{
    releaseBitmap(m_hLampRed);
    releaseBitmap(m_hLampGreen);
    CDialogEx::OnDestroy();
}
