#pragma once

#include "platform/ui/Afx.h"
#include "res/ClassicResource.h"

// The start-up window "系统初始化中。。。": created hidden at start-up, centred on the main
// window, and hidden again by each status report that says the laser is initialised. It lives
// until the process ends.
class CDlgZT : public CDialogEx
{
public:
    explicit CDlgZT(CWnd* pParent = nullptr);
    ~CDlgZT() override;

    enum
    {
        IDD = IDD_DLG_ZT
    };

    // The run-time class record's name; the class cannot be created by name.
    static const char* GetRuntimeClassName() { return "CDlgZT"; }

protected:
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()
};
