#pragma once

#include "platform/ui/CWnd.h"

// Single-line edit of a template. Every change of its text, typed or set by the program,
// sends WM_COMMAND(EN_CHANGE) to the parent at once, inside the call that changed it; a change
// made while the parent handles the edit's own EN_CHANGE is sent right after that handler
// returns, before the call that began it returns. A text set by the program leaves the caret
// at the start. The user types and pastes at most 32,767 characters, a paste up to its first
// line break; the program may set any text.
class CEdit : public CWnd
{
public:
    void GetSel(int& nStartChar, int& nEndChar) const;

protected:
    DECLARE_MESSAGE_MAP()
};
