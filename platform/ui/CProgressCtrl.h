#pragma once

#include "platform/ui/CWnd.h"

// Progress bar of a template (horizontal, or vertical with the template's style). A position
// outside the range counts as the nearer end. A subclass whose message map handles WM_PAINT
// paints the control itself: the control then shows its own surface, erased and repainted
// through WM_ERASEBKGND and WM_PAINT whenever its range or position changes.
class CProgressCtrl : public CWnd
{
public:
    void SetRange(short nLower, short nUpper);
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    // Returns the previous position.
    int SetPos(int nPos);
    int GetPos() const;

protected:
    DECLARE_MESSAGE_MAP()
};
