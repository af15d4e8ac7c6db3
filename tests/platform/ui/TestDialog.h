#pragma once

#include "UiTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace ui_test
{

// A dialog on the test template that records what reaches its handlers, in order, as short
// texts ("clicked 1003", "change 1002 abc", "selchange 1009", "tab", "timer 7", "size 1",
// "ok", "cancel", "destroy"); each handler can also run a test's code.
class TestDialog : public CDialogEx
{
public:
    explicit TestDialog(UINT templateId = IDD_TEST, CWnd* parent = nullptr)
        : CDialogEx(templateId, parent)
    {
    }

    std::vector<std::string> events;
    bool ended = false; // EndDialog, OnOK or OnCancel ran
    void EndDialog(int nResult)
    {
        ended = true;
        CDialogEx::EndDialog(nResult);
    }
    bool has(const std::string& event) const;
    int count(const std::string& event) const;

    std::function<void()> onInit;
    std::function<void(UINT id)> onChange;
    std::function<void(UINT id)> onClick;
    std::function<void(UINT_PTR id)> onTimerTick;
    std::function<BOOL(MSG*)> onPreTranslate;
    std::function<void(UINT, int, int)> onSizeChange;
    std::function<HBRUSH(CDC*, CWnd*)> onCtlColor;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnButton();
    afx_msg void OnCheck();
    afx_msg void OnRadio(UINT id);
    afx_msg void OnEditChange();
    afx_msg void OnListChange();
    afx_msg void OnComboChange();
    afx_msg void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnUserMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnCommandRange(UINT id);
    DECLARE_MESSAGE_MAP()
};

// Test messages: WM_USER + 1 records "user <wParam>" and returns wParam * 2.
constexpr UINT WM_TEST_USER = WM_USER + 1;
constexpr UINT ID_TEST_COMMAND_FIRST = 40001;
constexpr UINT ID_TEST_COMMAND_LAST = 40009;

} // namespace ui_test
