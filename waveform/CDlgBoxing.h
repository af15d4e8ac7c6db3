#pragma once

#include "platform/ui/Afx.h"
#include "res/resource.h"
#include "waveform/CDlgBOXING2.h"

#include <memory>

// The ramp page is each edition's own class: Vantrel's in vantrel/CDlgBOXING3.h, the empty one
// of VantrelClassic in classic/CDlgBOXING3.h. The shared code only holds it.
class CDlgBOXING3;

// The modal dialog "波形设置" with its tab control and pages: the waveform page and, in
// Vantrel, the ramp page. The main window holds it, with its pages, for its whole life; each
// opening makes the windows anew, so the pages are initialised again from cfg.ini and the
// main window. The dialog has no buttons: its close box ends it, and Enter never does.
//
// Which tabs there are, and what the waveform page's download and hidden save buttons do,
// belongs to the edition (VantrelWaveformEdition.cpp and WaveformDownload.cpp for Vantrel,
// ClassicWaveformEdition.cpp for VantrelClassic), and so does the ramp page's class: the
// edition's unit writes DEFINE_RAMP_PAGE() once.
class CDlgBoxing : public CDialog
{
public:
    // mainWindow: the window that holds the settings; the dialog hands it to the waveform page.
    explicit CDlgBoxing(CWnd& mainWindow);
    ~CDlgBoxing() override;

    enum
    {
        IDD = IDD_WAVE_SETTINGS_DIALOG
    };

    // The run-time class record's name; the class cannot be created by name.
    static const char* GetRuntimeClassName() { return "CDlgBoxing"; }

    struct RampPageDeleter
    {
        void operator()(CDlgBOXING3* page) const;
    };

    CDlgBOXING2 m_pageWaveform;
    std::unique_ptr<CDlgBOXING3, RampPageDeleter> m_pageRamp;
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

private:
    static CDlgBOXING3* CreateRampPage();

    DECLARE_MESSAGE_MAP()
};

// The ramp page is made and deleted where its class is complete.
#define DEFINE_RAMP_PAGE()                                                                         \
    CDlgBOXING3* CDlgBoxing::CreateRampPage()                                                      \
    {                                                                                              \
        return new CDlgBOXING3;                                                                    \
    }                                                                                              \
    void CDlgBoxing::RampPageDeleter::operator()(CDlgBOXING3* page) const                          \
    {                                                                                              \
        delete page;                                                                               \
    }
