/*
 * Reads and sets a button's check state through the Qt button behind its handle.
 */
#include "platform/ui/CButton.h"

#include "platform/ui/detail/WindowState.h"

#include <QAbstractButton>

BEGIN_MESSAGE_MAP(CButton, CWnd)
END_MESSAGE_MAP()

int CButton::GetCheck() const
{
    const QAbstractButton* button = platform::ui::clientOf<QAbstractButton>(m_hWnd);
    return button != nullptr && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int nCheck)
{
    // A missing or non-checkable widget ignores the call; any value but BST_UNCHECKED checks it.
    if (QAbstractButton* button = platform::ui::clientOf<QAbstractButton>(m_hWnd);
        button != nullptr && button->isCheckable())
        button->setChecked(nCheck != BST_UNCHECKED);
}
