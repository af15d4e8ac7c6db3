/*
 * The shared half of the main window: its construction, the start-up steps that each edition's
 * OnInitDialog calls in its own order (status bar, toolbar, start-up texts and lamps, serial port,
 * notification-area icon), and the window handlers both editions keep. The message map lists the
 * shared entries and names EditionEntries as its base, so a message with no entry here is looked
 * up in the edition's own map. The constructor publishes the window through g_pMainDlg, which the
 * member dialogs use to reach its port, buttons and output flags. Closing the window ends the
 * process in OnDestroy.
 */
#include "controller/CVantrelDlg.h"

#include "config/WaveformTerms.h"
#include "controller/CAboutDlg.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <ctime>
#include <cwchar>
#include <iterator>
#include <vector>

// Set only once every member, the member dialogs included, has been constructed, since the
// constructor's body runs after them.
CVantrelDlg* g_pMainDlg = nullptr;

namespace
{

// Pane 0 shows a message and pane 1 the start time; CreateStatusBar's SetPaneInfo and SetPaneText
// use these same indices.
const UINT StatusBarIndicators[] = {ID_INDICATOR_MESSAGE, ID_INDICATOR_START_TIME};

// The red light's button belongs here as well, so it also starts with the caption "开启".
const int ShutterButtons[] = {IDC_BTN_MAIN_SHUTTER, IDC_BTN_SHUTTER1, IDC_BTN_SHUTTER2,
                              IDC_BTN_SHUTTER3, IDC_BTN_RED_LIGHT};

// wcsftime returns 0 when the text does not fit in 128 characters, and the result is then an empty
// string.
CString formatLocalTime(const wchar_t* format, std::int64_t time)
{
    const std::time_t seconds = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    wchar_t text[128];
    const std::size_t count = std::wcsftime(text, std::size(text), format, &local);
    return CString(text, count);
}

// The image list keeps its own copy of the icon.
void addIconImage(CImageList& images, UINT iconId)
{
    HICON icon = LoadIcon(iconId);
    images.Add(icon);
    DestroyIcon(icon);
}

// The edition's entries are looked up after the shared ones.
struct EditionEntries
{
    static const AFX_MSGMAP* GetThisMessageMap() { return CVantrelDlg::GetEditionMessageMap(); }
};

} // namespace

// EditionEntries stands where the base class usually goes, so the lookup falls through to the
// edition's map rather than straight to CDialogEx.
BEGIN_MESSAGE_MAP(CVantrelDlg, EditionEntries)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_CTLCOLOR()
ON_MESSAGE(WM_TRAY_NOTIFY, &CVantrelDlg::OnTrayNotify)
ON_WM_DESTROY()
ON_WM_SIZE()
ON_NOTIFY_EX(TTN_NEEDTEXTW, 0, &CVantrelDlg::OnToolTipText)
ON_COMMAND(IDM_ABOUTBOX, &CVantrelDlg::OnAboutBox)
ON_COMMAND(ID_SYS_EXIT, &CVantrelDlg::OnSysExit)
ON_COMMAND(ID_SYS_PARAM, &CVantrelDlg::OnSysParam)
ON_COMMAND(ID_WAVE_PARAM, &CVantrelDlg::OnWaveParam)
ON_BN_CLICKED(IDC_BTN_POWER, &CVantrelDlg::OnPowerButton)
ON_WM_TIMER()
ON_BN_CLICKED(IDC_BTN_CLEAR_ALARM, &CVantrelDlg::OnClearAlarm)
ON_BN_CLICKED(IDC_BTN_MAIN_SHUTTER, &CVantrelDlg::OnMainShutter)
ON_BN_CLICKED(IDC_BTN_SHUTTER1, &CVantrelDlg::OnShutter1)
ON_BN_CLICKED(IDC_BTN_SHUTTER2, &CVantrelDlg::OnShutter2)
ON_BN_CLICKED(IDC_BTN_SHUTTER3, &CVantrelDlg::OnShutter3)
ON_BN_CLICKED(IDC_BTN_RED_LIGHT, &CVantrelDlg::OnRedLight)
ON_MESSAGE(WM_COMPORT_NOTIFY, &CVantrelDlg::OnSerialData)
END_MESSAGE_MAP()

