#pragma once

// Vantrel's main window against the simulated laser (SimulatedLaserFixture.h), with the
// receiver's debounce counters started afresh for each test as well.

#include "tests/support/SimulatedLaserFixture.h"
#include "vantrel/VantrelStatusReceiver.h"

#include <vector>

namespace laser_testing
{

// The receiver's state as the program starts.
inline void resetReceiverState()
{
    clearLastRead();
    for (int* count : {&g_alarmCount, &g_faultCount, &g_enableInhibitCount, &g_shutterInhibitCount,
                       &g_warnCount})
        *count = 0;
}

// Every lamp and text that a reply can change, and the poll flag.
struct ShownState
{
    std::vector<HBITMAP> lamps;
    std::vector<CString> texts;
    int pollEnabled;
    bool operator==(const ShownState&) const = default;
};

inline constexpr int LampIds[] = {
    IDC_LAMP_INIT,           IDC_LAMP_LASER_STATE,     IDC_LAMP_MAIN_SHUTTER_INHIBIT,
    IDC_LAMP_ENABLE_INHIBIT, IDC_LAMP_OPERATION_FAULT, IDC_LAMP_ALARM,
    IDC_LAMP_COMM,           IDC_LAMP_MAIN_SHUTTER,    IDC_LAMP_SHUTTER1,
    IDC_LAMP_SHUTTER2,       IDC_LAMP_SHUTTER3,        IDC_LAMP_LASER_ENABLE,
    IDC_LAMP_EMISSION};
inline constexpr int TextIds[] = {IDC_STATIC_WAVE_NO,    IDC_STATIC_LIGHT_MODE,
                                  IDC_STATIC_WELD_COUNT, IDC_STATIC_TEMPERATURE,
                                  IDC_STATIC_ALARM_TEXT, IDC_BTN_POWER};

inline ShownState shownState(CVantrelDlg& dlg)
{
    ShownState state{{}, {}, dlg.m_bPollEnabled};
    for (const int id : LampIds)
        state.lamps.push_back(lampOf(dlg, id));
    for (const int id : TextIds)
        state.texts.push_back(dlg.GetDlgItemText(id));
    return state;
}

class LaserLineTest : public SimulatedLaserTest
{
protected:
    LaserLineTest() { resetReceiverState(); }
};

} // namespace laser_testing
