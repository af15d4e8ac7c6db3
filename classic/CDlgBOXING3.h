#pragma once

#include "platform/ui/Afx.h"
#include "res/ClassicResource.h"

// The ramp page as this edition has it: a class without data whose window the waveform
// settings never make. So the section UPDOWN is neither read nor written and no ramp frame is
// ever sent; even were its window made, the clicks of its check box and of 1078 would do
// nothing.
class CDlgBOXING3 : public CDialog
{
public:
    CDlgBOXING3();
    ~CDlgBOXING3() override;

    enum
    {
        IDD = IDD_RAMP_PAGE
    };

    // The run-time class record's name; the class cannot be created by name.
    static const char* GetRuntimeClassName() { return "CDlgBOXING3"; }

    afx_msg void OnBnClickedIgnored();

protected:
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()
};
