#include "controller/CSysParamDlg.h"

#include "config/CfgSave.h"
#include "config/WaveformTerms.h"
#include "controller/CVantrelDlg.h"
#include "protocol/Protocol.h"

#include <iterator>

namespace
{

using Switch = CSysParamDlg::Switch;

const wchar_t* const Section = L"SYSTEM";

// The shutters first (main, 1 to 3), then the function enables.
const Switch Switches[] = {
    {L"MAIN", &CSysParamDlg::m_byShutterEnable, ENABLE_MAIN_SHUTTER, IDC_RADIO_MAIN_ENABLE,
     IDC_RADIO_MAIN_DISABLE, IDC_BTN_MAIN_SHUTTER},
    {L"ASSI1", &CSysParamDlg::m_byShutterEnable, ENABLE_SHUTTER1, IDC_RADIO_SHUTTER1_ENABLE,
     IDC_RADIO_SHUTTER1_DISABLE, IDC_BTN_SHUTTER1},
    {L"ASSI2", &CSysParamDlg::m_byShutterEnable, ENABLE_SHUTTER2, IDC_RADIO_SHUTTER2_ENABLE,
     IDC_RADIO_SHUTTER2_DISABLE, IDC_BTN_SHUTTER2},
    {L"ASSI3", &CSysParamDlg::m_byShutterEnable, ENABLE_SHUTTER3, IDC_RADIO_SHUTTER3_ENABLE,
     IDC_RADIO_SHUTTER3_DISABLE, IDC_BTN_SHUTTER3},
    {L"BX", &CSysParamDlg::m_byOptions, ENABLE_WAVE_ADJUST, IDC_RADIO_WAVE_ADJUST_ENABLE,
     IDC_RADIO_WAVE_ADJUST_DISABLE, 0},
    {L"FG", &CSysParamDlg::m_byOptions, ENABLE_BEAM_SPLIT, IDC_RADIO_SPLIT_ENABLE,
     IDC_RADIO_SPLIT_DISABLE, 0},
};
constexpr std::size_t ShutterCount = 4;

const wchar_t* const RangeMessage = L"输入错误，请控制在80-120之间!";
// In place of "保存成功！" when cfg.ini did not take the save: the laser has the enables.
const wchar_t* const SentNotSaved = L"使能已下发，但系统参数未能保存到cfg.ini";
constexpr int MinEnergyCorrection = 80;
constexpr int MaxEnergyCorrection = 120;
constexpr int NoEnergyCorrection = 100;

const wchar_t* switchText(bool on)
{
    return on ? L"1" : L"0";
}

} // namespace

BEGIN_MESSAGE_MAP(CSysParamDlg, CDialogEx)
ON_BN_CLICKED(IDC_RADIO_PULSE, &CSysParamDlg::OnPulseMode)
ON_BN_CLICKED(IDC_RADIO_CONTINUOUS, &CSysParamDlg::OnContinuousMode)
ON_BN_CLICKED(IDC_RADIO_MAIN_ENABLE, &CSysParamDlg::OnEnableRadio)
ON_BN_CLICKED(IDC_RADIO_MAIN_DISABLE, &CSysParamDlg::OnEnableRadio)
ON_BN_CLICKED(IDC_RADIO_SHUTTER1_ENABLE, &CSysParamDlg::OnEnableRadio)
ON_BN_CLICKED(IDC_RADIO_SHUTTER1_DISABLE, &CSysParamDlg::OnEnableRadio)
ON_BN_CLICKED(IDC_RADIO_SHUTTER2_ENABLE, &CSysParamDlg::OnEnableRadio)
ON_BN_CLICKED(IDC_RADIO_SHUTTER2_DISABLE, &CSysParamDlg::OnEnableRadio)
ON_BN_CLICKED(IDC_RADIO_SHUTTER3_ENABLE, &CSysParamDlg::OnEnableRadio)
ON_BN_CLICKED(IDC_RADIO_SHUTTER3_DISABLE, &CSysParamDlg::OnEnableRadio)
ON_BN_CLICKED(IDC_RADIO_WAVE_ADJUST_ENABLE, &CSysParamDlg::OnEnableRadio)
ON_BN_CLICKED(IDC_RADIO_SPLIT_DISABLE, &CSysParamDlg::OnSplitDisable)
ON_EN_CHANGE(IDC_EDIT_ENERGY_CORRECTION, &CSysParamDlg::OnEnergyCorrectionChange)
ON_BN_CLICKED(IDC_BTN_PARAM_SAVE, &CSysParamDlg::OnSave)
ON_BN_CLICKED(IDC_BTN_PARAM_CANCEL, &CSysParamDlg::OnCancelButton)
END_MESSAGE_MAP()

CSysParamDlg::CSysParamDlg() : CDialogEx(IDD), m_nPulseMode(1), m_byShutterEnable(0), m_byOptions(0)
{
}

CSysParamDlg::~CSysParamDlg() = default;

// Every opening starts from the file again and applies the stored shutter enables to the
// main window's buttons; nothing is written or sent.
BOOL CSysParamDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_bUnsavedEnablesSent = false;
    // The light mode is read but not shown: its radios are hidden.
    int lightMode = 0;
    m_cfgFile.ReadInt(Section, L"MC", lightMode);
    bool on[std::size(Switches)];
    for (std::size_t i = 0; i < std::size(Switches); ++i)
        on[i] = ReadSwitch(Switches[i]);
    // The function enables first, then the shutters.
    for (std::size_t i = ShutterCount; i < std::size(Switches); ++i)
        ShowSwitch(Switches[i], on[i]);
    for (std::size_t i = 0; i < ShutterCount; ++i)
        ShowSwitch(Switches[i], on[i]);

    int percent = 0;
    m_cfgFile.ReadInt(Section, L"NUM", percent);
    SetDlgItemInt(IDC_EDIT_ENERGY_CORRECTION, static_cast<UINT>(percent), TRUE);
    return TRUE;
}

