#pragma once

#include "platform/ui/CWnd.h"

// Single-line edit of a template. Every change of its text, typed or set by the program,
// sends WM_COMMAND(EN_CHANGE) to the parent at once, inside the call that changed it; a text
// set by the program leaves the caret at the start.
class CEdit : public CWnd
{
public:
    void GetSel(int& nStartChar, int& nEndChar) const;

protected:
    DECLARE_MESSAGE_MAP()
};
