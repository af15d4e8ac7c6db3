#pragma once

#include "platform/ui/Afx.h"

// The main window's temperature gauge: a vertical bar that grows from the bottom edge, green
// up to 30 % of its range and red above. It paints the whole control at once from an
// off-screen image and never erases its background separately, so it does not flicker.
class CColorProgressCtrl : public CProgressCtrl
{
public:
    CColorProgressCtrl() = default;
    ~CColorProgressCtrl() override;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();

    DECLARE_MESSAGE_MAP()
};
