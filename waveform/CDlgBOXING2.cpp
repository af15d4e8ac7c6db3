/*
 * The waveform page's point table: fifteen time and power edit pairs, plus combos for the waveform
 * number and the light mode. Edits are corrected as they are typed. ReadPoints copies all pairs
 * into m_wavePoints and into the shared g_WavePoints, and it runs at each paint and at Tab in a
 * point edit. The curve is drawn from those copies with a scale taken from the longest time.
 * OnInitDialog fills the combos, resets the table and loads the number that the main window shows.
 */
#include "waveform/CDlgBOXING2.h"

#include "config/WaveformTerms.h"
#include "waveform/PointText.h"
#include "waveform/WaveformChart.h"

#include <algorithm>

// Filled only by ReadPoints, so it holds what the edits read at the last paint or Tab; the
// download reads its time_ms and power_pct from here.
WavePoint g_WavePoints[WavePointCount] = {};

namespace
{

using EditMember = CEdit CDlgBOXING2::*;

// Entry k - 1 is point k's member, so the loops over k = 1..WavePointCount reach each edit without
// naming it.
constexpr EditMember TimeEdits[WavePointCount] = {
    &CDlgBOXING2::m_editTime1,  &CDlgBOXING2::m_editTime2,  &CDlgBOXING2::m_editTime3,
    &CDlgBOXING2::m_editTime4,  &CDlgBOXING2::m_editTime5,  &CDlgBOXING2::m_editTime6,
    &CDlgBOXING2::m_editTime7,  &CDlgBOXING2::m_editTime8,  &CDlgBOXING2::m_editTime9,
    &CDlgBOXING2::m_editTime10, &CDlgBOXING2::m_editTime11, &CDlgBOXING2::m_editTime12,
    &CDlgBOXING2::m_editTime13, &CDlgBOXING2::m_editTime14, &CDlgBOXING2::m_editTime15};
constexpr EditMember PowerEdits[WavePointCount] = {
    &CDlgBOXING2::m_editPower1,  &CDlgBOXING2::m_editPower2,  &CDlgBOXING2::m_editPower3,
    &CDlgBOXING2::m_editPower4,  &CDlgBOXING2::m_editPower5,  &CDlgBOXING2::m_editPower6,
    &CDlgBOXING2::m_editPower7,  &CDlgBOXING2::m_editPower8,  &CDlgBOXING2::m_editPower9,
    &CDlgBOXING2::m_editPower10, &CDlgBOXING2::m_editPower11, &CDlgBOXING2::m_editPower12,
    &CDlgBOXING2::m_editPower13, &CDlgBOXING2::m_editPower14, &CDlgBOXING2::m_editPower15};

// The page's template has a time and a power edit for each point.
static_assert(timeEditId(WavePointCount) == IDC_EDIT_TIME15 &&
              powerEditId(WavePointCount) == IDC_EDIT_POWER15);

// Tests the id range from the first time edit to the last power edit.
bool isPointEdit(int id)
{
    return id >= IDC_EDIT_TIME1 && id <= IDC_EDIT_POWER15;
}

bool isKeyMessage(UINT message)
{
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

} // namespace

// Each EN_CHANGE from an id within these ranges goes to the handler with that id as its argument:
// time ids go to OnEnChangeTime and power ids to OnEnChangePower.
BEGIN_MESSAGE_MAP(CDlgBOXING2, CDialog)
ON_BN_CLICKED(IDC_BTN_DOWNLOAD, &CDlgBOXING2::OnBnClickedDownload)
ON_WM_PAINT()
ON_CBN_SELCHANGE(IDC_COMBO_WAVE_NO, &CDlgBOXING2::OnCbnSelchangeWaveNo)
ON_CONTROL_RANGE(EN_CHANGE, IDC_EDIT_TIME1, IDC_EDIT_TIME1, &CDlgBOXING2::OnEnChangeTime)
ON_BN_CLICKED(IDC_BTN_SAVE, &CDlgBOXING2::OnBnClickedSave)
ON_CONTROL_RANGE(EN_CHANGE, IDC_EDIT_TIME2, IDC_EDIT_TIME2, &CDlgBOXING2::OnEnChangeTime)
ON_CONTROL_RANGE(EN_CHANGE, IDC_EDIT_TIME3, IDC_EDIT_TIME15, &CDlgBOXING2::OnEnChangeTime)
ON_CONTROL_RANGE(EN_CHANGE, IDC_EDIT_POWER1, IDC_EDIT_POWER1, &CDlgBOXING2::OnEnChangePower)
ON_CONTROL_RANGE(EN_CHANGE, IDC_EDIT_POWER2, IDC_EDIT_POWER2, &CDlgBOXING2::OnEnChangePower)
ON_CONTROL_RANGE(EN_CHANGE, IDC_EDIT_POWER3, IDC_EDIT_POWER15, &CDlgBOXING2::OnEnChangePower)
ON_BN_CLICKED(IDC_RADIO_PULSE, &CDlgBOXING2::OnBnClickedPulse)
ON_BN_CLICKED(IDC_RADIO_CONTINUOUS, &CDlgBOXING2::OnBnClickedContinuous)
ON_CBN_SELCHANGE(IDC_COMBO_LIGHT_MODE, &CDlgBOXING2::OnCbnSelchangeLightMode)
END_MESSAGE_MAP()

CDlgBOXING2::CDlgBOXING2(CWnd& mainWindow)
    : CDialog(IDD), m_wavePoints{}, m_nPointCount(0), m_mainWindow(mainWindow)
{
}

CDlgBOXING2::~CDlgBOXING2() = default;

void CDlgBOXING2::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int k = 1; k <= WavePointCount; ++k)
    {
        DDX_Control(pDX, timeEditId(k), this->*TimeEdits[k - 1]);
        DDX_Control(pDX, powerEditId(k), this->*PowerEdits[k - 1]);
    }
    DDX_Control(pDX, IDC_COMBO_WAVE_NO, m_comboWaveNo);
    DDX_Control(pDX, IDC_COMBO_LIGHT_MODE, m_comboLightMode);
}

