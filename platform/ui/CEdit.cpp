#include "platform/ui/CEdit.h"

#include "platform/ui/WindowState.h"

#include <QLineEdit>

#include <algorithm>

namespace
{

QLineEdit* editOf(HWND hwnd)
{
    const platform::ui::WindowState* state = platform::ui::stateOf(hwnd);
    return state != nullptr ? qobject_cast<QLineEdit*>(state->client) : nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(CEdit, CWnd)
END_MESSAGE_MAP()

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    nStartChar = 0;
    nEndChar = 0;
    const QLineEdit* edit = editOf(m_hWnd);
    if (edit == nullptr)
        return;
    if (edit->hasSelectedText())
    {
        nStartChar = edit->selectionStart();
        nEndChar = edit->selectionEnd();
        return;
    }
    nStartChar = nEndChar = edit->cursorPosition();
}
