/*
 * Implements CWnd on the window registry, where stateOf turns a handle into its WindowState, and
 * on the Qt widgets that state holds. Each message goes through WindowProc, which records it on a
 * stack so that Default can rerun the platform's default processing with the same parameters;
 * DefWindowProc then supplies system commands, closing, painting, erasing, control colours and
 * text. Methods on controls look a child up by id in the registry and act on its widget. Geometry
 * methods convert between client coordinates, measured from clientArea's top-left corner, and
 * global coordinates.
 */
#include "platform/ui/CWnd.h"

#include "platform/ui/CControlBar.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/detail/ControlKinds.h"
#include "platform/ui/detail/GdiObjects.h"
#include "platform/ui/detail/Repaint.h"
#include "platform/ui/detail/Widgets.h"
#include "platform/ui/detail/WindowState.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <cwctype>
#include <optional>
#include <vector>

using platform::ui::clientArea;
using platform::ui::ShownAtOnce;
using platform::ui::stateOf;
using platform::ui::WindowKind;
using platform::ui::WindowState;

namespace
{

// The messages WindowProc is currently handling; a message sent from inside a handler is pushed on
// top, so back() is the innermost one.
std::vector<MSG>& currentMessages()
{
    static std::vector<MSG> stack;
    return stack;
}

// Qt's own conversion from UTF-32 runs through its general decoder, at many times the cost of
// the rest of a set text; an edit's filter sets a long text once per pass. A text of the basic
// plane, as nearly every text is, is copied unit by unit; the rest goes to Qt.
QString toQString(const CString& text)
{
    // Sized one QChar per wchar_t unit, which fits exactly while no unit needs a surrogate pair;
    // at the first unit that does, the partly filled buffer is dropped and Qt converts the whole
    // text.
    QString value(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* out = value.data();
    for (const wchar_t unit : text)
    {
        const auto code = static_cast<char32_t>(unit);
        // True for codes at or above 0x10000, which need two UTF-16 units and so cannot go through
        // the unit-by-unit copy.
        if (QChar::requiresSurrogates(code))
            return QString::fromStdWString(text);
        *out++ = QChar(static_cast<char16_t>(code));
    }
    return value;
}

CString fromQString(const QString& text)
{
    return CString(text.toStdWString());
}

QAbstractButton* buttonOf(const WindowState* state)
{
    return state != nullptr ? qobject_cast<QAbstractButton*>(state->client) : nullptr;
}

// The button of a check box or radio, or null.
QAbstractButton* checkButtonOf(const WindowState* state)
{
    // Only kinds marked hasCheck qualify, so a push button gives null and the check methods leave
    // it alone.
    return platform::ui::kindOf(state).hasCheck ? buttonOf(state) : nullptr;
}

// The platform's leading-number reading of a control's text.
bool readLeadingInteger(const CString& text, bool allowSign, long long& value)
{
    // Example: "  -42x" with a sign allowed skips two blanks, takes the '-', reads 4 and 2 into
    // 42, stops at 'x' and yields -42.
    size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    bool negative = false;
    // Only '-' counts as a sign, and only for a signed reading; "-5" read as unsigned has no digit
    // at firstDigit and fails.
    if (allowSign && i < text.size() && text[i] == L'-')
    {
        negative = true;
        ++i;
    }
    const size_t firstDigit = i;
    long long magnitude = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
    {
        magnitude = magnitude * 10 + (text[i] - L'0');
        // The magnitude is capped at UINT_MAX (4294967295) while accumulating, so it cannot
        // overflow long long; "4294967296" fails at its last digit.
        if (magnitude > static_cast<long long>(UINT_MAX))
            return false;
    }
    // An empty text, "abc" or a lone "-" gives no digits: false, and value is left unchanged.
    if (i == firstDigit)
        return false;
    value = negative ? -magnitude : magnitude;
    // A signed reading must also fit in int, so "3000000000" fails signed but succeeds unsigned.
    if (allowSign)
        return value >= INT_MIN && value <= INT_MAX;
    return true;
}

} // namespace

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    WindowState* state = stateOf(m_hWnd);
    if (state == nullptr)
        return;
    // The object leaves the window's bound list first, so the list holds no pointer to it once it
    // is gone.
    std::erase(state->boundObjects, this);
    // If another object receives this window's messages, the window is not this object's to
    // destroy.
    if (state->object != this)
        return;
    if (state->layerObject && state->layerObject.get() != this)
    {
        // A member object of a control goes before its dialog's window: the control stays.
        state->object = state->layerObject.get();
        return;
    }
    // The derived parts are gone already: the window goes without messages to this object.
    state->object = nullptr;
    // Tears down the window and the windows inside it; clearing object first means none of their
    // teardown messages reach this half-destroyed object.
    platform::ui::destroyWindowTree(m_hWnd);
    m_hWnd = 0;
}

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd* CWnd::FromHandle(HWND hWnd)
{
    WindowState* state = stateOf(hWnd);
    return state != nullptr ? state->object : nullptr;
}

