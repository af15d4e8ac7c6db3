#pragma once

#include "platform/testing/UiTesting.h"
#include "platform/ui/Afx.h"

#include <functional>
#include <string>
#include <vector>

// Templates and helpers shared by the ui tests.
namespace ui_test
{

constexpr UINT IDD_TEST = 9001;
constexpr UINT IDD_EMPTY = 9002;
constexpr UINT IDD_PAGE = 9003;
constexpr UINT IDD_POPUP = 9004;
constexpr UINT IDD_GROUPED = 9005;
constexpr UINT IDB_TEST = 9100;
constexpr UINT IDI_TEST = 9101;

constexpr int IDC_LABEL = 1001;
constexpr int IDC_EDIT = 1002;
constexpr int IDC_BUTTON = 1003;
constexpr int IDC_CHECK = 1004;
constexpr int IDC_RADIO_A = 1005;
constexpr int IDC_RADIO_B = 1006;
constexpr int IDC_RADIO_C = 1007;
constexpr int IDC_RADIO_D = 1008;
constexpr int IDC_LIST = 1009;
constexpr int IDC_COMBO = 1010;
constexpr int IDC_TAB = 1011;
constexpr int IDC_PROGRESS = 1012;
constexpr int IDC_PICTURE = 1013;
constexpr int IDC_HIDDEN = 1014;
constexpr int IDC_DISABLED = 1015;
constexpr int IDC_PAGE_EDIT = 1101;

// The template IDD_GROUPED: a group box "状态" with a label inside it that is wider than its
// text, as the main window's status group holds its labels (dialog units).
constexpr int GroupX = 10;
constexpr int GroupY = 10;
constexpr int GroupCx = 120;
constexpr int GroupCy = 60;
constexpr int GroupedLabelX = 20;
constexpr int GroupedLabelY = 30;
constexpr int GroupedLabelCx = 80;
constexpr int GroupedLabelCy = 8;

// Registers the test templates, bitmap and icon (once).
void registerTestResources();

// Runs the event loop until done() or the time-out; true when done() held.
bool runUntil(const std::function<bool()>& done, unsigned timeoutMs = 5000);

// Runs code inside a modal loop: posts it to run once the loop is running.
void runSoon(const std::function<void()>& action);

// The bitmap's pixel colour used by the test bitmap (the left half red, the right half blue).
constexpr COLORREF BitmapLeft = RGB(255, 0, 0);
constexpr COLORREF BitmapRight = RGB(0, 0, 255);

} // namespace ui_test
