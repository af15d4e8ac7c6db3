#pragma once

#include "platform/ui/Afx.h"
#include "res/resource.h"

// The laser-status dialog: one lamp per alarm code that the laser reports, all green when it
// opens. The main window keeps one for the whole run; Vantrel never shows it.
class CLaserStatusDlg : public CDialogEx
{
public:
    CLaserStatusDlg();
    ~CLaserStatusDlg() override;

    enum
    {
        IDD = IDD_LASER_STATUS_DIALOG
    };

    // The run-time class record's name; the class cannot be created by name.
    static const char* GetRuntimeClassName() { return "CLaserStatusDlg"; }

    // Turns the lamp of a listed alarm code red and leaves the others as they are; the
    // dialog's window must exist. Any other code changes nothing.
    void UpdateAlarmLamp(int code);

    BYTE m_bBlink;
    // The dialog's own lamp bitmaps, loaded at every opening and released when it closes.
    HBITMAP m_hLampRed;
    HBITMAP m_hLampGreen;

protected:
    BOOL OnInitDialog() override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
