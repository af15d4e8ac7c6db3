// What Vantrel's main window alone does: its initialisation with the log and the two-button
// toolbar, its 600 ms poll, its log lines, the weld-counter reset and its text colours.

#include "vantrel/VantrelEdition.h"

#include "controller/EditionMessageMap.h"

namespace
{

constexpr UINT PollPeriodMs = 600;

} // namespace

BEGIN_EDITION_MESSAGE_MAP()
ON_BN_CLICKED(IDC_BTN_RESET_COUNTER, &CVantrelDlg::OnResetCounter)
END_EDITION_MESSAGE_MAP()

DEFINE_EDITION_STATE()

void CVantrelDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
}

// The log's first line comes before anything else is set up, and nothing is sent before the
// first poll tick.
BOOL CVantrelDlg::OnInitDialog()
{
    static const ToolBarButton ToolBarButtons[] = {
        {ID_SYS_PARAM, IDI_SYS_PARAM, L"系统参数"},
        {ID_SEPARATOR, 0, nullptr},
        {ID_WAVE_PARAM, IDI_WAVE_PARAM, L"波形参数"},
    };

    CDialogEx::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    CLog& log = m_edition->m_log;
    log.Open((log.GetExeDir() + L"log").c_str());
    LogLine(L"open");

    CreateStatusBar(L"", L"开始时间：%y年%m月%d日 %H:%M:%S");
    CreateToolBar(ToolBarButtons);
    PlaceControlBars();
    ShowStartupState();

    OpenSerialPort();
    SetTimer(POLL_TIMER_ID, PollPeriodMs, nullptr);
    AddTrayIcon();
    return TRUE;
}

void CVantrelDlg::LogLine(const CString& text)
{
    m_edition->m_log.Write(text);
}

std::span<const CVantrelDlg::ColouredText> CVantrelDlg::ColouredTexts()
{
    static const ColouredText Texts[] = {
        {IDC_STATIC_LIGHT_MODE, RGB(0, 255, 0)},
        {IDC_STATIC_ALARM_TEXT, RGB(255, 0, 0)},
    };
    return Texts;
}

// The count shown changes only with the next status report.
void CVantrelDlg::OnResetCounter()
{
    SendFrame(commandFrame(CMD_RESET_COUNTER));
}
