/*
 * Checks the modal dialog loop and the message pump: DoModal results, the dialog's keyboard rules,
 * PreTranslateMessage, timers, owner disabling and messages sent from other threads. Most tests go
 * through runModal, which schedules an action with runSoon from OnInitDialog so that it runs
 * inside DoModal's loop. If the action leaves the dialog open, runModal then ends it with -2.
 * Actions drive the dialog through click, pressKey, keyDown and keyUp, and runUntil waits for a
 * condition while messages are served. The dialog's events log and hooks report what reached it.
 */
#include "TestDialog.h"

#include "platform/system/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace
{

using namespace ui_test;
using platform::testing::click;
using platform::testing::keyDown;
using platform::testing::keyUp;
using platform::testing::pressKey;

class ModalLoop : public ::testing::Test
{
protected:
    // Every test uses IDD_TEST or IDD_EMPTY, so the templates are registered before any dialog is
    // made.
    void SetUp() override { registerTestResources(); }

    // Runs the dialog modally; the action runs inside its loop once the dialog is up, and a
    // dialog that the action leaves open ends with -2.
    INT_PTR runModal(TestDialog& dialog, const std::function<void()>& action)
    {
        // The action is captured by value into both closures. The deferred callback checks
        // dialog.ended, so it ends only a dialog the action left open; -2 then marks that fallback
        // end.
        dialog.onInit = [&dialog, action]
        {
            runSoon(
                [&dialog, action]
                {
                    action();
                    if (!dialog.ended)
                        dialog.EndDialog(-2);
                });
        };
        return dialog.DoModal();
    }

    // The ASSERT returns from this void helper only. runUntil waits until GetFocus reports the
    // control, and the test fails if that never happens.
    void focus(TestDialog& dialog, int id)
    {
        dialog.GetDlgItem(id)->SetFocus();
        ASSERT_TRUE(runUntil([&] { return CWnd::GetFocus() == dialog.GetDlgItem(id); }));
    }
};

TEST_F(ModalLoop, DoModalGivesTheResultOfItsEnd)
{
    struct Case
    {
        const char* name;
        std::function<void(TestDialog&)> end;
        INT_PTR result;
        const char* handler;
    };
    // The close box and SC_CLOSE both end through the cancel handler with IDCANCEL; EndDialog(77)
    // runs no button handler, so only the init event is expected.
    const Case cases[] = {
        {"OK button", [](TestDialog& d) { click(d.GetDlgItem(IDOK)); }, IDOK, "ok"},
        {"Cancel button", [](TestDialog& d) { click(d.GetDlgItem(IDCANCEL)); }, IDCANCEL, "cancel"},
        {"EndDialog", [](TestDialog& d) { d.EndDialog(77); }, 77, "init"},
        {"close box", [](TestDialog& d) { platform::testing::clickCloseBox(&d); }, IDCANCEL,
         "cancel"},
        {"system close", [](TestDialog& d) { d.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL,
         "cancel"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestDialog dialog;
        EXPECT_EQ(runModal(dialog, [&] { c.end(dialog); }), c.result);
        EXPECT_TRUE(dialog.has(c.handler));
        // After DoModal returns, the dialog has been destroyed: its last event is destroy and its
        // HWND is cleared.
        EXPECT_EQ(dialog.events.back(), "destroy");
        EXPECT_EQ(dialog.m_hWnd, 0u);
    }
}

TEST_F(ModalLoop, EndDialogInsideOnInitDialogEndsWithoutALoop)
{
    TestDialog dialog;
    // Ending inside OnInitDialog makes DoModal return IDOK before any scheduled action or message
    // loop.
    dialog.onInit = [&] { dialog.EndDialog(IDOK); };
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(ModalLoop, KeyboardRulesOfTheDialog)
{
    struct Case
    {
        const char* name;
        int focused;
        UINT key;
        INT_PTR result;
        const char* event;
    };
    // Enter on a push button clicks it without ending the dialog, so runModal's fallback gives -2;
    // Enter on the cancel button and Esc both end with IDCANCEL.
    const Case cases[] = {
        {"Enter in an edit sends IDOK", IDC_EDIT, VK_RETURN, IDOK, "ok"},
        {"Enter on a push button presses it", IDC_BUTTON, VK_RETURN, -2, "clicked 1003"},
        {"Enter on the cancel button presses it", IDCANCEL, VK_RETURN, IDCANCEL, "cancel"},
        {"Esc sends IDCANCEL", IDC_EDIT, VK_ESCAPE, IDCANCEL, "cancel"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestDialog dialog;
        const INT_PTR result = runModal(dialog,
                                        [&]
                                        {
                                            focus(dialog, c.focused);
                                            ASSERT_TRUE(pressKey(c.key));
                                        });
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(dialog.has(c.event));
    }
}

// An arrow key on an automatic radio moves the check round its group, as a click on the radio
// would: A and B are one group, C starts the next, which keeps its check.
TEST_F(ModalLoop, ArrowKeysMoveTheCheckRoundTheGroupOfAutomaticRadios)
{
    struct Case
    {
        const char* name;
        int focused;
        UINT key;
        int checked;
    };
    // Left from A wraps round to B because the first group holds only A and B; the D case moves up
    // to C within the second group.
    const Case cases[] = {
        {"Right to the next", IDC_RADIO_A, VK_RIGHT, IDC_RADIO_B},
        {"Down to the next", IDC_RADIO_A, VK_DOWN, IDC_RADIO_B},
        {"Right round the end of the group", IDC_RADIO_B, VK_RIGHT, IDC_RADIO_A},
        {"Left round the start of the group", IDC_RADIO_A, VK_LEFT, IDC_RADIO_B},
        {"Up in the last group", IDC_RADIO_D, VK_UP, IDC_RADIO_C},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The other group also gets a check, so the test can show the arrow leaves it alone: for
        // focus on A or B it is C, otherwise A. With focus A and Right, the expected checks are B
        // and C.
        const int otherGroup = c.focused <= IDC_RADIO_B ? IDC_RADIO_C : IDC_RADIO_A;
        TestDialog dialog;
        std::vector<int> checked;
        int focusAfter = 0;
        const INT_PTR result = runModal(dialog,
                                        [&]
                                        {
                                            dialog.CheckDlgButton(c.focused, BST_CHECKED);
                                            dialog.CheckDlgButton(otherGroup, BST_CHECKED);
                                            focus(dialog, c.focused);
                                            ASSERT_TRUE(pressKey(c.key));
                                            focusAfter = CWnd::GetFocus()->GetDlgCtrlID();
                                            // Checked ids are collected in ascending order from A
                                            // to D, which is why the expected list is sorted
                                            // before the comparison.
                                            for (int id = IDC_RADIO_A; id <= IDC_RADIO_D; ++id)
                                                if (dialog.IsDlgButtonChecked(id))
                                                    checked.push_back(id);
                                        });
        EXPECT_EQ(result, -2);
        EXPECT_EQ(focusAfter, c.checked);
        std::vector<int> expected{c.checked, otherGroup};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(checked, expected);
        // The arrow produces one click for the radio it moves to and none for the radio it left.
        EXPECT_EQ(dialog.count("clicked " + std::to_string(c.checked)), 1);
        EXPECT_EQ(dialog.count("clicked " + std::to_string(c.focused)), 0);
    }
}

// A held Enter or Esc is one dialog command: the keyboard's repeats after the first key-down
// press no button again and, once the dialog has closed, do nothing in the window beneath.
TEST_F(ModalLoop, HeldEnterOrEscIsOneDialogCommand)
{
    // A held Enter on a push button sends one key-down, three repeats and the release, and must
    // click the button exactly once; the dialog stays open until runModal ends it with -2.
    TestDialog single;
    runModal(single,
             [&]
             {
                 focus(single, IDC_BUTTON);
                 ASSERT_TRUE(keyDown(VK_RETURN));
                 for (int i = 0; i < 3; ++i)
                     ASSERT_TRUE(keyDown(VK_RETURN, true));
                 ASSERT_TRUE(keyUp(VK_RETURN));
             });
    EXPECT_EQ(single.count("clicked 1003"), 1);

    struct Case
    {
        UINT key;
        INT_PTR result;
    };
    for (const Case c : {Case{VK_RETURN, IDOK}, Case{VK_ESCAPE, IDCANCEL}})
    {
        SCOPED_TRACE(c.key);
        // A visible modeless owner with the focus on its button lies beneath the modal dialog, so
        // a leaked key would click that button or reach its OK or Cancel handler.
        TestDialog owner;
        ASSERT_TRUE(owner.Create(IDD_TEST));
        owner.ShowWindow(SW_SHOW);
        focus(owner, IDC_BUTTON);
        TestDialog dialog(IDD_TEST, &owner);
        EXPECT_EQ(runModal(dialog,
                           [&]
                           {
                               focus(dialog, IDC_EDIT);
                               // Only the key-down goes to the dialog; the repeats and the release
                               // come after the dialog has closed and the focus is back on the
                               // owner's button.
                               ASSERT_TRUE(keyDown(c.key));
                           }),
                  c.result);
        ASSERT_TRUE(runUntil([&] { return CWnd::GetFocus() == owner.GetDlgItem(IDC_BUTTON); }));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(keyDown(c.key, true));
        ASSERT_TRUE(keyUp(c.key));
        EXPECT_FALSE(owner.has("clicked 1003"));
        EXPECT_FALSE(owner.has("ok"));
        EXPECT_FALSE(owner.has("cancel"));
        EXPECT_TRUE(owner.IsWindowVisible());
    }
}

TEST_F(ModalLoop, DialogWithoutControlsEndsWithEnterOrEsc)
{
    struct Case
    {
        UINT key;
        INT_PTR result;
    };
    for (const Case c : {Case{VK_RETURN, IDOK}, Case{VK_ESCAPE, IDCANCEL}})
    {
        TestDialog dialog(IDD_EMPTY);
        EXPECT_EQ(runModal(dialog,
                           [&]
                           {
                               // The keys go to the active window once the dialog is it.
                               ASSERT_TRUE(runUntil([&] { return pressKey(c.key); }));
                           }),
                  c.result);
    }
}

TEST_F(ModalLoop, TabMovesTheFocusOverTheVisibleEnabledTabStopsInTemplateOrder)
{
    TestDialog dialog;
    std::vector<int> forward;
    std::vector<int> backward;
    runModal(dialog,
             [&]
             {
                 focus(dialog, IDC_RADIO_C);
                 for (int i = 0; i < 5; ++i)
                 {
                     pressKey(VK_TAB);
                     forward.push_back(CWnd::GetFocus()->GetDlgCtrlID());
                 }
                 for (int i = 0; i < 3; ++i)
                 {
                     // pressKey with true moves the focus backward here, as the expected order
                     // shows.
                     pressKey(VK_TAB, true);
                     backward.push_back(CWnd::GetFocus()->GetDlgCtrlID());
                 }
             });
    // The disabled edit 1015 and the hidden label are passed over; the end wraps round.
    EXPECT_EQ(forward, (std::vector<int>{IDC_LIST, IDC_COMBO, IDC_TAB, IDOK, IDCANCEL}));
    // Going backward from IDCANCEL retraces the forward order.
    EXPECT_EQ(backward, (std::vector<int>{IDOK, IDC_TAB, IDC_COMBO}));
}

TEST_F(ModalLoop, PreTranslateMessageSeesControlMessagesFirstAndConsumesWithTrue)
{
    TestDialog dialog;
    std::vector<MSG> seen;
    // Records every key message that reaches PreTranslateMessage and consumes only Enter's
    // key-down by returning true.
    dialog.onPreTranslate = [&](MSG* msg)
    {
        if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
            seen.push_back(*msg);
        return msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN;
    };
    const INT_PTR result = runModal(dialog,
                                    [&]
                                    {
                                        focus(dialog, IDC_EDIT);
                                        pressKey(VK_RETURN);
                                        // Had Enter reached the dialog, it would have ended with
                                        // IDOK and cleared m_hWnd.
                                        EXPECT_NE(dialog.m_hWnd, 0u) << "Enter was consumed";
                                        pressKey(VK_ESCAPE);
                                    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(dialog.has("ok"));
    // Enter's key-up still reaches the hook; the checks require only that Esc's message comes
    // third.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].message, WM_KEYDOWN);
    EXPECT_EQ(seen[0].wParam, VK_RETURN);
    EXPECT_EQ(seen[1].message, WM_KEYUP);
    EXPECT_EQ(seen[1].wParam, VK_RETURN);
    EXPECT_EQ(seen[2].wParam, VK_ESCAPE);
}

TEST_F(ModalLoop, PreTranslateMessageOfTheDialogSeesTheKeysOfItsControls)
{
    TestDialog dialog;
    HWND edit = 0;
    HWND target = 0;
    // A key typed into the edit reaches the dialog's PreTranslateMessage with the edit's HWND as
    // target, and because the hook returns FALSE the edit still receives it and logs the change.
    dialog.onPreTranslate = [&](MSG* msg)
    {
        if (msg->message == WM_KEYDOWN && msg->wParam == 'A')
            target = msg->hwnd;
        return FALSE;
    };
    runModal(dialog,
             [&]
             {
                 edit = dialog.GetDlgItem(IDC_EDIT)->m_hWnd;
                 focus(dialog, IDC_EDIT);
                 pressKey('A');
             });
    EXPECT_EQ(target, edit);
    EXPECT_TRUE(dialog.has("change 1002 a"));
}

TEST_F(ModalLoop, AMouseMoveOverAControlGoesThroughPreTranslateMessage)
{
    TestDialog dialog;
    std::vector<MSG> moves;
    dialog.onPreTranslate = [&](MSG* msg)
    {
        if (msg->message == WM_MOUSEMOVE)
            moves.push_back(*msg);
        return FALSE;
    };
    HWND edit = 0;
    HWND self = 0;
    runModal(dialog,
             [&]
             {
                 edit = dialog.GetDlgItem(IDC_EDIT)->m_hWnd;
                 self = dialog.m_hWnd;
                 // The first move lands on the edit and carries 3 and 4 packed by MAKELPARAM; the
                 // second is over the dialog itself with no mouse button held, so its wParam is 0.
                 EXPECT_TRUE(platform::testing::moveMouse(dialog.GetDlgItem(IDC_EDIT), 3, 4));
                 EXPECT_TRUE(platform::testing::moveMouse(&dialog, 5, 6));
                 pressKey(VK_ESCAPE);
             });
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].hwnd, edit);
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(3, 4));
    EXPECT_EQ(moves[1].hwnd, self);
    EXPECT_EQ(moves[1].wParam, 0u);
}

TEST_F(ModalLoop, TimerTicksGoThroughPreTranslateMessageAndTheMessageMap)
{
    TestDialog dialog;
    int translated = 0;
    dialog.onPreTranslate = [&](MSG* msg)
    {
        // Counts each WM_TIMER seen; id 8 is consumed here and never reaches the message map,
        // while id 7 goes on to be logged.
        if (msg->message != WM_TIMER)
            return FALSE;
        ++translated;
        return msg->wParam == 8 ? TRUE : FALSE;
    };
    runModal(dialog,
             [&]
             {
                 // SetTimer returns the id it was given; a second KillTimer of the same id fails.
                 EXPECT_EQ(dialog.SetTimer(7, 5), 7u);
                 EXPECT_EQ(dialog.SetTimer(8, 5), 8u);
                 runUntil([&] { return dialog.count("timer 7") >= 3; });
                 EXPECT_TRUE(dialog.KillTimer(7));
                 EXPECT_FALSE(dialog.KillTimer(7));
             });
    EXPECT_GE(dialog.count("timer 7"), 3);
    EXPECT_EQ(dialog.count("timer 8"), 0) << "consumed before dispatch";
    EXPECT_GE(translated, 3);
}

TEST_F(ModalLoop, BlockedTimerDeliversOneLateTickNotABurst)
{
    TestDialog dialog;
    bool blocked = false;
    int ticksAfterBlock = 0;
    // The first tick sleeps 300 ms inside the handler, which is thirty 10 ms periods; later ticks
    // are counted.
    dialog.onTimerTick = [&](UINT_PTR)
    {
        if (!blocked)
        {
            blocked = true;
            platform::sleepMs(300);
            return;
        }
        ++ticksAfterBlock;
    };
    runModal(dialog,
             [&]
             {
                 dialog.SetTimer(1, 10);
                 runUntil([&] { return blocked; });
                 // Thirty periods passed while the handler blocked.
                 runUntil([] { return false; }, 40);
             });
    EXPECT_TRUE(blocked);
    // Fewer than 15 later ticks shows the thirty missed periods did not arrive as a burst.
    EXPECT_LT(ticksAfterBlock, 15);
}

TEST_F(ModalLoop, OwnerIsDisabledAndTakesNoInputWhileTheDialogRuns)
{
    TestDialog owner;
    ASSERT_TRUE(owner.Create(IDD_TEST));
    owner.ShowWindow(SW_SHOW);
    // The modal dialog names the visible modeless owner as its owner, and must keep it disabled
    // until DoModal returns.
    TestDialog dialog(IDD_EMPTY, &owner);
    bool enabledInside = true;
    bool clickedInside = true;
    runModal(dialog,
             [&]
             {
                 enabledInside = owner.IsWindowEnabled() != FALSE;
                 clickedInside = click(owner.GetDlgItem(IDC_BUTTON));
             });
    EXPECT_FALSE(enabledInside);
    EXPECT_FALSE(clickedInside);
    EXPECT_FALSE(owner.has("clicked 1003"));
    EXPECT_TRUE(owner.IsWindowEnabled());
    // After the dialog ends, the owner's button takes clicks again.
    EXPECT_TRUE(click(owner.GetDlgItem(IDC_BUTTON)));
    EXPECT_TRUE(owner.has("clicked 1003"));
}

// A thread that sends WM_TEST_USER to the window and waits for the answer.
class Sender
{
public:
    // The thread starts at once. SendMessage blocks it until the window's thread serves the
    // message, and done turns true only after the result has been stored.
    explicit Sender(HWND hwnd)
        : m_thread(
              [this, hwnd]
              {
                  m_result = ::SendMessage(hwnd, WM_TEST_USER, 21, 0);
                  m_done = true;
              })
    {
    }
    // Joining waits for the send to be answered, so the window's thread must serve it before a
    // Sender goes out of scope.
    ~Sender() { m_thread.join(); }
    bool done() const { return m_done; }
    LRESULT result() const { return m_result; }

private:
    std::atomic<bool> m_done{false};
    std::atomic<LRESULT> m_result{0};
    // Declared after m_done and m_result, so both are initialized before the thread starts and
    // writes them.
    std::thread m_thread;
};

TEST_F(ModalLoop, SendFromAnotherThreadIsServedInsideDoModal)
{
    TestDialog dialog;
    bool served = false;
    LRESULT result = 0;
    runModal(dialog,
             [&]
             {
                 // Made inside the loop, the sender gets its answer while runUntil serves
                 // messages; the dialog logs user 21 and answers 42.
                 Sender sender(dialog.m_hWnd);
                 served = runUntil([&] { return sender.done(); });
                 result = sender.result();
             });
    EXPECT_TRUE(served);
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(dialog.has("user 21"));
}

TEST_F(ModalLoop, SendFromAnotherThreadWaitsThroughASleep)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST));
    // The dialog is modeless here, so nothing serves the send until runUntil below.
    Sender sender(dialog.m_hWnd);
    platform::sleepMs(150);
    EXPECT_FALSE(sender.done()) << "a plain sleep dispatches nothing";
    EXPECT_FALSE(dialog.has("user 21"));
    EXPECT_TRUE(runUntil([&] { return sender.done(); }));
    EXPECT_EQ(sender.result(), 42);
}

TEST_F(ModalLoop, MessageBoxLoopServesTimersAndSendsFromOtherThreads)
{
    TestDialog dialog;
    int ticksInBox = 0;
    bool sendServedInBox = false;
    int answer = 0;
    runModal(dialog,
             [&]
             {
                 dialog.SetTimer(3, 5);
                 // The responder runs repeatedly while the box is open, and returning nullopt
                 // keeps the box up. Its first call starts the sender. It answers IDOK once three
                 // new timer 3 ticks have come and the send has been served.
                 std::unique_ptr<Sender> sender;
                 const int ticksBefore = dialog.count("timer 3");
                 platform::setMessageBoxResponderForTesting(
                     [&](const platform::MessageBoxRecord&) -> std::optional<int>
                     {
                         if (!sender)
                             sender = std::make_unique<Sender>(dialog.m_hWnd);
                         ticksInBox = dialog.count("timer 3") - ticksBefore;
                         sendServedInBox = sender->done();
                         if (ticksInBox >= 3 && sendServedInBox)
                             return IDOK;
                         return std::nullopt;
                     });
                 answer = dialog.MessageBox(L"等待", L"标题", MB_OK);
                 // The responder is cleared so that later boxes are not answered by this lambda,
                 // whose captures end with this action.
                 platform::setMessageBoxResponderForTesting(nullptr);
             });
    EXPECT_EQ(answer, IDOK);
    EXPECT_GE(ticksInBox, 3);
    EXPECT_TRUE(sendServedInBox);
}

TEST_F(ModalLoop, OneStepPumpDispatchesWhatIsWaitingAndSaysSo)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST));
    // Drains everything already queued after Create, so the next call starts from an empty queue
    // and reports false.
    while (platform::pumpWaitingMessage())
    {
    }
    EXPECT_FALSE(platform::pumpWaitingMessage());
    // PostMessage only queues the message, so its handler runs at the next pump, which returns
    // true because it dispatched something.
    ASSERT_TRUE(dialog.PostMessage(WM_TEST_USER, 4));
    EXPECT_FALSE(dialog.has("user 4")) << "posted, not sent";
    EXPECT_TRUE(platform::pumpWaitingMessage());
    EXPECT_TRUE(dialog.has("user 4"));
}

} // namespace
