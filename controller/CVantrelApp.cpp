#include "controller/CVantrelApp.h"

#include "controller/CVantrelDlg.h"

BEGIN_MESSAGE_MAP(CVantrelApp, CWinApp)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CVantrelApp::CVantrelApp()
{
    m_dwRestartManagerSupportFlags = AFX_RESTART_MANAGER_SUPPORT_RESTART;
}

CVantrelApp::~CVantrelApp() = default;

BOOL CVantrelApp::InitInstance()
{
    CWinApp::InitInstance();

    CVantrelDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();

    // Not reached in practice: the window's WM_DESTROY ends the process.
    return FALSE;
}
