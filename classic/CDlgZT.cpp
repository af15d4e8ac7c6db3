/*
 * Builds the start-up notice, which centres itself on its parent as soon as its window is made.
 */
#include "classic/CDlgZT.h"

BEGIN_MESSAGE_MAP(CDlgZT, CDialogEx)
END_MESSAGE_MAP()

CDlgZT::CDlgZT(CWnd* pParent) : CDialogEx(IDD, pParent)
{
}

CDlgZT::~CDlgZT() = default;

BOOL CDlgZT::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CenterWindow();
    return TRUE;
}
