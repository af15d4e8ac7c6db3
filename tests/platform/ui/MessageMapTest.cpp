/*
 * Checks MFC-style message-map dispatch on CWnd objects that have no window, by calling WindowProc
 * directly. DerivedWindow's map is searched before BaseWindow's. Each handler appends its name to
 * calls, and the ON_MESSAGE handlers return wParam plus 100 through record. Tests pass a message,
 * command or notification and compare the returned LRESULT and the calls log with what the maps
 * bind.
 */
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Private message numbers above WM_USER: one bound only in the base map, one in both maps, one
// only in the derived map and one in neither.
constexpr UINT WM_BASE_ONLY = WM_USER + 10;
constexpr UINT WM_BOTH = WM_USER + 11;
constexpr UINT WM_DERIVED_ONLY = WM_USER + 12;
constexpr UINT WM_NOBODY = WM_USER + 13;
// IDC_FIRST through IDC_LAST, both ends included, is the button range bound by ON_CONTROL_RANGE;
// IDC_FIRST alone also has an EN_CHANGE entry.
constexpr int IDC_FIRST = 2000;
constexpr int IDC_LAST = 2005;
constexpr UINT NM_TEST = static_cast<UINT>(-700);

// Two levels of message maps over CWnd; windows are not needed to dispatch to an object.
class BaseWindow : public CWnd
{
public:
    // Handler names in call order; each test compares the whole log.
    std::vector<std::string> calls;
    // When TRUE, the derived notify handler declines by returning FALSE, so dispatch goes on to
    // the base entry.
    BOOL declineNotify = FALSE;

protected:
    afx_msg LRESULT OnBaseOnly(WPARAM wParam, LPARAM) { return record("base-only", wParam); }
    afx_msg LRESULT OnBothInBase(WPARAM wParam, LPARAM) { return record("both-base", wParam); }
    afx_msg void OnCommandInBase() { calls.push_back("command-base"); }
    // Accepts the notification and sets its result to 7, which WindowProc then returns.
    afx_msg BOOL OnNotifyInBase(UINT id, NMHDR*, LRESULT* result)
    {
        calls.push_back("notify-base " + std::to_string(id));
        *result = 7;
        return TRUE;
    }
    // Logs the handler and returns wParam + 100, so with wParam 5 every ON_MESSAGE case returns
    // 105.
    LRESULT record(const std::string& name, WPARAM wParam)
    {
        calls.push_back(name);
        return static_cast<LRESULT>(wParam) + 100;
    }
    DECLARE_MESSAGE_MAP()
};

// ON_COMMAND for 40100 matches only WM_COMMAND with notification code 0; code 1 reaches no
// handler.
BEGIN_MESSAGE_MAP(BaseWindow, CWnd)
ON_MESSAGE(WM_BASE_ONLY, &BaseWindow::OnBaseOnly)
ON_MESSAGE(WM_BOTH, &BaseWindow::OnBothInBase)
ON_COMMAND(40100, &BaseWindow::OnCommandInBase)
ON_NOTIFY_EX(NM_TEST, 0, &BaseWindow::OnNotifyInBase)
END_MESSAGE_MAP()

