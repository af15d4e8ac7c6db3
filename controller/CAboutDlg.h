#pragma once

#include "platform/ui/Afx.h"
#include "res/resource.h"

// The about box: an empty modal frame.
class CAboutDlg : public CDialogEx
{
public:
    CAboutDlg();

    enum
    {
        IDD = IDD_ABOUTBOX
    };

protected:
    DECLARE_MESSAGE_MAP()
};
