/*
 * Runs dialogs built from registered templates. CreateFromTemplate builds the window, sends
 * WM_INITDIALOG and shows a visible template. DoModal wraps it with an owner count, a modal stack
 * entry and a QEventLoop that EndDialog exits. PreTranslateMessage applies the keyboard rules
 * through helpers that walk WindowState children and Qt's focus chain, and DefWindowProc turns
 * WM_CLOSE into IDCANCEL. DoModal and EndDialog share m_bModalRunning, m_nModalResult and
 * m_pModalLoop, so an EndDialog called from OnInitDialog, before the loop starts, still ends the
 * dialog.
 */
#include "platform/ui/CDialog.h"

#include "platform/system/Debug.h"
#include "platform/ui/detail/ControlKinds.h"
#include "platform/ui/detail/DialogBuilder.h"
#include "platform/ui/detail/KeyboardState.h"
#include "platform/ui/detail/Repaint.h"
#include "platform/ui/detail/Widgets.h"
#include "platform/ui/detail/WindowState.h"

#include <QApplication>
#include <QEventLoop>

#include <algorithm>

using platform::ui::stateOf;
using platform::ui::WindowKind;
using platform::ui::WindowState;

namespace
{

bool isTabStop(const QWidget* widget, const QWidget* window)
{
    // A tab stop is shown, enabled, takes Tab focus, has no focus proxy, is mapped to a window
    // handle and belongs to the same top-level window.
    return widget->window() == window && widget->isVisible() && widget->isEnabled() &&
           (widget->focusPolicy() & Qt::TabFocus) && widget->focusProxy() == nullptr &&
           platform::ui::hwndOfWidget(widget) != 0;
}

// Tab and Shift+Tab: the next (or previous) tab stop of the dialog, round the end.
void moveFocus(const WindowState* dialog, bool forward)
{
    QWidget* window = dialog->frame;
    QWidget* focus = QApplication::focusWidget();
    // When the focus is outside the dialog, the search starts from the dialog's client widget.
    QWidget* start =
        focus != nullptr && window->isAncestorOf(focus) ? focus : dialog->client.data();
    // Walks Qt's focus chain until it comes back to the start; with no other tab stop, the focus
    // stays put.
    for (QWidget* w = forward ? start->nextInFocusChain() : start->previousInFocusChain();
         w != nullptr && w != start;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain())
    {
        if (isTabStop(w, window))
        {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool isPushButton(const WindowState* state)
{
    return platform::ui::kindOf(state).pushButton;
}

// The first default push button of the dialog or of a page inside it.
const WindowState* defaultButtonOf(const WindowState* window)
{
    // Depth first in child order: each child is checked and then searched inside before the next
    // child.
    for (const HWND child : window->children)
    {
        const WindowState* state = stateOf(child);
        if (state == nullptr)
            continue;
        if (platform::ui::kindOf(state).defaultButton)
            return state;
        if (const WindowState* inner = defaultButtonOf(state))
            return inner;
    }
    return nullptr;
}

// An arrow key on an automatic radio: the next (or previous) automatic radio of its group that
// can take the input, round the end, gets the focus and the check, and BN_CLICKED goes out.
void moveRadioCheck(const WindowState* focused, bool forward)
{
    std::vector<WindowState*> radios;
    // Only automatic radios of the focused control's group that are shown and enabled take part.
    for (WindowState* control : platform::ui::groupOf(focused))
        if (platform::ui::kindOf(control).autoRadio && control->client &&
            control->client->isVisible() && control->client->isEnabled())
            radios.push_back(control);
    const auto self = std::find(radios.begin(), radios.end(), focused);
    // A focused radio that is itself hidden, disabled, or alone does nothing.
    if (self == radios.end() || radios.size() < 2)
        return;
    const auto index = static_cast<std::size_t>(self - radios.begin());
    // Adding size - 1 steps back without going below zero: with 3 radios, index 0 backward gives
    // (0 + 2) % 3 = 2, the last one.
    const std::size_t next = (index + (forward ? 1 : radios.size() - 1)) % radios.size();
    auto* radio = static_cast<QAbstractButton*>(radios[next]->client.data());
    radio->setFocus(Qt::OtherFocusReason);
    // click() goes through the button itself, so the check and the notification follow the same
    // path as a mouse click.
    radio->click();
}

// Bit 30 of a key message: the key was down already, the message is the keyboard's repeat.
bool isAutoRepeat(const MSG* pMsg)
{
    return (pMsg->lParam & 0x40000000) != 0;
}

void focusFirstTabStop(const WindowState* dialog)
{
    for (const HWND child : dialog->children)
    {
        const WindowState* state = stateOf(child);
        // Only controls with a widget count, tried in the order of the children list.
        if (state == nullptr || !state->client || state->kind != WindowKind::Control)
            continue;
        QWidget* widget = platform::ui::focusWidgetOf(state);
        // isHidden and WA_ForceDisabled are tested instead of isVisible and isEnabled, because
        // this runs before the dialog is shown.
        if (!widget->isHidden() && !widget->testAttribute(Qt::WA_ForceDisabled) &&
            (widget->focusPolicy() & Qt::TabFocus))
        {
            widget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void refreshStatics(const WindowState* window)
{
    // A copy is iterated, so a change to the children list while refreshing cannot break the loop.
    const std::vector<HWND> children = window->children;
    for (const HWND child : children)
        platform::ui::refreshStaticColours(stateOf(child));
}

HWND topLevelHandle(CWnd* window)
{
    // The top-level window around window, or 0 for a null or unknown window.
    const WindowState* top =
        platform::ui::topLevelOf(stateOf(window != nullptr ? window->m_hWnd : 0));
    return top != nullptr ? top->hwnd : 0;
}

} // namespace

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // A member already bound, or an exchange without a dialog, is left alone, so repeated
    // UpdateData calls bind only once.
    if (rControl.m_hWnd != 0 || pDX == nullptr || pDX->m_pDlgWnd == nullptr)
        return;
    if (!rControl.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd))
        platform::debugOutput("DDX_Control: no control with that id");
}

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog() = default;

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

BOOL CDialog::CreateFromTemplate(UINT nIDTemplate, CWnd* pParentWnd, CWnd* pOwner)
{
    // A dialog whose window exists, or a missing Qt application, fails before anything is built.
    if (m_hWnd != 0 || QCoreApplication::instance() == nullptr)
        return FALSE;
    const platform::DialogTemplate* dialog = platform::findDialogTemplate(nIDTemplate);
    if (dialog == nullptr)
        return FALSE;
    platform::ui::ensureUiLayer();
    WindowState* parent = nullptr;
    // Only a child template, such as a page, needs its parent's state; a top-level dialog gets an
    // owner instead.
    if (dialog->styles & platform::dialogStyle::Child)
    {
        parent = stateOf(pParentWnd != nullptr ? pParentWnd->m_hWnd : 0);
        if (parent == nullptr)
            return FALSE;
    }
    m_nIDTemplate = nIDTemplate;
    const WindowState* built = platform::ui::buildDialogWindow(
        this, *dialog, parent, parent == nullptr ? stateOf(topLevelHandle(pOwner)) : nullptr);
    const HWND hwnd = built->hwnd;
    // WM_INITDIALOG reaches OnInitDialog through the message map; a nonzero result gives the first
    // tab stop the focus.
    const LRESULT focusDefault = SendMessage(WM_INITDIALOG, 0, 0);
    // The state is looked up again by handle, since OnInitDialog may destroy the window, and then
    // FALSE comes back.
    const WindowState* state = stateOf(hwnd);
    if (state == nullptr)
        return FALSE;
    if (focusDefault != 0)
        focusFirstTabStop(state);
    refreshStatics(state);
    // Only visible templates are shown here; DoModal shows its own window.
    if ((dialog->styles & platform::dialogStyle::Visible) && state->frame)
        state->frame->show();
    return TRUE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_pParentWnd = pParentWnd;
    return CreateFromTemplate(nIDTemplate, pParentWnd, pParentWnd);
}

INT_PTR CDialog::DoModal()
{
    if (m_hWnd != 0)
        return -1;
    // Without a parent, the owner is whatever defaultOwner gives.
    const HWND ownerHandle =
        m_pParentWnd != nullptr ? topLevelHandle(m_pParentWnd) : platform::ui::defaultOwner();
    // Set before creation so that an EndDialog inside OnInitDialog ends the dialog before any loop
    // starts.
    m_bModalRunning = true;
    m_nModalResult = -1;
    if (!CreateFromTemplate(m_nIDTemplate, nullptr, CWnd::FromHandle(ownerHandle)))
    {
        m_bModalRunning = false;
        return -1;
    }
    const HWND hwnd = m_hWnd;
    // False here when EndDialog ran during WM_INITDIALOG; the window is then destroyed without
    // ever being shown.
    if (m_bModalRunning)
    {
        WindowState* state = stateOf(hwnd);
        WindowState* owner = stateOf(state->owner);
        if (owner != nullptr)
            ++owner->modalDisableCount;
        platform::ui::pushModal(hwnd);
        if (state->frame)
        {
            // Qt window modality is used only when there is an owner.
            state->frame->setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::NonModal);
            CenterWindow();
            state->frame->show();
            state->frame->activateWindow();
        }
        QEventLoop loop;
        m_pModalLoop = &loop;
        // Checked again so that an EndDialog run since the first check does not leave exec
        // waiting.
        if (m_bModalRunning)
            loop.exec();
        m_pModalLoop = nullptr;
        platform::ui::popModal(hwnd);
        // The owner is looked up again by handle in case it was destroyed during the loop; the
        // count goes down only if it went up.
        if (WindowState* ownerAfter = stateOf(ownerHandle);
            ownerAfter != nullptr && owner != nullptr)
            --ownerAfter->modalDisableCount;
    }
    m_bModalRunning = false;
    const int result = m_nModalResult;
    // A window that a handler already destroyed is not destroyed a second time.
    if (m_hWnd == hwnd)
        DestroyWindow();
    // Activation returns to the owner once the dialog is gone.
    if (WindowState* owner = stateOf(ownerHandle); owner != nullptr && owner->frame)
        owner->frame->activateWindow();
    return result;
}

void CDialog::EndDialog(int nResult)
{
    // The result is stored even for a modeless dialog, which is only hidden.
    m_nModalResult = nResult;
    if (m_bModalRunning)
    {
        m_bModalRunning = false;
        if (m_pModalLoop != nullptr)
            static_cast<QEventLoop*>(m_pModalLoop)->exit();
        return;
    }
    ShowWindow(SW_HIDE);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog()
{
    // Fills the controls from the members; returning TRUE gives the first tab stop the focus.
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange exchange(this, bSaveAndValidate);
    // Always TRUE, since the exchange reports no failure, so the default OnOK always ends the
    // dialog.
    DoDataExchange(&exchange);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*)
{
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    const WindowState* self = stateOf(m_hWnd);
    // A page leaves the keyboard to the top-level dialog around it.
    if (self == nullptr || !self->isTopLevel() || pMsg->message != WM_KEYDOWN)
        return FALSE;
    // Only key-downs aimed at this dialog or a window inside it are handled; all others pass on.
    if (platform::ui::topLevelOf(stateOf(pMsg->hwnd)) != self)
        return FALSE;
    const WindowState* focused = stateOf(platform::ui::hwndOfWidget(QApplication::focusWidget()));
    // A focus outside this dialog counts as none, so the arrow and Enter rules never act on
    // another window's control.
    if (focused != nullptr && platform::ui::topLevelOf(stateOf(focused->hwnd)) != self)
        focused = nullptr;
    switch (pMsg->wParam)
    {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        // Arrows on anything but an automatic radio are left to the control.
        if (!platform::ui::kindOf(focused).autoRadio)
            return FALSE;
        // Right and Down go forward; Left and Up go back.
        moveRadioCheck(focused, pMsg->wParam == VK_RIGHT || pMsg->wParam == VK_DOWN);
        return TRUE;
    case VK_TAB:
        // Tab is consumed even when there is no other tab stop.
        moveFocus(self, !platform::ui::KeyboardState::shiftHeld());
        return TRUE;
    case VK_RETURN:
    {
        // A held Enter presses once.
        if (isAutoRepeat(pMsg))
            return TRUE;
        // A focused push button takes precedence over the default button.
        if (isPushButton(focused))
        {
            static_cast<QAbstractButton*>(focused->client.data())->click();
            return TRUE;
        }
        if (const WindowState* button = defaultButtonOf(self))
        {
            // A disabled default button swallows Enter with no command and no fallback to IDOK.
            if (button->client && button->client->isEnabled())
                ::SendMessage(button->parent, WM_COMMAND,
                              MAKEWPARAM(static_cast<WORD>(button->id), BN_CLICKED),
                              static_cast<LPARAM>(button->hwnd));
            return TRUE;
        }
        // With no default button, IDOK is sent even when no IDOK control exists; its handle is
        // then 0.
        const CWnd* ok = GetDlgItem(IDOK);
        SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                    static_cast<LPARAM>(ok != nullptr ? ok->m_hWnd : 0));
        return TRUE;
    }
    case VK_ESCAPE:
    {
        // A held Esc cancels one dialog, not the windows beneath it one after another.
        if (isAutoRepeat(pMsg))
            return TRUE;
        const CWnd* cancel = GetDlgItem(IDCANCEL);
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    static_cast<LPARAM>(cancel != nullptr ? cancel->m_hWnd : 0));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The close box arrives here as WM_CLOSE and ends up the same as Esc; returning 0 marks it
    // handled.
    if (message == WM_CLOSE)
    {
        const CWnd* cancel = GetDlgItem(IDCANCEL);
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    static_cast<LPARAM>(cancel != nullptr ? cancel->m_hWnd : 0));
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

CDialogEx::~CDialogEx() = default;

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
END_MESSAGE_MAP()