// The record is pushed before dispatch and popped after it, so Default() inside a handler sees
// this message's parameters; nested messages pop in reverse order.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG current;
    current.hwnd = m_hWnd;
    current.message = message;
    current.wParam = wParam;
    current.lParam = lParam;
    currentMessages().push_back(current);
    LRESULT result = 0;
    // A handler that takes the message leaves its result in result; otherwise the default
    // processing supplies the result.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    currentMessages().pop_back();
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return DispatchToMessageMap(message, wParam, lParam, pResult) ? TRUE : FALSE;
}

const MSG* CWnd::GetCurrentMessage()
{
    return currentMessages().empty() ? nullptr : &currentMessages().back();
}

LRESULT CWnd::Default()
{
    const MSG* current = GetCurrentMessage();
    if (current == nullptr)
        return 0;
    // Copied first, because the default processing may send further messages (SC_CLOSE sends
    // WM_CLOSE), which push onto the stack and can reallocate it under the pointer.
    const MSG message = *current;
    return DefWindowProc(message.message, message.wParam, message.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SYSCOMMAND:
        // The low four bits of a system-command code are masked off before comparing, following
        // the platform's convention for SC_ values.
        switch (wParam & 0xFFF0)
        {
        case SC_MINIMIZE:
            ShowWindow(SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(SW_RESTORE);
            break;
        // SC_CLOSE becomes WM_CLOSE rather than a direct destroy, so a WM_CLOSE handler in the
        // message map can keep the window open.
        case SC_CLOSE:
            SendMessage(WM_CLOSE);
            break;
        default:
            break;
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_PAINT:
    {
        // A paint is begun and ended with no drawing, so by the painting rule in CWnd.h any
        // pending erase happens here.
        CPaintDC dc(this);
        return 0;
    }
    case WM_ERASEBKGND:
        // In this layer wParam carries a CDC pointer, not a device-context handle; the whole
        // client area gets the button face, and 1 reports it erased.
        if (auto* dc = reinterpret_cast<CDC*>(wParam))
        {
            CRect client;
            GetClientRect(&client);
            dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
        }
        return 1;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    {
        // Edits get the window colour; every other WM_CTLCOLOR* message gets the button face, and
        // the brush is returned as the result.
        const int face = message == WM_CTLCOLOREDIT ? COLOR_WINDOW : COLOR_BTNFACE;
        if (auto* dc = reinterpret_cast<CDC*>(wParam))
        {
            dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
            dc->SetBkColor(GetSysColor(face));
        }
        return reinterpret_cast<LRESULT>(GetSysColorBrush(face));
    }
    case WM_SETTEXT:
        // A zero lParam sets an empty text rather than reading through a null pointer.
        SetWindowText(lParam != 0 ? CString(reinterpret_cast<const wchar_t*>(lParam)) : CString());
        return TRUE;
    case WM_GETTEXT:
    {
        // wParam is the buffer size in characters including the terminator; a zero size or a null
        // buffer copies nothing and returns 0.
        if (wParam == 0 || lParam == 0)
            return 0;
        CString text;
        GetWindowText(text);
        // Example: with the text "Hello" and wParam 4, three characters "Hel" are copied, the
        // terminator goes at index 3, and 3 is returned.
        const size_t count = std::min<size_t>(text.size(), wParam - 1);
        auto* buffer = reinterpret_cast<wchar_t*>(lParam);
        std::copy_n(text.begin(), count, buffer);
        buffer[count] = L'\0';
        return static_cast<LRESULT>(count);
    }
    default:
        return 0;
    }
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::DestroyWindow()
{
    // FALSE for a handle that names no window, such as one destroyed already.
    if (stateOf(m_hWnd) == nullptr)
        return FALSE;
    platform::ui::destroyWindowTree(m_hWnd);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (pParent == nullptr)
        return FALSE;
    CWnd* control = pParent->GetDlgItem(static_cast<int>(nID));
    WindowState* state = control != nullptr ? stateOf(control->m_hWnd) : nullptr;
    if (state == nullptr)
        return FALSE;
    // From here on the window's messages go to this object, and the bound list lets this object's
    // destructor unbind it.
    state->object = this;
    m_hWnd = state->hwnd;
    state->boundObjects.push_back(this);
    // Only kinds marked paintsWhenSubclassed whose new message map handles WM_PAINT switch to
    // painting themselves: the surface is fitted and a full repaint with erase is queued.
    if (platform::ui::kindOf(state).paintsWhenSubclassed && DispatchesMessage(WM_PAINT))
    {
        state->paintsItself = true;
        platform::ui::fitSurface(state);
        platform::ui::invalidate(state, true);
    }
    return TRUE;
}

void CWnd::SetWindowText(const CString& text)
{
    WindowState* state = stateOf(m_hWnd);
    if (state == nullptr || !state->client)
        return;
    const QString value = toQString(text);
    // A dialog's text is its title, kept on the outer widget.
    if (state->kind == WindowKind::Dialog)
    {
        state->outerWidget()->setWindowTitle(value);
        return;
    }
    // Any kind other than Dialog or Control ignores the text.
    if (state->kind != WindowKind::Control)
        return;
    const auto setText = platform::ui::kindOf(state).setText;
    // Kinds without a text setter are skipped, as is a control that already shows this exact text.
    if (setText == nullptr || platform::ui::showsTextAlready(state, value))
        return;
    const ShownAtOnce shown(state);
    setText(state, value);
}

void CWnd::GetWindowText(CString& text) const
{
    text.clear();
    const WindowState* state = stateOf(m_hWnd);
    if (state == nullptr || !state->client)
        return;
    if (state->kind == WindowKind::Dialog)
    {
        text = fromQString(state->outerWidget()->windowTitle());
        return;
    }
    if (state->kind != WindowKind::Control)
        return;
    // Kinds without a text reader leave the text empty.
    if (const auto textOf = platform::ui::kindOf(state).text)
        text = fromQString(textOf(state->client));
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    const WindowState* child = platform::ui::childWithId(stateOf(m_hWnd), nID);
    return child != nullptr ? child->object : nullptr;
}

int CWnd::GetDlgCtrlID() const
{
    const WindowState* state = stateOf(m_hWnd);
    return state != nullptr ? state->id : 0;
}

void CWnd::SetDlgItemText(int nID, const CString& text)
{
    if (CWnd* item = GetDlgItem(nID))
        item->SetWindowText(text);
}

int CWnd::GetDlgItemText(int nID, CString& text) const
{
    text.clear();
    if (const CWnd* item = GetDlgItem(nID))
        item->GetWindowText(text);
    // Returns the length read, 0 when no child has the id.
    return text.GetLength();
}

CString CWnd::GetDlgItemText(int nID) const
{
    CString text;
    GetDlgItemText(nID, text);
    return text;
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    CString text;
    // When signed, the bits are shown as an int: nValue 4294967295 shows "-1", and unsigned it
    // shows "4294967295".
    if (bSigned)
        text.Format(L"%d", static_cast<int>(nValue));
    else
        text.Format(L"%u", nValue);
    SetDlgItemText(nID, text);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    long long value = 0;
    const bool read = readLeadingInteger(GetDlgItemText(nID), bSigned != FALSE, value);
    if (lpTrans != nullptr)
        *lpTrans = read ? TRUE : FALSE;
    // A negative reading converts modulo 2^32, so "-1" returns 4294967295; lpTrans is optional.
    return read ? static_cast<UINT>(value) : 0;
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    CWnd* item = GetDlgItem(nIDButton);
    const WindowState* state = item != nullptr ? stateOf(item->m_hWnd) : nullptr;
    if (QAbstractButton* button = checkButtonOf(state))
    {
        const ShownAtOnce shown(state);
        // Any state other than BST_UNCHECKED, including an indeterminate 2, checks the button.
        button->setChecked(nCheck != BST_UNCHECKED);
    }
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    const CWnd* item = GetDlgItem(nIDButton);
    const QAbstractButton* button =
        checkButtonOf(item != nullptr ? stateOf(item->m_hWnd) : nullptr);
    // A missing item or a control without a check reads as BST_UNCHECKED.
    return button != nullptr && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    const WindowState* state = stateOf(m_hWnd);
    if (state == nullptr)
        return;
    for (const HWND child : state->children)
    {
        const WindowState* button = stateOf(child);
        // The range is inclusive at both ends; a nIDCheckButton outside it leaves every button in
        // the range cleared.
        if (button == nullptr || button->id < nIDFirstButton || button->id > nIDLastButton)
            continue;
        if (QAbstractButton* check = checkButtonOf(button))
        {
            const ShownAtOnce shown(button);
            check->setChecked(button->id == nIDCheckButton);
        }
    }
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    WindowState* state = stateOf(m_hWnd);
    if (state == nullptr || !state->client)
        return FALSE;
    QWidget* widget = state->outerWidget();
    // Qt sets WA_ForceDisabled only when the widget itself was disabled, so a control disabled
    // only through a disabled parent counts as enabled before.
    const bool wasDisabled = widget->testAttribute(Qt::WA_ForceDisabled);
    std::optional<ShownAtOnce> shown;
    // Only controls get the ShownAtOnce wrapper; dialogs and other kinds are enabled without it.
    if (state->kind == WindowKind::Control)
        shown.emplace(state);
    widget->setEnabled(bEnable != FALSE);
    platform::ui::refreshStaticColours(state);
    return wasDisabled ? TRUE : FALSE;
}

BOOL CWnd::IsWindowEnabled() const
{
    const WindowState* state = stateOf(m_hWnd);
    if (state == nullptr || !state->client)
        return FALSE;
    // The widget's own disabling is checked, not the one it inherits from its parent.
    if (state->outerWidget()->testAttribute(Qt::WA_ForceDisabled))
        return FALSE;
    // The modal count is consulted only for top-level windows.
    return state->isTopLevel() && state->modalDisableCount > 0 ? FALSE : TRUE;
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    WindowState* state = stateOf(m_hWnd);
    if (state == nullptr || !state->client)
        return FALSE;
    QWidget* widget = state->outerWidget();
    // A top-level window counts as visible when it is on screen, a child when it was not hidden
    // itself, even if its parent is hidden.
    const bool wasVisible = state->isTopLevel() ? widget->isVisible() : !widget->isHidden();
    switch (nCmdShow)
    {
    case SW_HIDE:
        widget->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        widget->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        widget->showMaximized();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        // A top-level window that is restored or shown normally is also activated; a child is just
        // shown.
        if (state->isTopLevel())
        {
            widget->showNormal();
            widget->activateWindow();
        }
        else
        {
            widget->show();
        }
        break;
    // Every other command, SW_SHOW among them, just shows the widget.
    default:
        widget->show();
        break;
    }
    if (nCmdShow != SW_HIDE)
        platform::ui::refreshStaticColours(state);
    return wasVisible ? TRUE : FALSE;
}

BOOL CWnd::IsWindowVisible() const
{
    const WindowState* state = stateOf(m_hWnd);
    return state != nullptr && state->client && state->outerWidget()->isVisible() ? TRUE : FALSE;
}

BOOL CWnd::IsIconic() const
{
    const WindowState* state = stateOf(m_hWnd);
    // Only windows with a frame can be minimised or maximised; controls always report FALSE.
    return state != nullptr && state->frame && state->frame->isMinimized() ? TRUE : FALSE;
}

BOOL CWnd::IsZoomed() const
{
    const WindowState* state = stateOf(m_hWnd);
    return state != nullptr && state->frame && state->frame->isMaximized() ? TRUE : FALSE;
}

BOOL CWnd::SetForegroundWindow()
{
    WindowState* state = platform::ui::topLevelOf(stateOf(m_hWnd));
    if (state == nullptr)
        return FALSE;
    state->frame->raise();
    state->frame->activateWindow();
    return TRUE;
}

void CWnd::SetFocus()
{
    if (WindowState* state = stateOf(m_hWnd); state != nullptr && state->client)
        state->client->setFocus(Qt::OtherFocusReason);
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(platform::ui::hwndOfWidget(QApplication::focusWidget()));
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    WindowState* state = stateOf(m_hWnd);
    if (state == nullptr)
        return nullptr;
    // The big and small icons have separate slots; a null icon is recorded but leaves the frame's
    // displayed icon unchanged.
    HICON& slot = bBigIcon ? state->bigIcon : state->smallIcon;
    const HICON previous = slot;
    slot = hIcon;
    if (state->frame && hIcon != nullptr)
        state->frame->setWindowIcon(QIcon(QPixmap::fromImage(hIcon->image)));
    return previous;
}

HICON CWnd::GetIcon(BOOL bBigIcon) const
{
    const WindowState* state = stateOf(m_hWnd);
    if (state == nullptr)
        return nullptr;
    return bBigIcon ? state->bigIcon : state->smallIcon;
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    const WindowState* state = stateOf(m_hWnd);
    if (lpRect == nullptr)
        return;
    *lpRect = RECT{};
    if (state == nullptr || !state->client)
        return;
    QRect rect;
    // A framed window reports its outer frame including decorations; any other window reports its
    // client widget's global top-left with its size, so a child's rectangle is in screen
    // coordinates.
    if (state->frame)
        rect = state->frame->frameGeometry();
    else
        rect = QRect(state->client->mapToGlobal(QPoint(0, 0)), state->client->size());
    *lpRect = RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    const WindowState* state = stateOf(m_hWnd);
    if (lpRect == nullptr)
        return;
    *lpRect = RECT{};
    if (state != nullptr && state->client)
    {
        // Only the size of the client area is returned; its origin is always 0,0.
        const QRect client = clientArea(state);
        *lpRect = RECT{0, 0, client.width(), client.height()};
    }
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    const WindowState* state = stateOf(m_hWnd);
    if (state == nullptr || !state->client || lpPoint == nullptr)
        return;
    // Example: with clientArea's top-left at (0,20), the client point (5,5) is widget point
    // (5,25), which is then mapped to the screen.
    const QPoint global =
        state->client->mapToGlobal(clientArea(state).topLeft() + QPoint(lpPoint->x, lpPoint->y));
    *lpPoint = POINT{global.x(), global.y()};
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    const WindowState* state = stateOf(m_hWnd);
    if (state == nullptr || !state->client || lpPoint == nullptr)
        return;
    const QPoint local =
        state->client->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y)) - clientArea(state).topLeft();
    *lpPoint = POINT{local.x(), local.y()};
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    WindowState* state = stateOf(m_hWnd);
    if (state == nullptr || !state->client)
        return;
    QWidget* widget = state->outerWidget();
    // For a framed window the given height includes the menu bar: a height of 400 with a 20-pixel
    // menu bar gives a client height of 380, and the width is used as given.
    if (state->frame)
    {
        widget->move(x, y);
        static_cast<platform::ui::FrameWidget*>(widget)->setClientSize(QSize(
            nWidth, nHeight - static_cast<platform::ui::FrameWidget*>(widget)->menuBarHeight()));
    }
    else
    {
        widget->setGeometry(x, y, nWidth, nHeight);
    }
    if (bRepaint)
        platform::ui::invalidate(state, true);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    // Converted to an origin and a size: {10,20,110,220} moves to (10,20) with size 100 by 200.
    if (lpRect != nullptr)
        MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                   lpRect->bottom - lpRect->top, bRepaint);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    WindowState* state = stateOf(m_hWnd);
    if (state == nullptr || !state->frame)
        return;
    const WindowState* owner =
        stateOf(pAlternateOwner != nullptr ? pAlternateOwner->m_hWnd : state->owner);
    QRect area;
    // The owner's frame is used only when it is visible; otherwise the primary screen's available
    // area is used.
    if (owner != nullptr && owner->frame && owner->frame->isVisible())
        area = owner->frame->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    const QRect frame = state->frame->frameGeometry();
    // Example: a 200 by 100 frame on an area spanning 0 to 799 and 0 to 599 (centre 399,299) moves
    // to (299,249).
    state->frame->move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

CWnd* CWnd::GetParent() const
{
    const WindowState* state = stateOf(m_hWnd);
    if (state == nullptr)
        return nullptr;
    // Without a parent the owner is returned, so a top-level dialog reports its owner as its
    // parent.
    return FromHandle(state->parent != 0 ? state->parent : state->owner);
}

CWnd* CWnd::GetTopLevelParent() const
{
    const WindowState* top = platform::ui::topLevelOf(stateOf(m_hWnd));
    return top != nullptr ? top->object : nullptr;
}

void CWnd::Invalidate(BOOL bErase)
{
    platform::ui::invalidate(stateOf(m_hWnd), bErase != FALSE);
}

void CWnd::UpdateWindow()
{
    platform::ui::updateNow(stateOf(m_hWnd));
}

// Only the flags matter; the rectangle and the region are ignored and the whole window is
// invalidated.
BOOL CWnd::RedrawWindow(LPCRECT, void*, UINT flags)
{
    WindowState* state = stateOf(m_hWnd);
    if (state == nullptr)
        return FALSE;
    if (flags & RDW_INVALIDATE)
        platform::ui::invalidate(state, (flags & RDW_ERASE) != 0);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        platform::ui::updateNow(state);
    return TRUE;
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*)
{
    WindowState* state = stateOf(m_hWnd);
    if (state == nullptr)
        return 0;
    platform::ui::startTimer(state, nIDEvent, nElapse);
    // Returns the id only when startTimer recorded it in the window's timers, else 0.
    return state->timers.count(nIDEvent) != 0 ? nIDEvent : 0;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    WindowState* state = stateOf(m_hWnd);
    return state != nullptr && platform::ui::stopTimer(state, nIDEvent) ? TRUE : FALSE;
}

int CWnd::MessageBox(const CString& text, const wchar_t* lpszCaption, UINT nType)
{
    return MessageBox(
        text, lpszCaption != nullptr ? CString(lpszCaption) : platform::applicationTitle(), nType);
}

int CWnd::MessageBox(const CString& text, const CString& caption, UINT nType)
{
    // The owner is the window's top-level window, or 0 when this object has no window.
    const WindowState* top = platform::ui::topLevelOf(stateOf(m_hWnd));
    return platform::showMessageBox(top != nullptr ? top->hwnd : 0, text, caption, nType);
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    WindowState* state = stateOf(m_hWnd);
    if (state == nullptr || !state->frame)
        return FALSE;
    state->menu = pMenu;
    auto* frame = static_cast<platform::ui::FrameWidget*>(state->frame.data());
    // A null menu removes the menu bar; otherwise a new bar is built from the menu's handle and
    // this window's handle.
    frame->setMenuBar(pMenu != nullptr ? platform::ui::createMenuBar(pMenu->m_hMenu, m_hWnd)
                                       : nullptr);
    return TRUE;
}

CMenu* CWnd::GetMenu() const
{
    const WindowState* state = stateOf(m_hWnd);
    return state != nullptr ? state->menu : nullptr;
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT, UINT, LPRECT, LPCRECT, BOOL)
{
    const WindowState* state = stateOf(m_hWnd);
    if (state == nullptr || !state->client)
        return;
    // Bars are placed in child order at full client width: top bars stack down from 0, bottom bars
    // stack up from the height; example, height 300 with a 26-pixel toolbar and a 20-pixel status
    // bar puts the toolbar at y 0 and the status bar at y 280.
    const int width = state->client->width();
    int top = 0;
    int bottom = state->client->height();
    for (const HWND child : state->children)
    {
        const WindowState* bar = stateOf(child);
        if (bar == nullptr || bar->kind != WindowKind::ControlBar || !bar->client ||
            static_cast<UINT>(bar->id) < nIDFirst || static_cast<UINT>(bar->id) > nIDLast)
            continue;
        const auto* controlBar = dynamic_cast<const CControlBar*>(bar->object);
        if (controlBar == nullptr)
            continue;
        const int height = controlBar->BarHeight();
        if (controlBar->GetBarAlignment() & CBRS_ALIGN_BOTTOM)
        {
            bottom -= height;
            bar->client->setGeometry(0, bottom, width, height);
        }
        else
        {
            bar->client->setGeometry(0, top, width, height);
            top += height;
        }
    }
}

void CWnd::OnPaint()
{
    // Each default handler reruns DefWindowProc with the parameters of the message being handled;
    // called outside any message, Default returns 0.
    Default();
}

BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}

void CWnd::OnTimer(UINT_PTR)
{
    Default();
}

void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}

void CWnd::OnSize(UINT, int, int)
{
    Default();
}

void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnClose()
{
    Default();
}

HCURSOR CWnd::OnQueryDragIcon()
{
    return reinterpret_cast<HCURSOR>(Default());
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT)
{
    return reinterpret_cast<HBRUSH>(Default());
}

BOOL IsWindow(HWND hWnd)
{
    return platform::targetOf(hWnd) != nullptr ? TRUE : FALSE;
}

int GetDlgCtrlID(HWND hWnd)
{
    const WindowState* state = stateOf(hWnd);
    return state != nullptr ? state->id : 0;
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    if (lpPoint == nullptr)
        return FALSE;
    const QPoint at = QCursor::pos();
    *lpPoint = POINT{at.x(), at.y()};
    return TRUE;
}

int GetSystemMetrics(int nIndex)
{
    // Every other index gives 0.
    return nIndex == SM_CXICON || nIndex == SM_CYICON ? 32 : 0;
}
