#pragma once

#include "controller/CLaserStatusDlg.h"
#include "controller/CLog.h"
#include "controller/CReadWriteOperate.h"
#include "controller/CSysParamDlg.h"
#include "platform/ui/Afx.h"
#include "protocol/Protocol.h"
#include "res/resource.h"
#include "serial/CComPort.h"

// The notification-area icon's callback message.
constexpr UINT WM_TRAY_NOTIFY = WM_USER + 12101;
// The status poll's timer.
constexpr UINT_PTR POLL_TIMER_ID = 1124;
constexpr UINT POLL_PERIOD_MS = 600;

// The main window: owns the serial port, the cfg.ini access and the log for the whole run,
// shows the laser's state and carries the command buttons, a status bar, a toolbar and an
// icon in the notification area. Closing it ends the process.
class CVantrelDlg : public CDialogEx
{
public:
    explicit CVantrelDlg(CWnd* pParent = nullptr);
    ~CVantrelDlg() override;

    enum
    {
        IDD = IDD_VANTREL_DIALOG
    };

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CImageList m_imageList;
    NOTIFYICONDATAW m_trayIcon;
    CComPort m_ComPort;
    ComPortDCB m_ComPortDCB;
    CReadWriteOperate m_cfgFile;
    int m_bPollEnabled;
    int m_bShutterOpened;
    BYTE m_byOutputState;
    HBITMAP m_hLampRed;
    HBITMAP m_hLampGreen;
    HBITMAP m_hLampYellow;
    CLog m_log;
    CSysParamDlg m_dlgSysParam;
    CLaserStatusDlg m_dlgLaserStatus; // never shown in this edition

    // Sends one whole frame through m_ComPort; 1 when it was written, else 0.
    int SendFrame(Frame frame);
    // Recognises and evaluates the read that stands in g_recvBuffer / g_recvLength.
    void ProcessReceivedReply();

protected:
    HICON m_hIcon;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OpenSerialPort();
    void AddTrayIcon();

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
    afx_msg void OnPowerButton();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClearAlarm();
    afx_msg void OnResetCounter();
    afx_msg void OnMainShutter();
    afx_msg void OnShutter1();
    afx_msg void OnShutter2();
    afx_msg void OnShutter3();
    afx_msg void OnRedLight();
    afx_msg LRESULT OnSerialData(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void CreateStatusBar(const CString& startTime, int windowWidth);
    void CreateToolBar();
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
