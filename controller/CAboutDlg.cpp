/*
 * Builds the about box from its dialog template; it handles no messages of its own.
 */
#include "controller/CAboutDlg.h"

CAboutDlg::CAboutDlg() : CDialogEx(IDD)
{
}

BEGIN_MESSAGE_MAP(CAboutDlg, CDialogEx)
END_MESSAGE_MAP()
