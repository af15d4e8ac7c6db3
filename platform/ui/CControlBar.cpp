/*
 * Gives a control bar its own window state under its parent and puts the bar's widget inside the
 * parent's client widget, with the parent's font; the message map adds nothing to CWnd's.
 */
#include "platform/ui/CControlBar.h"

#include "platform/ui/detail/WindowState.h"

CControlBar::~CControlBar() = default;

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
END_MESSAGE_MAP()

namespace platform::ui
{

WindowState* createBarWindow(CWnd* bar, CWnd* parent, UINT id, DWORD style, QWidget* widget)
{
    WindowState* parentState = stateOf(parent != nullptr ? parent->m_hWnd : 0);
    // Without a parent state or a client widget, nothing is created and null comes back.
    if (parentState == nullptr || !parentState->client)
        return nullptr;
    WindowState* state = createState(WindowKind::ControlBar, bar);
    state->id = static_cast<int>(id);
    state->parent = parentState->hwnd;
    state->styles = style;
    parentState->children.push_back(state->hwnd);
    widget->setParent(parentState->client);
    widget->setFont(parentState->font);
    state->client = widget;
    state->font = parentState->font;
    mapWidget(widget, state->hwnd);
    widget->setVisible((style & WS_VISIBLE) != 0);
    return state;
}

} // namespace platform::ui
