#pragma once

#include "platform/ui/CWnd.h"

// Tab control of a template: a row of tabs along its top; windows created as its children
// lie over it and are clipped by it. The user's choice of a tab sends WM_NOTIFY with
// TCN_SELCHANGE to the parent (after the selection changed); SetCurSel sends nothing.
class CTabCtrl : public CWnd
{
public:
    // Inserts a tab with the text; returns its index or -1.
    LONG InsertItem(int nItem, const CString& text);
    int GetItemCount() const;
    int GetCurSel() const;
    // Returns the previous selection, or -1.
    int SetCurSel(int nItem);

protected:
    DECLARE_MESSAGE_MAP()
};
