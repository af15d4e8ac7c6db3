#pragma once

#include "config/CReadWriteOperate.h"
#include "config/CfgSave.h"
#include "platform/ui/Afx.h"
#include "res/resource.h"

// Vantrel's ramp page, the second tab of the waveform settings: start and end ratio, rise and
// fall step, hold count and the waveform they apply to, kept in cfg.ini section UPDOWN.
// Ticking "启用" sends them to the laser in CMD_RAMP and stores them; clearing it stores the
// values of the last tick and sends nothing.
class CDlgBOXING3 : public CDialog
{
public:
    CDlgBOXING3();
    ~CDlgBOXING3() override;

    enum
    {
        IDD = IDD_RAMP_PAGE
    };

    // The run-time class record's name; the class cannot be created by name.
    static const char* GetRuntimeClassName() { return "CDlgBOXING3"; }

    CReadWriteOperate m_cfgFile;
    CEdit m_editStart;
    CEdit m_editUp;
    CEdit m_editHold;
    CEdit m_editEnd;
    CEdit m_editDown;
    // What the file held when the page was made, or what the last tick read from the edits.
    int m_nStart;
    int m_nEnd;
    int m_nUp;
    int m_nDown;
    int m_nHold;
    int m_nWave;
    int m_nCheck; // 1 ramp enabled, 0 disabled
    CEdit m_editWave;

    afx_msg void OnBnClickedEnable();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

private:
    CfgSave StoreValues();
};
