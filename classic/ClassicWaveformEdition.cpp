// What the waveform settings do in VantrelClassic: one tab with the waveform page and no ramp
// page window; the download button does nothing, so no waveform or ramp frame is ever sent;
// the hidden save button draws the curve, then saves it.

#include "waveform/CDlgBoxing.h"

namespace
{

constexpr int WaveformTab = 0;

} // namespace

BOOL CDlgBoxing::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tabCtrl.InsertItem(WaveformTab, L"波形参数设置");
    CreatePage(m_pageWaveform, CDlgBOXING2::IDD);
    m_pageWaveform.ShowWindow(SW_SHOWNORMAL);
    m_tabCtrl.SetCurSel(WaveformTab);
    return TRUE;
}

void CDlgBoxing::OnTcnSelchangeTab(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    if (m_tabCtrl.GetCurSel() == WaveformTab)
        m_pageWaveform.ShowWindow(SW_SHOW);
    *pResult = 0;
}

// This edition has no waveform download: nothing is checked, shown, sent or stored.
void CDlgBOXING2::OnBnClickedDownload()
{
}

// The points as the edits hold them are drawn first, then saved into the selected number's
// section.
void CDlgBOXING2::OnBnClickedSave()
{
    DrawWaveform();
    SaveWaveformAndTell();
}
