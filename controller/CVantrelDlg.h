#pragma once

#include "config/CReadWriteOperate.h"
#include "controller/CLaserStatusDlg.h"
#include "controller/CSysParamDlg.h"
#include "platform/ui/Afx.h"
#include "protocol/Protocol.h"
#include "res/resource.h"
#include "serial/CComPort.h"
#include "waveform/CDlgBoxing.h"

#include <memory>
#include <span>

// The notification-area icon's callback message.
constexpr UINT WM_TRAY_NOTIFY = WM_USER + 12101;
// The status poll's timer; each edition starts it with its own period.
constexpr UINT_PTR POLL_TIMER_ID = 1124;

// The main window: owns the serial port and the cfg.ini access for the whole run, shows the
// laser's state and carries the command buttons, a status bar, a toolbar and an icon in the
// notification area. Closing it ends the process.
//
// Both programs build this one class. This header and the controller library
// (vantrel_controller) hold what both editions share. What one edition alone does lives in
// that edition's unit, an OBJECT library that the program links together with
// vantrel_controller: vantrel/ for Vantrel, classic/ for VantrelClassic. An edition unit
// defines:
//   - the members under "Defined by the edition" below,
//   - CVantrelDlg::EditionState, the state that only that edition keeps (Vantrel's log; the
//     classic window's gauge and start-up window), reached through m_edition,
//   - its own message-map entries with BEGIN_EDITION_MESSAGE_MAP (controller/EditionMessageMap.h),
//     looked up after the shared entries,
//   - the handlers under "Bound by one edition only" that its map binds.
// It builds its OnInitDialog and its report's evaluation from the shared steps declared here and in
// controller/StatusReceiver.h.
class CVantrelDlg : public CDialogEx
{
public:
    explicit CVantrelDlg(CWnd* pParent = nullptr);
    ~CVantrelDlg() override;

    enum
    {
        IDD = IDD_VANTREL_DIALOG
    };

    class EditionState;
    struct EditionStateDeleter
    {
        void operator()(EditionState* state) const;
    };

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CImageList m_imageList;
    NOTIFYICONDATAW m_trayIcon;
    CComPort m_ComPort;
    ComPortDCB m_ComPortDCB;
    CReadWriteOperate m_cfgFile;
    // Whether the poll timer sends its status query. Cleared while a command sends its frames
    // and set again after them: the power command and the output commands (LaserCommands),
    // the waveform download (WaveformDownload). The status receivers set it after an
    // acknowledgement and at the end of a report evaluated to its end (StatusReceiver's
    // finishReport). The system-parameter dialog leaves it alone.
    int m_bPollEnabled;
    // Whether the main shutter was last sent open. Written by the main-shutter command alone;
    // shutter 1's command reads it.
    int m_bShutterOpened;
    // The outputs that CMD_OUTPUT_STATE sends. Written by the output commands (shutters, red
    // light), the system-parameter dialog's light-mode radios and the waveform download, the
    // last two with opposite meanings of OUTPUT_LIGHT_MODE.
    BYTE m_byOutputState;
    HBITMAP m_hLampRed;
    HBITMAP m_hLampGreen;
    HBITMAP m_hLampYellow;
    std::unique_ptr<EditionState, EditionStateDeleter> m_edition;
    CSysParamDlg m_dlgSysParam;
    CLaserStatusDlg m_dlgLaserStatus;
    CDlgBoxing m_dlgBoxing;

    // Sends one whole frame through m_ComPort; 1 when it was written, else 0.
    int SendFrame(Frame frame);

    // Recognises and evaluates the read that stands in g_recvBuffer / g_recvLength: an
    // acknowledgement, the edition's status report, or a read to ignore.
    void ProcessReceivedReply();

    // Defined by the edition.
    // Evaluates the read when it is the edition's status report; false for any other read.
    bool EvaluateStatusReport();
    // A line of the shared commands' log (power, shutters, pilot light, a failed port open):
    // Vantrel writes it to its log, VantrelClassic keeps none.
    void LogLine(const CString& text);
    // The entries of the edition's own message map.
    static const AFX_MSGMAP* GetEditionMessageMap();

protected:
    // A text that the window draws in its own colour on a transparent background.
    struct ColouredText
    {
        int id;
        COLORREF colour;
    };
    // A toolbar button in the toolbar's order; ID_SEPARATOR is a gap without image or text.
    struct ToolBarButton
    {
        UINT command;
        UINT icon;
        const wchar_t* text;
    };

    HICON m_hIcon;

    // Defined by the edition.
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // How long the notified window lets the rest of a reply arrive before its one read.
    static unsigned ReplySettleMs();
    static EditionState* CreateEditionState();
    static std::span<const ColouredText> ColouredTexts();

    // Bound by one edition only, and defined by that edition.
    afx_msg void OnResetCounter();                                  // Vantrel
    afx_msg void OnShowLaserStatus();                               // VantrelClassic
    afx_msg void OnCustomDrawTemp(NMHDR* pNMHDR, LRESULT* pResult); // VantrelClassic
    afx_msg void OnAdvancedSettings();                              // VantrelClassic

    // The steps of initialisation that both editions take, each in its own order.
    // The status bar's two panes share the window's outer width 1 : 2; the second shows the
    // start time in the given format.
    void CreateStatusBar(const CString& firstPane, const wchar_t* startTimeFormat);
    void CreateToolBar(std::span<const ToolBarButton> buttons);
    // Placed once: nothing moves the bars when the window is resized.
    void PlaceControlBars();
    // The buttons' captions and enables, the waveform and light-mode texts, the lamp bitmaps.
    void ShowStartupState();
    void OpenSerialPort();
    void AddTrayIcon();

    afx_msg LRESULT OnSerialData(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnToolTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnAboutBox();
    afx_msg void OnSysExit();
    afx_msg void OnSysParam();
    afx_msg void OnWaveParam();
    afx_msg void OnPowerButton();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClearAlarm();
    afx_msg void OnMainShutter();
    afx_msg void OnShutter1();
    afx_msg void OnShutter2();
    afx_msg void OnShutter3();
    afx_msg void OnRedLight();

    DECLARE_MESSAGE_MAP()

private:
    void SetButtonCaptions();
    void EnableShutterButtons();
    void LoadLampBitmaps();
    void ShowTrayMenu();
    // The output command of the button (main shutter, shutters 1 to 3, red light).
    void RunOutputCommand(int button);
};

// The one main window, for the dialogs that reach its port, flags and texts; set by its
// constructor and never cleared.
extern CVantrelDlg* g_pMainDlg;
