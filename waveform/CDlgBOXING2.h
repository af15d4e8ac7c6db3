#pragma once

#include "config/CReadWriteOperate.h"
#include "config/CfgSave.h"
#include "platform/ui/Afx.h"
#include "res/resource.h"
#include "waveform/WavePoint.h"

#include <array>

// The waveform page, the first tab of the waveform settings: the fifteen inflection points of
// one of the 32 numbered waveforms with their input filters, the light mode and its power
// fields, the energy fields, and the chart of the points drawn straight onto the page. The
// waveform lives in the edits, in the point tables (refreshed whenever the curve is drawn)
// and in its cfg.ini section BOXING0 to BOXING31, moved key by key by the store.
//
// The object lives as long as the main window; its window is made anew, and initialised
// again, at every opening of the settings.
class CDlgBOXING2 : public CDialog
{
public:
    // mainWindow: the window whose waveform-number text (IDC_STATIC_WAVE_NO) the page loads at
    // each opening and sets at each choice of a number.
    explicit CDlgBOXING2(CWnd& mainWindow);
    ~CDlgBOXING2() override;

    enum
    {
        IDD = IDD_WAVE_PAGE
    };

    // The run-time class record's name; the class cannot be created by name.
    static const char* GetRuntimeClassName() { return "CDlgBOXING2"; }

    // The 33 texts of a waveform in the order the page is filled: time 1, power 1 ... power
    // 15, peak power, frequency, average power.
    static constexpr int WaveformTextCount = 2 * WavePointCount + 3;
    using WaveformTexts = std::array<CString, WaveformTextCount>;

    CReadWriteOperate m_cfgFile;
    CEdit m_editTime1, m_editTime2, m_editTime3, m_editTime4, m_editTime5, m_editTime6, m_editTime7,
        m_editTime8, m_editTime9, m_editTime10, m_editTime11, m_editTime12, m_editTime13,
        m_editTime14, m_editTime15;
    CEdit m_editPower1, m_editPower2, m_editPower3, m_editPower4, m_editPower5, m_editPower6,
        m_editPower7, m_editPower8, m_editPower9, m_editPower10, m_editPower11, m_editPower12,
        m_editPower13, m_editPower14, m_editPower15;
    WavePoint m_wavePoints[WavePointCount];
    int m_nPointCount; // point frames of the running download (Vantrel's alone)
    CComboBox m_comboWaveNo;
    CComboBox m_comboLightMode;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Every point edit "0", the pulse radio checked and "脉冲" selected.
    void ResetPoints();
    // The point edits, read as decimal numbers, into m_wavePoints and g_WavePoints.
    void ReadPoints();
    // Reads the points and draws their curve over what the page shows.
    void DrawWaveform();
    // The largest whole number of the time edits, at least 0.
    int GetMaxTime();

    // The waveform store.
    // Fills the page from the section that the number text names; a text that names none
    // leaves every field empty with "脉冲" selected.
    void LoadWaveform(CString numberText);
    // Writes the page into the section of the selected number, all 35 keys in their order.
    CfgSave SaveWaveform();
    // The save of the hidden button: a failure is told.
    void SaveWaveformAndTell();
    // A save that cfg.ini did not take is told in a box owned by the page, after the lead.
    void TellFailedSave(const CfgSave& saved, const CString& lead);

    // Defined by the edition: in Vantrel the download (WaveformDownload) and a plain save
    // (VantrelWaveformEdition); in VantrelClassic no download, and a save that draws the curve
    // first (ClassicWaveformEdition). The other members are shared by both.
    afx_msg void OnBnClickedDownload();
    afx_msg void OnBnClickedSave();

    afx_msg void OnCbnSelchangeWaveNo();
    afx_msg void OnBnClickedPulse();
    afx_msg void OnBnClickedContinuous();
    afx_msg void OnCbnSelchangeLightMode();
    afx_msg void OnEnChangeTime(UINT nID);
    afx_msg void OnEnChangePower(UINT nID);
    afx_msg void OnPaint();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

private:
    void FillPage(const WaveformTexts& texts);
    void ReadPage(WaveformTexts& texts) const;
    // Pulse: peak power and frequency enabled, average power disabled; continuous the other
    // way round.
    void EnablePowerFields(bool pulse);
    // MC alone, into the section of the selected number's position.
    void StoreLightMode(int lightMode);

    CWnd& m_mainWindow;
};
