#include "platform/ui/CButton.h"

#include "platform/ui/WindowState.h"

#include <QAbstractButton>

namespace
{

QAbstractButton* buttonOf(HWND hwnd)
{
    const platform::ui::WindowState* state = platform::ui::stateOf(hwnd);
    return state != nullptr ? qobject_cast<QAbstractButton*>(state->client) : nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(CButton, CWnd)
END_MESSAGE_MAP()

int CButton::GetCheck() const
{
    const QAbstractButton* button = buttonOf(m_hWnd);
    return button != nullptr && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck)
{
    if (QAbstractButton* button = buttonOf(m_hWnd); button != nullptr && button->isCheckable())
        button->setChecked(nCheck != BST_UNCHECKED);
}