// Runs at every opening of the settings: the number that the main window shows now is
// selected and loaded.
BOOL CDlgBOXING2::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The numbers are added as decimal text so that SelectString can match the text of the main
    // window's number label.
    for (int number = 0; number < WaveformCount; ++number)
    {
        CString text;
        text.Format(L"%d", number);
        m_comboWaveNo.AddString(text);
    }
    // The light modes stand at fixed places of the sorted list, whatever its collation says.
    m_comboLightMode.InsertString(LightModeContinuousIndex, LightModeContinuousText);
    m_comboLightMode.InsertString(LightModePulseIndex, LightModePulseText);
    ResetPoints();
    const CString waveNumber = m_mainWindow.GetDlgItemText(IDC_STATIC_WAVE_NO);
    // CB_SELECTSTRING picks the first entry that begins with the text; when none does, the
    // selection stays as it was.
    m_comboWaveNo.SelectString(0, waveNumber);
    LoadWaveform(waveNumber);
    SetDlgItemText(IDC_EDIT_ENERGY_MAX, L"16");
    SetDlgItemText(IDC_EDIT_ENERGY_MIN, L"0.01");
    return TRUE;
}

// Sets every time and power edit to "0" and selects pulse in both the radio button and the combo.
void CDlgBOXING2::ResetPoints()
{
    for (int k = 1; k <= WavePointCount; ++k)
    {
        SetDlgItemText(timeEditId(k), L"0");
        SetDlgItemText(powerEditId(k), L"0");
    }
    CheckDlgButton(IDC_RADIO_PULSE, BST_CHECKED);
    m_comboLightMode.SetCurSel(LightModePulseIndex);
}

void CDlgBOXING2::OnEnChangeTime(UINT nID)
{
    // Setting the corrected text raises this notification again, until the text stands.
    if (const auto corrected = correctTimeText(GetDlgItemText(static_cast<int>(nID))))
        SetDlgItemText(static_cast<int>(nID), *corrected);
}

void CDlgBOXING2::OnEnChangePower(UINT nID)
{
    const int id = static_cast<int>(nID);
    // Reads as a signed integer. A value above MaxPointPowerPct, such as 150, is replaced by 0. A
    // text that does not read as an integer gives 0 and is left as it is.
    if (static_cast<int>(GetDlgItemInt(id, nullptr, TRUE)) > MaxPointPowerPct)
        SetDlgItemInt(id, 0);
}

void CDlgBOXING2::ReadPoints()
{
    for (int k = 1; k <= WavePointCount; ++k)
    {
        // The edits are read each time, so both arrays always match what the page showed at this
        // call.
        const double time = readDecimal(GetDlgItemText(timeEditId(k)));
        m_wavePoints[k - 1].time_ms = time;
        g_WavePoints[k - 1].time_ms = time;
        const double power = readDecimal(GetDlgItemText(powerEditId(k)));
        m_wavePoints[k - 1].power_pct = power;
        g_WavePoints[k - 1].power_pct = power;
    }
}

int CDlgBOXING2::GetMaxTime()
{
    // Starts at 0, so the scale never comes from a negative longest time, even when every edit is
    // empty or negative.
    int longest = 0;
    for (int k = 1; k <= WavePointCount; ++k)
        longest = std::max(longest, readWholeNumber(GetDlgItemText(timeEditId(k))));
    return longest;
}

void CDlgBOXING2::DrawWaveform()
{
    const ChartScale chart = chartScale(GetMaxTime());
    CPen pen(PS_SOLID, 1, ChartCurveColor);
    {
        CClientDC dc(this);
        prepareChartContext(dc, pen);
        // Reading inside the drawing keeps the curve and g_WavePoints in step with the edits on
        // every paint.
        ReadPoints();
        drawCurve(dc, m_wavePoints, chart.scale);
    }
}

void CDlgBOXING2::OnPaint()
{
    // The paint DC validates the update region so WM_PAINT stops repeating. The curve itself is
    // drawn through DrawWaveform's own client DC.
    CPaintDC dc(this);
    DrawWaveform();
}

// Every message for the page or its controls draws the axes again; Enter repaints the page
// and goes no further, and Tab in a point edit draws the new curve over the old one.
BOOL CDlgBOXING2::PreTranslateMessage(MSG* pMsg)
{
    CPen axisPen(PS_SOLID, 1, ChartAxisColor);
    CPen curvePen(PS_SOLID, 1, ChartCurveColor);
    // The axes are drawn before any key test, so even a swallowed Enter redraws them first.
    const ChartScale chart = chartScale(GetMaxTime());
    CClientDC axes(this);
    prepareChartContext(axes, axisPen);
    drawAxes(axes, chart.step);
    CClientDC curve(this);
    prepareChartContext(curve, curvePen);

    if (isKeyMessage(pMsg->message) && pMsg->wParam == VK_RETURN)
    {
        Invalidate(TRUE);
        // Returning TRUE keeps Enter from reaching the dialog, so it neither presses a default
        // button nor closes the page. The repaint then rereads the points.
        return TRUE;
    }
    if (pMsg->wParam == VK_TAB && isPointEdit(::GetDlgCtrlID(pMsg->hwnd)))
    {
        // The points are read before the Tab moves the focus, so the curve takes the text just
        // typed.
        ReadPoints();
        drawCurve(curve, m_wavePoints, chart.scale);
    }
    return CDialog::PreTranslateMessage(pMsg);
}
