#pragma once

#include "platform/ui/CWnd.h"

// Push button, radio button, check box or group box of a template. A click sends
// WM_COMMAND(BN_CLICKED) to the parent; an automatic check box has toggled and an automatic
// radio has been checked (and the others of its group cleared) before that.
class CButton : public CWnd
{
public:
    // BST_CHECKED or BST_UNCHECKED; 0 for a push button.
    int GetCheck() const;
    // Sets the state without a notification; a radio does not clear its group here.
    void SetCheck(int nCheck);

protected:
    DECLARE_MESSAGE_MAP()
};