class DerivedWindow : public BaseWindow
{
protected:
    afx_msg LRESULT OnBoth(WPARAM wParam, LPARAM) { return record("both-derived", wParam); }
    afx_msg LRESULT OnDerivedOnly(WPARAM wParam, LPARAM) { return record("derived-only", wParam); }
    afx_msg void OnRange(UINT id) { calls.push_back("range " + std::to_string(id)); }
    afx_msg void OnEditChange() { calls.push_back("edit-change"); }
    // Logs itself and leaves *result unset; declineNotify decides whether the base entry runs
    // next.
    afx_msg BOOL OnNotifyInDerived(UINT, NMHDR*, LRESULT*)
    {
        calls.push_back("notify-derived");
        return declineNotify ? FALSE : TRUE;
    }
    // ON_WM_CTLCOLOR routes each WM_CTLCOLOR* message here with nCtlColor naming the control kind,
    // for example 6 for a static and 1 for an edit, as Win32 defines CTLCOLOR_STATIC and
    // CTLCOLOR_EDIT.
    afx_msg HBRUSH OnCtlColor(CDC*, CWnd*, UINT nCtlColor)
    {
        calls.push_back("ctlcolor " + std::to_string(nCtlColor));
        return nullptr;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedWindow, BaseWindow)
ON_MESSAGE(WM_BOTH, &DerivedWindow::OnBoth)
ON_MESSAGE(WM_DERIVED_ONLY, &DerivedWindow::OnDerivedOnly)
ON_CONTROL_RANGE(BN_CLICKED, IDC_FIRST, IDC_LAST, &DerivedWindow::OnRange)
ON_EN_CHANGE(IDC_FIRST, &DerivedWindow::OnEditChange)
ON_NOTIFY_EX(NM_TEST, 0, &DerivedWindow::OnNotifyInDerived)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

LPARAM notifyRecord(NMHDR& header)
{
    // The header's address travels as the LPARAM, so the header must outlive the WindowProc call
    // that reads it.
    return reinterpret_cast<LPARAM>(&header);
}

TEST(MessageMap, DerivedTableFirstThenTheBaseTable)
{
    struct Case
    {
        UINT message;
        const char* handler;
        LRESULT result;
    };
    // WM_BOTH shows the derived entry hiding the base one; WM_BASE_ONLY is absent from the derived
    // map and falls through to the base map.
    const Case cases[] = {
        {WM_DERIVED_ONLY, "derived-only", 105},
        {WM_BOTH, "both-derived", 105},
        {WM_BASE_ONLY, "base-only", 105},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.handler);
        DerivedWindow window;
        EXPECT_EQ(window.WindowProc(c.message, 5, 0), c.result);
        EXPECT_EQ(window.calls, std::vector<std::string>{c.handler});
    }
}

TEST(MessageMap, UnboundMessageGetsDefaultProcessing)
{
    DerivedWindow window;
    // With no entry in either map, the message goes to default processing, which the test expects
    // to return 0 without calling any handler.
    EXPECT_EQ(window.WindowProc(WM_NOBODY, 5, 0), 0);
    EXPECT_TRUE(window.calls.empty());
}

TEST(MessageMap, CommandsMatchByNotificationCodeAndId)
{
    struct Case
    {
        WORD id;
        WORD code;
        std::vector<std::string> calls;
    };
    // The range includes both ends, so 2005 matches and 2006 does not; the EN_CHANGE entry is for
    // IDC_FIRST only; the ON_COMMAND entry matches code 0 only.
    const Case cases[] = {
        {IDC_FIRST, BN_CLICKED, {"range 2000"}},
        {IDC_LAST, BN_CLICKED, {"range 2005"}},
        {IDC_LAST + 1, BN_CLICKED, {}},
        {IDC_FIRST, EN_CHANGE, {"edit-change"}},
        {IDC_FIRST + 1, EN_CHANGE, {}},
        {40100, 0, {"command-base"}},
        {40100, 1, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        DerivedWindow window;
        // MAKEWPARAM puts the control id in the low word and the notification code in the high
        // word.
        window.WindowProc(WM_COMMAND, MAKEWPARAM(c.id, c.code), 0);
        EXPECT_EQ(window.calls, c.calls);
    }
}

TEST(MessageMap, DecliningNotifyHandlerLetsTheNextEntryAnswer)
{
    NMHDR header;
    header.code = NM_TEST;
    {
        DerivedWindow window;
        // The derived handler accepts, so the base one never runs and the result stays 0.
        EXPECT_EQ(window.WindowProc(WM_NOTIFY, 0, notifyRecord(header)), 0);
        EXPECT_EQ(window.calls, std::vector<std::string>{"notify-derived"});
    }
    {
        DerivedWindow window;
        window.declineNotify = TRUE;
        // Once the derived handler declines, the notification reaches the base entry, which logs
        // id 0 and returns 7.
        EXPECT_EQ(window.WindowProc(WM_NOTIFY, 0, notifyRecord(header)), 7);
        EXPECT_EQ(window.calls, (std::vector<std::string>{"notify-derived", "notify-base 0"}));
    }
    {
        DerivedWindow window;
        // Both notify entries are bound to id 0, so wParam 3 reaches neither of them.
        window.WindowProc(WM_NOTIFY, 3, notifyRecord(header));
        EXPECT_TRUE(window.calls.empty()) << "bound to control id 0 only";
    }
}

TEST(MessageMap, EveryControlColourMessageReachesOnCtlColorWithItsKind)
{
    DerivedWindow window;
    CDC dc;
    window.WindowProc(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(&dc), 0);
    window.WindowProc(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(&dc), 0);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"ctlcolor 6", "ctlcolor 1"}));
}

} // namespace
