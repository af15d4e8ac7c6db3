/*
 * Lays out a toolbar as a plain Qt widget of ToolBarButton children. ShowButtons rebuilds them
 * after each change to the buttons, their sizes, or the image list set through CToolBarCtrl.
 * Separators take an 8-pixel gap and other buttons the button width, starting 2 pixels in;
 * GetItemRect computes these places and ShowButtons uses them. With CBRS_TOOLTIPS, tooltip text is
 * asked of the parent with TTN_NEEDTEXTW.
 */
#include "platform/ui/CToolBar.h"

#include "platform/ui/CImageList.h"
#include "platform/ui/detail/ImageListData.h"
#include "platform/ui/detail/Widgets.h"
#include "platform/ui/detail/WindowState.h"

#include <QCoreApplication>

#include <QPixmap>

#include <cwchar>

namespace
{

constexpr int SeparatorWidth = 8;
constexpr int Border = 2;

} // namespace

CImageList* CToolBarCtrl::SetImageList(CImageList* pImageList)
{
    // Only the pointer is kept; the bar does not own the list, so the list must outlive its use
    // here.
    CImageList* previous = m_pImageList;
    m_pImageList = pImageList;
    m_bar.ShowButtons();
    return previous;
}

// The control part keeps a reference to this bar, so that setting its image list rebuilds the
// buttons.
CToolBar::CToolBar() : m_ctrl(*this)
{
}

CToolBar::~CToolBar() = default;

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID)
{
    if (m_hWnd != 0 || QCoreApplication::instance() == nullptr)
        return FALSE;
    platform::ui::ensureUiLayer();
    m_dwBarStyle = dwStyle;
    m_dwCtrlStyle = dwCtrlStyle;
    auto* widget = new QWidget;
    if (platform::ui::createBarWindow(this, pParentWnd, nID, dwStyle, widget) == nullptr)
    {
        delete widget;
        return FALSE;
    }
    // The height follows the button size set so far; a later SetSizes does not resize the widget.
    widget->resize(widget->width(), BarHeight());
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    if (lpIDArray == nullptr || nIDCount < 0)
        return FALSE;
    // Replaces every button and clears all texts; an id of ID_SEPARATOR makes a gap.
    m_buttons.assign(static_cast<size_t>(nIDCount), Button{});
    for (int i = 0; i < nIDCount; ++i)
        m_buttons[static_cast<size_t>(i)].id = lpIDArray[i];
    ShowButtons();
    return TRUE;
}

BOOL CToolBar::SetButtonText(int nIndex, const CString& text)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    m_buttons[static_cast<size_t>(nIndex)].text = text;
    ShowButtons();
    return TRUE;
}

CString CToolBar::GetButtonText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return CString();
    return m_buttons[static_cast<size_t>(nIndex)].text;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    ShowButtons();
}

int CToolBar::GetCount() const
{
    return static_cast<int>(m_buttons.size());
}

UINT CToolBar::GetItemID(int nIndex) const
{
    // Out-of-range indexes read as separators.
    if (nIndex < 0 || nIndex >= GetCount())
        return ID_SEPARATOR;
    return m_buttons[static_cast<size_t>(nIndex)].id;
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_buttons[static_cast<size_t>(i)].id == nIDFind)
            return i;
    return -1;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (lpRect == nullptr)
        return;
    // With 24-pixel buttons and ids {A, ID_SEPARATOR, B}, B's rectangle spans x 34..58 (2 + 24 +
    // 8), from y 2 down by the button height.
    int x = Border;
    for (int i = 0; i < GetCount(); ++i)
    {
        const bool separator = m_buttons[static_cast<size_t>(i)].id == ID_SEPARATOR;
        const int width = separator ? SeparatorWidth : m_sizeButton.cx;
        if (i == nIndex)
        {
            *lpRect = RECT{x, Border, x + width, Border + m_sizeButton.cy};
            return;
        }
        x += width;
    }
    *lpRect = RECT{};
}

int CToolBar::BarHeight() const
{
    return m_sizeButton.cy + 2 * Border;
}

CString CToolBar::RequestToolTipText(UINT nID)
{
    return platform::ui::toolBarToolTip(m_hWnd, nID);
}

namespace platform::ui
{

// The bar's style is the one it was created with.
CString toolBarToolTip(HWND bar, UINT id)
{
    const WindowState* state = stateOf(bar);
    if (state == nullptr || (state->styles & CBRS_TOOLTIPS) == 0 || id == ID_SEPARATOR)
        return CString();
    TOOLTIPTEXTW request;
    request.hdr.hwndFrom = 0;
    request.hdr.idFrom = id;
    request.hdr.code = TTN_NEEDTEXTW;
    // The tooltip control has id 0.
    ::SendMessage(state->parent, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
    // A handler may point lpszText at its own string; otherwise the inline buffer is read up to
    // its first null or its end.
    if (request.lpszText != nullptr && request.lpszText != request.szText)
        return CString(request.lpszText);
    return CString(request.szText, wcsnlen(request.szText, std::size(request.szText)));
}

} // namespace platform::ui

// The buttons as widgets: a separator is a gap; the n-th other button shows image n of the
// image list and its text below it.
void CToolBar::ShowButtons()
{
    const platform::ui::WindowState* state = platform::ui::stateOf(m_hWnd);
    if (state == nullptr || !state->client)
        return;
    QWidget* bar = state->client;
    qDeleteAll(bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly));
    const CImageList::Data* images =
        m_ctrl.GetImageList() != nullptr ? m_ctrl.GetImageList()->data() : nullptr;
    // Counts only real buttons, so the third non-separator button shows image 2 whatever gaps come
    // before it; past the list's end a button has no icon.
    size_t image = 0;
    for (int i = 0; i < GetCount(); ++i)
    {
        const Button& button = m_buttons[static_cast<size_t>(i)];
        if (button.id == ID_SEPARATOR)
            continue;
        auto* widget = new platform::ui::ToolBarButton(bar, m_hWnd, button.id);
        widget->setText(QString::fromStdWString(button.text));
        widget->setAutoRaise((m_dwCtrlStyle & TBSTYLE_FLAT) != 0);
        widget->setIconSize(QSize(m_sizeImage.cx, m_sizeImage.cy));
        if (images != nullptr && image < images->images.size())
            widget->setIcon(QIcon(QPixmap::fromImage(images->images[image])));
        ++image;
        CRect place;
        // Placed by the same arithmetic GetItemRect reports, so the reported rectangles match the
        // widgets.
        GetItemRect(i, &place);
        widget->setGeometry(place.left, place.top, place.Width(), place.Height());
        widget->show();
    }
}
