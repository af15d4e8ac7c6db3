/*
 * Sizes and places the settings dialog's pages inside its tab control, and drops Enter before the
 * dialog can act on it. The constructor hands the main window to the waveform page and makes the
 * ramp page through CreateRampPage; CreatePage serves the edition's OnInitDialog.
 */
#include "waveform/CDlgBoxing.h"

namespace
{

// The pages' rectangle reaches this corner of the tab control's client area.
constexpr int PageCorner = 1024;
constexpr int PageLeft = 2;
constexpr int PageTop = 20;

bool isKeyMessage(UINT message)
{
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgBoxing, CDialog)
ON_NOTIFY(TCN_SELCHANGE, IDC_TAB_PAGES, &CDlgBoxing::OnTcnSelchangeTab)
ON_WM_PAINT()
END_MESSAGE_MAP()

CDlgBoxing::CDlgBoxing(CWnd& mainWindow)
    : CDialog(IDD), m_pageWaveform(mainWindow), m_pageRamp(CreateRampPage())
{
}

CDlgBoxing::~CDlgBoxing() = default;

void CDlgBoxing::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TAB_PAGES, m_tabCtrl);
}

void CDlgBoxing::CreatePage(CDialog& page, UINT nIDTemplate)
{
    page.Create(nIDTemplate, &m_tabCtrl);
    CRect client;
    m_tabCtrl.GetClientRect(&client);
    const int left = client.left + PageLeft;
    const int top = client.top + PageTop;
    // Width and height are taken from PageCorner, so the page's far corner always lands at 1024:
    // for a client origin of (0, 0) the page sits at (2, 20) and is 1022 by 1004 pixels.
    page.MoveWindow(left, top, PageCorner - left, PageCorner - top, TRUE);
}

void CDlgBoxing::OnPaint()
{
    // Building the CPaintDC validates the update region; nothing is drawn.
    CPaintDC dc(this);
}

// Enter would end the dialog.
BOOL CDlgBoxing::PreTranslateMessage(MSG* pMsg)
{
    // Key-down, key-up and character messages all carry VK_RETURN for Enter, so each is swallowed
    // by returning TRUE.
    if (isKeyMessage(pMsg->message) && pMsg->wParam == VK_RETURN)
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}
