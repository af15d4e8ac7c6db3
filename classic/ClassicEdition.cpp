// What VantrelClassic's main window alone does: its initialisation with the menu bar, the
// start-up window and the temperature gauge, the four-slot toolbar, the 400 ms poll, no log,
// the laser-status command, the advanced-settings button and its text colour.

#include "classic/ClassicEdition.h"

#include "controller/EditionMessageMap.h"
#include "platform/system/ProgramStart.h"
#include "res/ClassicResource.h"

namespace
{

constexpr UINT PollPeriodMs = 400;
constexpr int GaugeLow = 0;
constexpr int GaugeHigh = 100;
// The motion-control program of the high-speed beam split, on drive D:.
constexpr const wchar_t* MotionControlProgram = L"D:\\StageJog.exe";

} // namespace

BEGIN_EDITION_MESSAGE_MAP()
ON_COMMAND(ID_LASER_STATUS, &CVantrelDlg::OnShowLaserStatus)
ON_NOTIFY(NM_CUSTOMDRAW, IDC_PROGRESS_TEMP, &CVantrelDlg::OnCustomDrawTemp)
ON_BN_CLICKED(IDC_BTN_ADVANCED, &CVantrelDlg::OnAdvancedSettings)
END_EDITION_MESSAGE_MAP()

DEFINE_EDITION_STATE()

// The gauge paints itself.
void CVantrelDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROGRESS_TEMP, m_edition->m_progressTemp);
}

// The start-up window exists before the port opens; nothing is sent before the first poll
// tick.
BOOL CVantrelDlg::OnInitDialog()
{
    static const ToolBarButton ToolBarButtons[] = {
        {ID_SYS_PARAM, IDI_SYS_PARAM, L"系统参数"},
        {ID_SEPARATOR, 0, nullptr},
        {ID_WAVE_PARAM, IDI_WAVE_PARAM, L"波形参数"},
        {ID_LASER_STATUS, IDI_LASER_STATUS, L"激光器状态"},
    };

    CDialogEx::OnInitDialog();
    m_edition->m_menu.LoadMenu(IDR_MAIN_MENU);
    SetMenu(&m_edition->m_menu);
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    m_edition->m_pDlgInit = std::make_unique<CDlgZT>();
    m_edition->m_pDlgInit->Create(IDD_DLG_ZT, this);

    CreateStatusBar(L"Korvex", L"%y年%m月%d日 %H:%M:%S");
    CreateToolBar(ToolBarButtons);
    PlaceControlBars();
    ShowStartupState();

    OpenSerialPort();
    m_edition->m_progressTemp.SetRange(GaugeLow, GaugeHigh);
    SetTimer(POLL_TIMER_ID, PollPeriodMs, nullptr);
    AddTrayIcon();
    return TRUE;
}

// This edition keeps no log.
void CVantrelDlg::LogLine(const CString&)
{
}

std::span<const CVantrelDlg::ColouredText> CVantrelDlg::ColouredTexts()
{
    static const ColouredText Texts[] = {{IDC_STATIC_LIGHT_MODE, RGB(0, 255, 0)}};
    return Texts;
}

void CVantrelDlg::OnShowLaserStatus()
{
    m_dlgLaserStatus.DoModal();
}

// The gauge draws itself entirely; the notification asks for the default drawing.
void CVantrelDlg::OnCustomDrawTemp(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

// Every OK starts the program again, also while an earlier one runs; it is not waited for,
// and a program that cannot be started changes nothing here.
void CVantrelDlg::OnAdvancedSettings()
{
    if (MessageBox(L"需要高速分光吗？", nullptr, MB_OKCANCEL) == IDOK)
        platform::startProgram(MotionControlProgram);
}
