#pragma once

#include "platform/ui/CWnd.h"

// Drop-down list or editable drop-down combo box of a template. A sorted one keeps its
// items in the Chinese (pinyin) collation, so "连续" comes before "脉冲". The user's choice
// of an item sends WM_COMMAND(CBN_SELCHANGE) to the parent; the program's SetCurSel and
// SelectString send nothing.
class CComboBox : public CWnd
{
public:
    // The index of the new item (its sorted place in a sorted list), or CB_ERR.
    int AddString(const CString& text);
    // The index of the new item placed at nIndex (-1: at the end), in a sorted list too, or
    // CB_ERR for an index past the end.
    int InsertString(int nIndex, const CString& text);
    int GetCount() const;
    int GetCurSel() const;
    // -1 clears the selection; returns CB_ERR for an index out of range.
    int SetCurSel(int nSelect);
    void GetLBText(int nIndex, CString& text) const;
    // The first item after nStartAfter (-1: from the start), wrapping round, whose text
    // begins with the text, ignoring case; CB_ERR when there is none.
    int FindString(int nStartAfter, const CString& text) const;
    // FindString, then selects that item; CB_ERR (the selection unchanged) when none begins
    // with the text.
    int SelectString(int nStartAfter, const CString& text);

protected:
    DECLARE_MESSAGE_MAP()
};
