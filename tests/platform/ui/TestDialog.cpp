/*
 * Routes the dialog's control notifications, timer, size, destroy, colour, user and command
 * messages to handlers that each append a short text to events, in arrival order, and then call
 * the matching hook when a test has set one. has and count compare whole entries. OnOK and
 * OnCancel set ended before the base ends the dialog.
 */
#include "TestDialog.h"

#include <algorithm>

namespace ui_test
{

// Radios IDC_RADIO_A..IDC_RADIO_D share OnRadio, and command ids 40001..40009 share
// OnCommandRange. Each handler receives the id of the control or command that reached it.
BEGIN_MESSAGE_MAP(TestDialog, CDialogEx)
ON_WM_TIMER()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_CTLCOLOR()
ON_BN_CLICKED(IDC_BUTTON, &TestDialog::OnButton)
ON_BN_CLICKED(IDC_CHECK, &TestDialog::OnCheck)
ON_CONTROL_RANGE(BN_CLICKED, IDC_RADIO_A, IDC_RADIO_D, &TestDialog::OnRadio)
ON_EN_CHANGE(IDC_EDIT, &TestDialog::OnEditChange)
ON_CBN_SELCHANGE(IDC_LIST, &TestDialog::OnListChange)
ON_CBN_SELCHANGE(IDC_COMBO, &TestDialog::OnComboChange)
ON_NOTIFY(TCN_SELCHANGE, IDC_TAB, &TestDialog::OnTabChange)
ON_MESSAGE(WM_TEST_USER, &TestDialog::OnUserMessage)
ON_COMMAND_RANGE(ID_TEST_COMMAND_FIRST, ID_TEST_COMMAND_LAST, &TestDialog::OnCommandRange)
END_MESSAGE_MAP()

bool TestDialog::has(const std::string& event) const
{
    // Matches whole entries only, so "clicked 1004" does not match a recorded "clicked 1004 1".
    return count(event) > 0;
}

int TestDialog::count(const std::string& event) const
{
    // Gives 0 when events is empty or holds no equal entry.
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

BOOL TestDialog::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // Recorded after the base call, so onInit runs once the base initialisation has finished.
    // Returning TRUE leaves the focus on the first control, as the default does.
    events.push_back("init");
    if (onInit)
        onInit();
    return TRUE;
}

BOOL TestDialog::PreTranslateMessage(MSG* pMsg)
{
    // A hook that returns nonzero swallows the message, so the base never translates it.
    if (onPreTranslate && onPreTranslate(pMsg))
        return TRUE;
    return CDialogEx::PreTranslateMessage(pMsg);
}

void TestDialog::OnOK()
{
    events.push_back("ok");
    ended = true;
    CDialogEx::OnOK();
}

void TestDialog::OnCancel()
{
    events.push_back("cancel");
    ended = true;
    CDialogEx::OnCancel();
}

void TestDialog::OnTimer(UINT_PTR nIDEvent)
{
    events.push_back("timer " + std::to_string(nIDEvent));
    if (onTimerTick)
        onTimerTick(nIDEvent);
    CDialogEx::OnTimer(nIDEvent);
}

void TestDialog::OnSize(UINT nType, int cx, int cy)
{
    // The base handler runs first; then, for example, minimising records "size 1" (SIZE_MINIMIZED)
    // and restoring records "size 0".
    CDialogEx::OnSize(nType, cx, cy);
    events.push_back("size " + std::to_string(nType));
    if (onSizeChange)
        onSizeChange(nType, cx, cy);
}

void TestDialog::OnDestroy()
{
    events.push_back("destroy");
    CDialogEx::OnDestroy();
}

HBRUSH TestDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The base brush is always computed. A non-null brush from the hook replaces it, and a null
    // one falls back to it, so a hook may change only the DC's colours.
    HBRUSH brush = CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
    if (onCtlColor)
        if (HBRUSH own = onCtlColor(pDC, pWnd))
            return own;
    return brush;
}

void TestDialog::OnButton()
{
    events.push_back("clicked " + std::to_string(IDC_BUTTON));
    if (onClick)
        onClick(IDC_BUTTON);
}

void TestDialog::OnCheck()
{
    // Appends the check state, so a checked box records "clicked 1004 1" and a cleared one
    // "clicked 1004 0".
    events.push_back("clicked " + std::to_string(IDC_CHECK) + " " +
                     std::to_string(IsDlgButtonChecked(IDC_CHECK)));
    if (onClick)
        onClick(IDC_CHECK);
}

void TestDialog::OnRadio(UINT id)
{
    events.push_back("clicked " + std::to_string(id));
    if (onClick)
        onClick(id);
}

void TestDialog::OnEditChange()
{
    // Typing "abc" into the edit records "change 1002 abc".
    events.push_back("change " + std::to_string(IDC_EDIT) + " " + toUtf8(GetDlgItemText(IDC_EDIT)));
    if (onChange)
        onChange(IDC_EDIT);
}

void TestDialog::OnListChange()
{
    // The list and combo have no hook; only the event is recorded.
    events.push_back("selchange " + std::to_string(IDC_LIST));
}

void TestDialog::OnComboChange()
{
    events.push_back("selchange " + std::to_string(IDC_COMBO));
}

void TestDialog::OnTabChange(NMHDR* pNMHDR, LRESULT* pResult)
{
    // Records the sender's id, so the tab control gives "tab 1011".
    events.push_back("tab " + std::to_string(pNMHDR->idFrom));
    *pResult = 0;
}

LRESULT TestDialog::OnUserMessage(WPARAM wParam, LPARAM)
{
    events.push_back("user " + std::to_string(wParam));
    // The reply doubles wParam; for example, a send with wParam 21 returns 42.
    return static_cast<LRESULT>(wParam * 2);
}

void TestDialog::OnCommandRange(UINT id)
{
    events.push_back("command " + std::to_string(id));
}

} // namespace ui_test
