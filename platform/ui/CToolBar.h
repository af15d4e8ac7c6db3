#pragma once

#include "platform/system/CString.h"
#include "platform/ui/CControlBar.h"

#include <vector>

class CImageList;

// The record of a tooltip request: WM_NOTIFY TTN_NEEDTEXTW to the toolbar's owner, with
// wParam 0 (the tooltip's id), hdr.idFrom the button's command id. The handler writes the
// text into szText or points lpszText at it and returns TRUE (handled).
struct TOOLTIPTEXTW
{
    NMHDR hdr;
    LPWSTR lpszText = nullptr;
    WCHAR szText[80] = {};
    void* hinst = nullptr;
    UINT uFlags = 0;
    LPARAM lParam = 0;
};
using NMTTDISPINFOW = TOOLTIPTEXTW;

// The common-control side of a toolbar.
class CToolBarCtrl
{
public:
    // The images of the buttons: the n-th button that is not a separator shows image n.
    // Returns the list given before.
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const { return m_pImageList; }

private:
    friend class CToolBar;
    explicit CToolBarCtrl(class CToolBar& bar) : m_bar(bar) {}
    CToolBar& m_bar;
    CImageList* m_pImageList = nullptr;
};

// A row of buttons with an image and a text each. A click sends WM_COMMAND(id) to the owner
// (the parent); with CBRS_TOOLTIPS, the tooltip of a button asks the owner with
// TTN_NEEDTEXTW and shows the answer when the owner handled it.
class CToolBar : public CControlBar
{
public:
    CToolBar();
    ~CToolBar() override;

    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);
    // Buttons with the command ids; ID_SEPARATOR makes a gap.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    BOOL SetButtonText(int nIndex, const CString& text);
    CString GetButtonText(int nIndex) const;
    // Button and image sizes in pixels.
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    int GetCount() const;
    UINT GetItemID(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    CToolBarCtrl& GetToolBarCtrl() { return m_ctrl; }

    int BarHeight() const override;

    // Asks the owner for the tooltip of the button with the command id, as hovering does;
    // the text when the owner handled the request, else empty.
    CString RequestToolTipText(UINT nID);

private:
    friend class CToolBarCtrl;
    struct Button
    {
        UINT id = ID_SEPARATOR;
        CString text;
    };
    void ShowButtons();
    CToolBarCtrl m_ctrl;
    std::vector<Button> m_buttons;
    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
    DWORD m_dwCtrlStyle = 0;
};
