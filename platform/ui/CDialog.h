#pragma once

#include "platform/ui/CWnd.h"

class CDialog;

// What DoDataExchange is called with: whether it reads controls into members (save) or the
// other way round, and the dialog.
class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
    {
    }
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Binds a member object to the control nIDC of the dialog (once per dialog window).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// A dialog built from a template of the resource registry (Resources.h), in dialog units
// converted to pixels by the template's font, with its controls.
//
// Modal: DoModal creates the window, sends WM_INITDIALOG (OnInitDialog), shows it, disables
// its owner (the parent given, else the innermost open modal dialog, else the application's
// main window) and runs a modal loop until EndDialog; the loop dispatches everything the UI
// thread receives: timer ticks, sends from other threads, posted messages, input to windows
// that are not disabled. Then the window is destroyed and the owner enabled again.
// Modeless or child (pages): Create makes the window and returns; it shows when the template
// is visible.
//
// Keyboard rules of a top-level dialog, applied in its PreTranslateMessage to the key-down
// messages of itself and of every window inside it: Tab and Shift+Tab move the focus over
// the tab stops; Enter clicks the focused push button, or else sends WM_COMMAND of the
// default push button (IDOK when there is none); Esc sends WM_COMMAND IDCANCEL. The close
// box sends WM_SYSCOMMAND SC_CLOSE, whose default is WM_CLOSE, whose default in a dialog is
// WM_COMMAND IDCANCEL. IDOK runs OnOK, IDCANCEL OnCancel; their defaults end the dialog.
class CDialog : public CWnd
{
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // The EndDialog result, or -1 when the template is missing or the window exists already.
    virtual INT_PTR DoModal();
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // Ends the modal loop with nResult (hides a modeless dialog).
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    virtual void OnOK();
    virtual void OnCancel();

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    BOOL CreateFromTemplate(UINT nIDTemplate, CWnd* pParentWnd, CWnd* pOwner);

    bool m_bModalRunning = false;
    int m_nModalResult = 0;
    void* m_pModalLoop = nullptr; // the running modal loop, owned by DoModal
};

// The newer dialog base of the class library; it behaves as CDialog here.
class CDialogEx : public CDialog
{
public:
    using CDialog::CDialog;
    ~CDialogEx() override;

protected:
    DECLARE_MESSAGE_MAP()
};