CVantrelDlg::CVantrelDlg(CWnd* pParent)
    : CDialogEx(IDD, pParent), m_ComPortDCB{0, 1, 115200, 8, 0, 0}, m_bPollEnabled(1),
      m_bShutterOpened(0), m_byOutputState(0), m_hLampRed(nullptr), m_hLampGreen(nullptr),
      m_hLampYellow(nullptr), m_edition(CreateEditionState()), m_dlgBoxing(*this)
{
    // Destroyed in the destructor, together with the lamp bitmaps.
    m_hIcon = LoadIcon(IDR_MAINFRAME);
    g_pMainDlg = this;
}

// The lamp bitmaps and the icon are the window's own: it gives them back when it goes.
CVantrelDlg::~CVantrelDlg()
{
    for (HBITMAP lamp : {m_hLampRed, m_hLampGreen, m_hLampYellow})
        DeleteObject(lamp);
    DestroyIcon(m_hIcon);
}

void CVantrelDlg::CreateStatusBar(const CString& firstPane, const wchar_t* startTimeFormat)
{
    const CString startTime = formatLocalTime(startTimeFormat, platform::currentTime());
    CRect windowRect;
    GetWindowRect(&windowRect);
    // The outer width, frame included. For a window 901 wide, pane 0 gets 300 and pane 1 gets 600,
    // because integer division drops the remainders.
    const int width = windowRect.Width();
    m_wndStatusBar.Create(this);
    m_wndStatusBar.SetIndicators(StatusBarIndicators,
                                 static_cast<int>(std::size(StatusBarIndicators)));
    m_wndStatusBar.SetPaneInfo(0, ID_INDICATOR_MESSAGE, SBPS_NORMAL, width / 3);
    m_wndStatusBar.SetPaneInfo(1, ID_INDICATOR_START_TIME, SBPS_NORMAL, 2 * width / 3);
    m_wndStatusBar.SetPaneText(0, firstPane);
    m_wndStatusBar.SetPaneText(1, startTime);
}

// The n-th button that is not a gap shows the n-th icon.
void CVantrelDlg::CreateToolBar(std::span<const ToolBarButton> buttons)
{
    std::vector<UINT> commands;
    m_imageList.Create(32, 32, ILC_COLOR24, 2, 5);
    for (const ToolBarButton& button : buttons)
    {
        // Gaps go into the command list too, so each button's toolbar position matches its place
        // in buttons; CommandToIndex later finds that position to set the text.
        commands.push_back(button.command);
        if (button.command != ID_SEPARATOR)
            addIconImage(m_imageList, button.icon);
    }

    m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                          WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS);
    m_wndToolBar.SetButtons(commands.data(), static_cast<int>(commands.size()));
    for (const ToolBarButton& button : buttons)
        if (button.command != ID_SEPARATOR)
            m_wndToolBar.SetButtonText(m_wndToolBar.CommandToIndex(button.command), button.text);
    m_wndToolBar.GetToolBarCtrl().SetImageList(&m_imageList);
    // Buttons of 80 by 80 leave room for the text below the 32-by-32 image.
    m_wndToolBar.SetSizes(CSize(80, 80), CSize(32, 32));
}

void CVantrelDlg::PlaceControlBars()
{
    // The status bar and the toolbar take their places at the edges of the client area.
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
}

void CVantrelDlg::ShowStartupState()
{
    SetButtonCaptions();
    EnableShutterButtons();
    SetDlgItemText(IDC_STATIC_LIGHT_MODE, LightModePulseText);
    SetDlgItemText(IDC_STATIC_WAVE_NO, L"0");
    LoadLampBitmaps();
}

