#pragma once

#include "platform/ui/CWnd.h"

// Static text or picture of a template. Before a static control is drawn anew (created,
// shown, its text, picture or enabled state changed) its parent is asked WM_CTLCOLORSTATIC
// (OnCtlColor), whose text colour and background are applied to it.
class CStatic : public CWnd
{
public:
    // Shows the bitmap (the control keeps its own copy of the pixels; the handle stays the
    // caller's) and returns the handle shown before, or null.
    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const;

protected:
    DECLARE_MESSAGE_MAP()
};
