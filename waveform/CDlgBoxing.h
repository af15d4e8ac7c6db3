#pragma once

#include "platform/ui/Afx.h"
#include "res/resource.h"
#include "waveform/CDlgBOXING2.h"
#include "waveform/CDlgBOXING3.h"

// The modal dialog "波形设置" with its tab control and pages: the waveform page and the ramp
// page. The main window holds it, with its pages, for its whole life; each opening makes the
// windows anew, so the pages are initialised again from cfg.ini and the main window. The
// dialog has no buttons: its close box ends it, and Enter never does.
//
// Which tabs there are and which pages get a window belong to the edition, as do the waveform
// page's download and hidden save buttons (see CDlgBOXING2.h): Vantrel's units
// VantrelWaveformEdition and WaveformDownload define them for Vantrel (two tabs, the ramp page
// included), ClassicWaveformEdition for VantrelClassic (the waveform page alone).
class CDlgBoxing : public CDialog
{
public:
    CDlgBoxing();
    ~CDlgBoxing() override;

    enum
    {
        IDD = IDD_WAVE_SETTINGS_DIALOG
    };

    // The run-time class record's name; the class cannot be created by name.
    static const char* GetRuntimeClassName() { return "CDlgBoxing"; }

    CDlgBOXING2 m_pageWaveform;
    CDlgBOXING3 m_pageRamp;
    CTabCtrl m_tabCtrl;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Defined by the edition: the tabs, the pages' windows, and which page a tab shows.
    BOOL OnInitDialog() override;
    afx_msg void OnTcnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult);

    afx_msg void OnPaint();

    // Makes the page's window from its template as a child of the tab control and places it
    // below the tabs, reaching far beyond the tab control, which clips it.
    void CreatePage(CDialog& page, UINT nIDTemplate);

    DECLARE_MESSAGE_MAP()
};