void CVantrelDlg::SetButtonCaptions()
{
    SetDlgItemText(IDC_BTN_POWER, L"开机");
    for (const int button : ShutterButtons)
        SetDlgItemText(button, L"开启");
}

void CVantrelDlg::EnableShutterButtons()
{
    // Only the main shutter follows cfg.ini here, and only when SYSTEM/MAIN reads exactly 1.
    // Shutters 1 to 3 stay disabled until the system-parameter dialog shows or saves their
    // enables. The red light keeps its enable.
    int mainShutter = 0;
    m_cfgFile.ReadInt(L"SYSTEM", L"MAIN", mainShutter);
    GetDlgItem(IDC_BTN_MAIN_SHUTTER)->EnableWindow(mainShutter == 1);
    GetDlgItem(IDC_BTN_SHUTTER1)->EnableWindow(FALSE);
    GetDlgItem(IDC_BTN_SHUTTER2)->EnableWindow(FALSE);
    GetDlgItem(IDC_BTN_SHUTTER3)->EnableWindow(FALSE);
}

void CVantrelDlg::LoadLampBitmaps()
{
    m_hLampRed = LoadBitmap(IDB_LAMP_RED);
    m_hLampGreen = LoadBitmap(IDB_LAMP_GREEN);
    m_hLampYellow = LoadBitmap(IDB_LAMP_YELLOW);
}

void CVantrelDlg::OpenSerialPort()
{
    int portNumber = 0;
    m_cfgFile.ReadInt(L"COMPORT", L"Port", portNumber);
    // These settings replace the ones the constructor gave.
    m_ComPortDCB.hNotifyWnd = m_hWnd;
    m_ComPortDCB.nPortNumber = portNumber;
    m_ComPortDCB.dwBaudRate = 9600;
    m_ComPortDCB.byByteSize = 8;
    m_ComPortDCB.byParity = 0;
    m_ComPortDCB.byStopBits = 0;
    // A port that is already open keeps the settings it was opened with.
    if (m_ComPort.ComPortIsOpen())
        return;
    if (m_ComPort.OpenComPort(m_ComPortDCB))
    {
        // Whatever was pending on the freshly opened port is discarded before the first poll.
        m_ComPort.ClearComPort();
        return;
    }
    // On failure the operator is told and the edition's log gets the line; the window carries on
    // with a closed port.
    MessageBox(L"串口打开失败,关闭软件！", nullptr, MB_OK);
    LogLine(L"串口打开失败,关闭软件");
}

void CVantrelDlg::AddTrayIcon()
{
    m_trayIcon.cbSize = sizeof(NOTIFYICONDATAW);
    m_trayIcon.hWnd = m_hWnd;
    // The same ID that OnTrayNotify checks in wParam and that OnSize asks about before it hides
    // the window.
    m_trayIcon.uID = IDR_MAINFRAME;
    m_trayIcon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_trayIcon.uCallbackMessage = WM_TRAY_NOTIFY;
    m_trayIcon.hIcon = m_hIcon;
    // At most size - 1 characters are copied, so the last element of szTip is never overwritten.
    std::wcsncpy(m_trayIcon.szTip, L"服务器程序", std::size(m_trayIcon.szTip) - 1);
    Shell_NotifyIconW(NIM_ADD, &m_trayIcon);
}

LRESULT CVantrelDlg::OnTrayNotify(WPARAM wParam, LPARAM lParam)
{
    // Notifications from any other icon are ignored.
    if (wParam != IDR_MAINFRAME)
        return 1;
    switch (static_cast<UINT>(lParam))
    {
    case WM_LBUTTONDOWN:
        // Brings back the window that OnSize hid when it was minimised.
        ShowWindow(SW_SHOWNORMAL);
        SetForegroundWindow();
        break;
    case WM_RBUTTONUP:
        ShowTrayMenu();
        break;
    default:
        break;
    }
    return 0;
}

