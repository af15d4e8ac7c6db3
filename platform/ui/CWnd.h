#pragma once

#include "platform/system/CString.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageMap.h"

class CDC;
class CMenu;

// A window of the ui layer. The object and the window are separate, as on the platform: the
// object exists first; creating a window (a dialog from its template, a control bar) gives
// m_hWnd, a handle of the window registry; destroying the window sets m_hWnd back to 0 and
// leaves the object. Every message for the window (SendMessage, PostMessage, the layer's own
// input, timer and paint messages) arrives in WindowProc, which looks through the message
// maps and falls back to DefWindowProc.
//
// All members are for the UI thread, except that SendMessage/PostMessage of Message.h may be
// used from any thread with m_hWnd.
class CWnd : public CCmdTarget, public platform::MessageTarget
{
public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = 0;
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object bound to a handle: the object that created the window, the one that
    // subclassed a control (DDX_Control, SubclassDlgItem), or else one the layer keeps for
    // the control, of the class of its kind (CButton, CEdit, CStatic, CComboBox, CTabCtrl,
    // CProgressCtrl). Null for a handle of no window of the layer.
    static CWnd* FromHandle(HWND hWnd);

    // Message processing.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The platform's default processing of a message (see CWnd.cpp for what each one does).
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called for every keyboard, mouse, timer and paint message taken from the queue for
    // this window or a window inside it, before it is dispatched; TRUE consumes it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // The message that WindowProc is handling now (the innermost one), or null.
    static const MSG* GetCurrentMessage();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Destroys the window and every window inside it: WM_DESTROY to this window, then to
    // its children; afterwards the handles name no window.
    virtual BOOL DestroyWindow();
    // Binds this object to the control nID of pParent (the control keeps its window).
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    // Text. An edit sends EN_CHANGE to its parent inside every SetWindowText.
    void SetWindowText(const CString& text);
    void GetWindowText(CString& text) const;

    // Controls of this window by id.
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    void SetDlgItemText(int nID, const CString& text);
    int GetDlgItemText(int nID, CString& text) const;
    CString GetDlgItemText(int nID) const;
    // "%d" (or "%u" when bSigned is FALSE) of the value.
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    // The platform's leading-number reading: leading blanks, a '-' when bSigned, then the
    // decimal digits up to the first other character. No digits, or a value outside the
    // 32-bit range, gives 0 with *lpTrans FALSE.
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    // Checks nIDCheckButton and clears every other button from nIDFirst to nIDLast.
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);

    // State.
    // Returns nonzero when the window was disabled before.
    BOOL EnableWindow(BOOL bEnable = TRUE);
    // FALSE also while a modal dialog or message box that it owns is open.
    BOOL IsWindowEnabled() const;
    // SW_HIDE, SW_SHOW, SW_SHOWNORMAL, SW_RESTORE, SW_MINIMIZE, SW_SHOWMINIMIZED,
    // SW_MAXIMIZE...; returns nonzero when the window was visible before.
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    BOOL SetForegroundWindow();
    void SetFocus();
    static CWnd* GetFocus();
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;

    // Geometry, in pixels. A child's window rectangle is in screen coordinates too.
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    // A child moves within its parent's client area, a top-level window on the screen.
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    // Centres the window on its owner (or pAlternateOwner), or on the screen without one.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    CWnd* GetParent() const;
    CWnd* GetTopLevelParent() const;

    // Painting. Invalidate marks the window for painting (with erasing when bErase) and
    // queues one WM_PAINT; the erasing happens when the paint handler begins painting.
    void Invalidate(BOOL bErase = TRUE);
    // Sends the pending WM_PAINT at once, if the window needs painting.
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, void* prgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);

    // Timers: WM_TIMER with nIDEvent every nElapse ms, through the message map. A window
    // never has more than one tick of a timer pending. lpfnTimer must be null.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // A modal message box owned by this window's top-level window; the caption is the
    // application's title when none is given. Returns IDOK or IDCANCEL.
    int MessageBox(const CString& text, const wchar_t* lpszCaption = nullptr, UINT nType = MB_OK);
    int MessageBox(const CString& text, const CString& caption, UINT nType = MB_OK);

    // The menu bar of a top-level window; the window keeps the menu.
    BOOL SetMenu(CMenu* pMenu);
    CMenu* GetMenu() const;

    // Places the control bars with ids nIDFirst to nIDLast inside the client area: toolbars
    // along the top, status bars along the bottom. Nothing moves them afterwards.
    void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag = 0,
                        LPRECT lpRectParam = nullptr, LPCRECT lpRectClient = nullptr,
                        BOOL bStretch = TRUE);

    // Default handlers; each runs the default processing of its message (Default()).
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

protected:
    // Default processing of the message being handled, with its own parameters.
    LRESULT Default();
    // Message-map dispatch: true when a handler took the message.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()
};

// Free-standing forms of the platform.
BOOL IsWindow(HWND hWnd);
int GetDlgCtrlID(HWND hWnd);
BOOL GetCursorPos(LPPOINT lpPoint);
// SM_CXICON and SM_CYICON: 32.
int GetSystemMetrics(int nIndex);
COLORREF GetSysColor(int nIndex);
HBRUSH GetSysColorBrush(int nIndex);
