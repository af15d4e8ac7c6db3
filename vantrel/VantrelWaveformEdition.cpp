// What the waveform settings do in this edition: two tabs, the waveform page and the ramp
// page; the hidden save button of the waveform page. Its download button runs the download
// (WaveformDownload.cpp).

#include "vantrel/CDlgBOXING3.h"
#include "waveform/CDlgBoxing.h"

namespace
{

constexpr int WaveformTab = 0;
constexpr int RampTab = 1;

} // namespace

BOOL CDlgBoxing::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tabCtrl.InsertItem(WaveformTab, L"波形参数设置");
    m_tabCtrl.InsertItem(RampTab, L"渐变参数设置");
    CreatePage(m_pageWaveform, CDlgBOXING2::IDD);
    CreatePage(*m_pageRamp, CDlgBOXING3::IDD);
    m_pageWaveform.ShowWindow(SW_SHOWNORMAL);
    m_pageRamp->ShowWindow(SW_HIDE);
    m_tabCtrl.SetCurSel(WaveformTab);
    return TRUE;
}

void CDlgBoxing::OnTcnSelchangeTab(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    switch (m_tabCtrl.GetCurSel())
    {
    case WaveformTab:
        m_pageWaveform.ShowWindow(SW_SHOW);
        m_pageRamp->ShowWindow(SW_HIDE);
        break;
    case RampTab:
        m_pageWaveform.ShowWindow(SW_HIDE);
        m_pageRamp->ShowWindow(SW_SHOW);
        break;
    default:
        break;
    }
    *pResult = 0;
}

// The hidden button's save: the page as it stands, into the selected number's section.
void CDlgBOXING2::OnBnClickedSave()
{
    SaveWaveformAndTell();
}