// A switch is on only when its leading number is exactly 1.
bool CSysParamDlg::ReadSwitch(const Switch& sw)
{
    int value = 0;
    m_cfgFile.ReadInt(Section, sw.key, value);
    return value == 1;
}

void CSysParamDlg::ShowSwitch(const Switch& sw, bool on)
{
    SetSwitchBit(sw, on);
    CheckDlgButton(on ? sw.enableRadio : sw.disableRadio, BST_CHECKED);
    if (sw.mainWindowButton != 0)
        g_pMainDlg->GetDlgItem(sw.mainWindowButton)->EnableWindow(on);
}

int CSysParamDlg::SaveSwitch(const Switch& sw)
{
    const bool on = IsEnableTicked(sw);
    if (sw.mainWindowButton != 0)
        g_pMainDlg->GetDlgItem(sw.mainWindowButton)->EnableWindow(on);
    SetSwitchBit(sw, on);
    return m_cfgFile.WriteString(Section, sw.key, switchText(on));
}

void CSysParamDlg::SetSwitchBit(const Switch& sw, bool on)
{
    BYTE& mask = this->*sw.mask;
    mask = static_cast<BYTE>(on ? mask | sw.bit : mask & ~sw.bit);
}

bool CSysParamDlg::IsEnableTicked(const Switch& sw) const
{
    return IsDlgButtonChecked(sw.enableRadio) == BST_CHECKED;
}

void CSysParamDlg::SendEnableMasks()
{
    g_pMainDlg->SendFrame(enableMaskFrame(m_byShutterEnable, m_byOptions));
}

// The enables are written and sent even when the energy correction is out of range, and the
// dialog stays open for another change.
void CSysParamDlg::OnSave()
{
    CfgSave saved;
    for (const Switch& sw : Switches)
        saved.Note(SaveSwitch(sw));
    SendEnableMasks();
    m_bUnsavedEnablesSent = false;

    int percent = 0;
    if (!ReadEnergyCorrection(percent))
    {
        percent = NoEnergyCorrection;
        SetDlgItemInt(IDC_EDIT_ENERGY_CORRECTION, static_cast<UINT>(percent), TRUE);
    }
    saved.Note(m_cfgFile.WriteInt(Section, L"NUM", percent));
    AfxMessageBox(saved.Failed() ? saved.FailureMessage(SentNotSaved) : CString(L"保存成功！"),
                  MB_OK);
}

// Leaves without writing or sending; an out-of-range correction is only pointed out.
void CSysParamDlg::OnCancelButton()
{
    int percent = 0;
    ReadEnergyCorrection(percent);
    CDialogEx::OnOK();
}

bool CSysParamDlg::ReadEnergyCorrection(int& percent)
{
    percent = static_cast<int>(GetDlgItemInt(IDC_EDIT_ENERGY_CORRECTION, nullptr, TRUE));
    if (percent >= MinEnergyCorrection && percent <= MaxEnergyCorrection)
        return true;
    AfxMessageBox(RangeMessage, MB_OK);
    return false;
}

// The laser hears the operator's choice at the click: every pair's bit follows its "使能"
// radio, as Save derives it. The stored masks and the main window's buttons wait for Save.
void CSysParamDlg::OnEnableRadio()
{
    g_pMainDlg->SendFrame(enableMaskFrame(TickedMask(&CSysParamDlg::m_byShutterEnable),
                                          TickedMask(&CSysParamDlg::m_byOptions)));
    m_bUnsavedEnablesSent = true;
}

BYTE CSysParamDlg::TickedMask(BYTE CSysParamDlg::*mask) const
{
    BYTE ticked = 0;
    for (const Switch& sw : Switches)
        if (sw.mask == mask && IsEnableTicked(sw))
            ticked = static_cast<BYTE>(ticked | sw.bit);
    return ticked;
}

INT_PTR CSysParamDlg::DoModal()
{
    const INT_PTR result = CDialogEx::DoModal();
    if (m_bUnsavedEnablesSent)
        SendEnableMasks();
    m_bUnsavedEnablesSent = false;
    return result;
}

void CSysParamDlg::OnPulseMode()
{
    SetLightMode(IsDlgButtonChecked(IDC_RADIO_PULSE) == BST_CHECKED);
}

void CSysParamDlg::OnContinuousMode()
{
    SetLightMode(IsDlgButtonChecked(IDC_RADIO_CONTINUOUS) != BST_CHECKED);
}

// The poll flag stays as it is: the status replies go on interleaving with this frame.
// Here OUTPUT_LIGHT_MODE set means pulse; the waveform download sets it for continuous (see
// Protocol.h).
void CSysParamDlg::SetLightMode(bool pulse)
{
    g_pMainDlg->SetDlgItemText(IDC_STATIC_LIGHT_MODE,
                               pulse ? LightModePulseText : LightModeContinuousText);
    m_nPulseMode = pulse ? 1 : 0;
    BYTE& outputState = g_pMainDlg->m_byOutputState;
    outputState = static_cast<BYTE>(pulse ? outputState | OUTPUT_LIGHT_MODE
                                          : outputState & ~OUTPUT_LIGHT_MODE);
    g_pMainDlg->SendFrame(outputStateFrame(outputState));
    m_cfgFile.WriteString(Section, L"MC", switchText(pulse));
}

// The beam-split pair is hidden in this edition; its "禁止" radio has nothing to do.
void CSysParamDlg::OnSplitDisable()
{
}

void CSysParamDlg::OnEnergyCorrectionChange()
{
}
