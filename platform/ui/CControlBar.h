#pragma once

#include "platform/ui/CWnd.h"

// A bar along an edge of its parent's client area (toolbar, status bar), placed by the
// parent's RepositionBars.
class CControlBar : public CWnd
{
public:
    ~CControlBar() override;
    // CBRS_ALIGN_TOP or CBRS_ALIGN_BOTTOM of the bar's style.
    DWORD GetBarAlignment() const { return m_dwBarStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM); }
    // The height that RepositionBars gives the bar.
    virtual int BarHeight() const = 0;

protected:
    DWORD m_dwBarStyle = 0;

    DECLARE_MESSAGE_MAP()
};
