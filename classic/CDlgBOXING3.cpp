/*
 * Both button handlers share one empty method, so clicks on the check box and on the spare control
 * change nothing.
 */
#include "classic/CDlgBOXING3.h"

#include "waveform/CDlgBoxing.h"

DEFINE_RAMP_PAGE()

BEGIN_MESSAGE_MAP(CDlgBOXING3, CDialog)
ON_BN_CLICKED(IDC_CHECK_RAMP_ENABLE, &CDlgBOXING3::OnBnClickedIgnored)
ON_BN_CLICKED(IDC_RAMP_SPARE, &CDlgBOXING3::OnBnClickedIgnored)
END_MESSAGE_MAP()

CDlgBOXING3::CDlgBOXING3() : CDialog(IDD)
{
}

CDlgBOXING3::~CDlgBOXING3() = default;

BOOL CDlgBOXING3::OnInitDialog()
{
    CDialog::OnInitDialog();
    return TRUE;
}

void CDlgBOXING3::OnBnClickedIgnored()
{
}
