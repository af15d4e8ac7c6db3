/*
 * Reads an edit control's selection, as character offsets, from the Qt line edit behind its window
 * handle; both ends are 0 when there is none.
 */
#include "platform/ui/CEdit.h"

#include "platform/ui/detail/WindowState.h"

#include <QLineEdit>

#include <algorithm>

BEGIN_MESSAGE_MAP(CEdit, CWnd)
END_MESSAGE_MAP()

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    nStartChar = 0;
    nEndChar = 0;
    const QLineEdit* edit = platform::ui::clientOf<QLineEdit>(m_hWnd);
    if (edit == nullptr)
        return;
    if (edit->hasSelectedText())
    {
        nStartChar = edit->selectionStart();
        nEndChar = edit->selectionEnd();
        return;
    }
    // With no selection both ends equal the caret position; for example, a caret after 5
    // characters gives 5 and 5.
    nStartChar = nEndChar = edit->cursorPosition();
}
