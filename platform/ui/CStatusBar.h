#pragma once

#include "platform/system/CString.h"
#include "platform/ui/CControlBar.h"

#include <vector>

// A status bar of panes with fixed widths, left to right.
class CStatusBar : public CControlBar
{
public:
    CStatusBar();
    ~CStatusBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per indicator id, with empty text (there is no string table to fill them).
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    BOOL SetPaneText(int nIndex, const CString& text, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;
    int GetCount() const;
    int CommandToIndex(UINT nIDFind) const;

    int BarHeight() const override;

private:
    struct Pane
    {
        UINT id = 0;
        UINT style = SBPS_NORMAL;
        int width = 0;
        CString text;
    };
    void ShowPanes();
    std::vector<Pane> m_panes;
};