// "关闭" posts IDCANCEL, which ends the dialog as the close box does.
void CVantrelDlg::ShowTrayMenu()
{
    POINT cursor;
    GetCursorPos(&cursor);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, IDCANCEL, L"关闭");
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, this);
    menu.DestroyMenu();
}

void CVantrelDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // Hidden, the window comes back only through the notification-area icon. While the icon is
    // not shown (no notification area yet, or it went away) the window stays minimised in the
    // task bar, where the operator can reach it.
    if (nType == SIZE_MINIMIZED && platform::isNotifyIconShown(m_hWnd, IDR_MAINFRAME))
        ShowWindow(SW_HIDE);
}

void CVantrelDlg::OnPaint()
{
    if (!IsIconic())
    {
        CDialogEx::OnPaint();
        return;
    }
    CPaintDC dc(this);
    // When minimised, the window paints the icon centred in the client area. For a 36-by-36 client
    // and a 32-pixel icon, x = (36 - 32 + 1) / 2 = 2.
    SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    const int x = (rect.Width() - cxIcon + 1) / 2;
    const int y = (rect.Height() - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CVantrelDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

HBRUSH CVantrelDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The dialog's own brush is always returned; listed controls change only their text colour and
    // background mode.
    const HBRUSH brush = CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd == nullptr)
        return brush;
    const int id = pWnd->GetDlgCtrlID();
    const std::span<const ColouredText> texts = ColouredTexts();
    // If an ID is listed more than once, the first entry gives the colour.
    const auto text = std::find_if(texts.begin(), texts.end(),
                                   [id](const ColouredText& t) { return t.id == id; });
    if (text != texts.end())
    {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(text->colour);
    }
    return brush;
}

BOOL CVantrelDlg::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    const UINT nID = static_cast<UINT>(pNMHDR->idFrom);
    // Returning FALSE lets other handlers supply the text for tips that are not toolbar buttons.
    if (nID == 0)
        return FALSE;
    const int index = m_wndToolBar.CommandToIndex(nID);
    if (index < 0)
        return FALSE;
    auto* pTTT = reinterpret_cast<TOOLTIPTEXTW*>(pNMHDR);
    const CString text = m_wndToolBar.GetButtonText(index);
    // The button's text is cut to fit szText, one element being kept for the terminator.
    const std::size_t count = std::min(text.size(), std::size(pTTT->szText) - 1);
    std::copy_n(text.begin(), count, pTTT->szText);
    pTTT->szText[count] = L'\0';
    pTTT->lpszText = pTTT->szText;
    *pResult = 0;
    return TRUE;
}

void CVantrelDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // The system uses the low four bits of a system command's ID, so they are masked off before
    // the comparison.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX)
        OnAboutBox();
    else
        CDialogEx::OnSysCommand(nID, lParam);
}

void CVantrelDlg::OnAboutBox()
{
    CAboutDlg dlgAbout;
    dlgAbout.DoModal();
}

void CVantrelDlg::OnDestroy()
{
    CDialogEx::OnDestroy();
    // Removes the icon before the process ends, so no icon of a dead process stays in the
    // notification area.
    Shell_NotifyIconW(NIM_DELETE, &m_trayIcon);
    // The process ends here: the window's destructor does not run and the port is released
    // with the process.
    ExitProcess(0);
}

void CVantrelDlg::OnSysExit()
{
    // Ends the process at once, without destroying the window first.
    ExitProcess(0);
}

void CVantrelDlg::OnSysParam()
{
    // The same dialog object serves every opening; its DoModal resends the stored enables after
    // radio clicks that were not saved.
    m_dlgSysParam.DoModal();
}

void CVantrelDlg::OnWaveParam()
{
    m_dlgBoxing.DoModal();
}
