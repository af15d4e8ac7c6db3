#pragma once

#include "config/CReadWriteOperate.h"
#include "platform/ui/Afx.h"
#include "res/resource.h"

// The system parameters of cfg.ini section SYSTEM: which shutters may be used, the
// waveform-adjust and beam-split enables and the energy correction that the waveform
// download applies. Saving writes them, enables the main window's shutter buttons to match
// and tells the laser the enables. The main window keeps one for the whole run and shows it
// modally.
class CSysParamDlg : public CDialogEx
{
public:
    CSysParamDlg();
    ~CSysParamDlg() override;

    enum
    {
        IDD = IDD_SYS_PARAM_DIALOG
    };

    // The run-time class record's name; the class cannot be created by name.
    static const char* GetRuntimeClassName() { return "CSysParamDlg"; }

    // One enable of section SYSTEM: its key, its bit in one of the two masks, its radio pair
    // and, for a shutter, the main window's button that it enables.
    struct Switch
    {
        const wchar_t* key;
        BYTE CSysParamDlg::*mask;
        BYTE bit;
        int enableRadio;
        int disableRadio;
        int mainWindowButton; // 0: none
    };

    int m_nPulseMode;       // 1 pulse, 0 continuous
    BYTE m_byShutterEnable; // first mask of CMD_ENABLE_MASK: ENABLE_MAIN_SHUTTER...
    BYTE m_byOptions;       // second mask: ENABLE_WAVE_ADJUST, ENABLE_BEAM_SPLIT
    CReadWriteOperate m_cfgFile;

    // However the dialog ends, a laser that heard enables from radio clicks since the opening
    // or the last Save hears the stored masks again, so that it agrees with cfg.ini and the
    // main window's buttons.
    INT_PTR DoModal() override;

protected:
    BOOL OnInitDialog() override;

    afx_msg void OnPulseMode();
    afx_msg void OnContinuousMode();
    afx_msg void OnEnableRadio();
    afx_msg void OnSave();
    afx_msg void OnCancelButton();
    afx_msg void OnSplitDisable();
    afx_msg void OnEnergyCorrectionChange();

    DECLARE_MESSAGE_MAP()

private:
    bool ReadSwitch(const Switch& sw);
    void ShowSwitch(const Switch& sw, bool on);
    // The result of the key's write.
    int SaveSwitch(const Switch& sw);
    void SetSwitchBit(const Switch& sw, bool on);
    bool IsEnableTicked(const Switch& sw) const;
    void SendEnableMasks();
    // The mask as the ticked "使能" radios of its switches give it.
    BYTE TickedMask(BYTE CSysParamDlg::*mask) const;
    void SetLightMode(bool pulse);
    // The energy correction as the edit holds it; false (after the range message) when it is
    // outside 80 to 120.
    bool ReadEnergyCorrection(int& percent);

    // A radio click has sent masks other than the stored ones.
    bool m_bUnsavedEnablesSent = false;
};
