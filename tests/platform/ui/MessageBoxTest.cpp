/*
 * Checks the scripted message-box layer used by the dialogs. Each test opens boxes through
 * CWnd::MessageBox or AfxMessageBox while a ScriptedMessageBoxes object records each box as a
 * MessageBoxRecord and, where told, answers it. The fixture's visible modeless TestDialog owns the
 * boxes. whileOpen callbacks run while a box is up and inspect the owner, the buttons and the
 * box's place. runSoon callbacks press keys from inside the box's loop.
 */
#include "TestDialog.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace
{

using namespace ui_test;
using platform::MessageBoxRecord;
using platform::ScriptedMessageBoxes;

class MessageBoxes : public ::testing::Test
{
protected:
    // Templates are registered before the owner is made from IDD_TEST; if creation fails, the
    // ASSERT ends SetUp and gtest skips the test body. The owner is shown, so later checks can see
    // it disabled and refusing clicks while a box is open.
    void SetUp() override
    {
        registerTestResources();
        ASSERT_TRUE(owner.Create(IDD_TEST));
        owner.ShowWindow(SW_SHOW);
    }
    // Modeless dialog that owns every box opened through owner.MessageBox; the keyboard test also
    // reads its events log and its onPreTranslate hook.
    TestDialog owner;
};

TEST_F(MessageBoxes, ResponderAnswersAndRecordsTextCaptionAndButtons)
{
    // answer is the reply scripted with answerNext, or none to leave the box unanswered by script;
    // result is what MessageBox must return.
    struct Case
    {
        UINT type;
        std::optional<int> answer;
        int result;
    };
    // The last case scripts IDCANCEL for an MB_OK box and still expects IDOK; the first, with
    // nothing scripted, also expects IDOK.
    const Case cases[] = {
        {MB_OK, std::nullopt, IDOK},
        {MB_OKCANCEL, IDOK, IDOK},
        {MB_OKCANCEL, IDCANCEL, IDCANCEL},
        {MB_OK, IDCANCEL, IDOK},
    };
    for (const Case& c : cases)
    {
        // Each case makes its own recorder, and its shown() list must hold exactly the one box
        // opened below.
        ScriptedMessageBoxes boxes;
        if (c.answer)
            boxes.answerNext(*c.answer);
        EXPECT_EQ(owner.MessageBox(L"是否清除报警?", L"参数错误", c.type), c.result);
        ASSERT_EQ(boxes.shown().size(), 1u);
        const MessageBoxRecord& box = boxes.shown().front();
        EXPECT_EQ(box.text, L"是否清除报警?");
        EXPECT_EQ(box.caption, L"参数错误");
        EXPECT_EQ(box.type, c.type);
        // The record keeps the owner's HWND, which here is the fixture dialog.
        EXPECT_EQ(box.owner, owner.m_hWnd);
    }
}

TEST_F(MessageBoxes, CaptionDefaultsToTheProgramName)
{
    ScriptedMessageBoxes boxes;
    // Neither call gives a caption, so both records must carry the name that
    // platform::applicationTitle returns.
    owner.MessageBox(L"主光闸未开启！");
    AfxMessageBox(L"保存成功！");
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(platform::applicationTitle(), L"test_platform_ui");
    EXPECT_EQ(boxes.shown()[0].caption, L"test_platform_ui");
    EXPECT_EQ(boxes.shown()[1].caption, L"test_platform_ui");
    // texts() lists the boxes' texts in the order they were shown.
    EXPECT_EQ(boxes.texts(), (std::vector<CString>{L"主光闸未开启！", L"保存成功！"}));
}

TEST_F(MessageBoxes, AfxMessageBoxBelongsToTheInnermostModalDialogElseTheMainWindow)
{
    struct App : CWinApp
    {
    } app;
    // A local CWinApp whose main window is the fixture owner; with no modal dialog running,
    // AfxMessageBox must take that main window as owner.
    app.m_pMainWnd = &owner;
    ScriptedMessageBoxes boxes;
    AfxMessageBox(L"main");
    TestDialog dialog(IDD_EMPTY);
    // runSoon defers the inner box until the modal dialog's loop runs, so the box opens while that
    // dialog is the innermost modal window; EndDialog then lets DoModal return.
    dialog.onInit = [&]
    {
        runSoon(
            [&]
            {
                AfxMessageBox(L"inner");
                dialog.EndDialog(IDOK);
            });
    };
    dialog.DoModal();
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].owner, owner.m_hWnd);
    // The inner box's owner is a window other than the main one, and it is never null.
    EXPECT_NE(boxes.shown()[1].owner, owner.m_hWnd);
    EXPECT_NE(boxes.shown()[1].owner, 0u);
}

TEST_F(MessageBoxes, OwnerIsDisabledWhileTheBoxIsOpen)
{
    ScriptedMessageBoxes boxes;
    bool ownerEnabled = true;
    bool ownerClicked = true;
    // While the box is up, the owner must be disabled and a click on its button must fail; both
    // flags start true so a callback that never ran fails the test.
    boxes.whileOpen(
        [&](const MessageBoxRecord&)
        {
            ownerEnabled = owner.IsWindowEnabled() != FALSE;
            ownerClicked = platform::testing::click(owner.GetDlgItem(IDC_BUTTON));
        });
    owner.MessageBox(L"text", L"caption");
    EXPECT_FALSE(ownerEnabled);
    EXPECT_FALSE(ownerClicked);
    // Once the box has closed, the owner is enabled again.
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(MessageBoxes, StandardButtonsReadInChinese)
{
    ScriptedMessageBoxes boxes;
    std::vector<CString> buttons;
    // Button texts are read while the box is open. Each text need only begin with the expected
    // word, and toUtf8 makes a failing text readable in the output.
    boxes.whileOpen([&](const MessageBoxRecord&)
                    { buttons = platform::testing::messageBoxButtonTexts(); });
    owner.MessageBox(L"需要高速分光吗？", L"vantrel", MB_OKCANCEL);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].find(L"确定"), 0u) << toUtf8(buttons[0]);
    EXPECT_EQ(buttons[1].find(L"取消"), 0u) << toUtf8(buttons[1]);
}

// Wherever its owner stands, a box stands in the middle of the screen's work area, and its
// buttons carry their text alone.
TEST_F(MessageBoxes, BoxStandsCentredOnTheScreenWithTextOnlyButtons)
{
    // Two owner positions are each tried with a one-button and a two-button box, so the centring
    // cannot come from where the owner stands.
    for (const POINT ownerAt : {POINT{0, 0}, POINT{500, 400}})
    {
        SCOPED_TRACE(ownerAt.x);
        CRect rect;
        owner.GetWindowRect(&rect);
        owner.MoveWindow(ownerAt.x, ownerAt.y, rect.Width(), rect.Height());
        for (const UINT type : {MB_OK, MB_OKCANCEL})
        {
            ScriptedMessageBoxes boxes;
            std::optional<platform::testing::ShownMessageBox> shown;
            boxes.whileOpen([&](const MessageBoxRecord&)
                            { shown = platform::testing::shownMessageBox(); });
            owner.MessageBox(L"串口打开失败,关闭软件！", L"vantrel", type);
            ASSERT_TRUE(shown.has_value());
            // Halving with integers can differ by one between rectangles of different odd widths,
            // hence the tolerance of 1; a work area from 0 to 1920 has its middle at 960.
            const auto middle = [](LONG low, LONG high) { return (low + high) / 2; };
            EXPECT_NEAR(middle(shown->frame.left, shown->frame.right),
                        middle(shown->workArea.left, shown->workArea.right), 1);
            EXPECT_NEAR(middle(shown->frame.top, shown->frame.bottom),
                        middle(shown->workArea.top, shown->workArea.bottom), 1);
            EXPECT_FALSE(shown->buttonIcons);
        }
    }
}

TEST_F(MessageBoxes, PersonAnswersWithTheKeyboard)
{
    struct Case
    {
        UINT type;
        UINT key;
        int result;
    };
    // The MB_OK case expects Esc to give IDOK, the result of that box's only button.
    const Case cases[] = {
        {MB_OKCANCEL, VK_RETURN, IDOK},
        {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
        {MB_OK, VK_ESCAPE, IDOK},
    };
    for (const Case& c : cases)
    {
        // The key goes to the box once it is up; a second one closes it should the first
        // arrive before the box has the focus.
        std::function<void()> press = [&]
        {
            // press reschedules itself until messageBoxButtonTexts finds the box's buttons and
            // pressKey succeeds. It captures itself by reference, which stays valid while
            // MessageBox below runs the loop that calls it.
            if (platform::testing::messageBoxButtonTexts().empty() ||
                !platform::testing::pressKey(c.key))
                runSoon(press);
        };
        runSoon(press);
        EXPECT_EQ(owner.MessageBox(L"text", L"caption", c.type), c.result);
    }
}

// A key that answers a box belongs to it until it is released: neither its release nor, for
// a held key, the keyboard's repeats reach the window beneath, even after the box has
// closed; the next stroke of the key does.
TEST_F(MessageBoxes, KeyThatAnswersABoxReachesNoWindowBeneath)
{
    for (const int repeats : {0, 5})
    {
        SCOPED_TRACE(repeats);
        // Both passes share the fixture owner, so its events are cleared and its hook is replaced
        // each time.
        owner.events.clear();
        std::vector<UINT> keysSeen;
        owner.onPreTranslate = [&](MSG* msg)
        {
            if (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP)
                keysSeen.push_back(msg->message);
            return FALSE;
        };
        // The owner's button has the focus first, so an Enter that leaked beneath the box would
        // click it and log the click.
        owner.GetDlgItem(IDC_BUTTON)->SetFocus();
        ASSERT_TRUE(runUntil([&] { return CWnd::GetFocus() == owner.GetDlgItem(IDC_BUTTON); }));
        // keyDown sends only the key-down, so Enter is still held when the box closes on it.
        std::function<void()> press = [&]
        {
            if (platform::testing::messageBoxButtonTexts().empty() ||
                !platform::testing::keyDown(VK_RETURN))
                runSoon(press);
        };
        runSoon(press);
        EXPECT_EQ(owner.MessageBox(L"text", L"caption", MB_OKCANCEL), IDOK);
        ASSERT_TRUE(runUntil([&] { return CWnd::GetFocus() == owner.GetDlgItem(IDC_BUTTON); }));
        // With the box gone, the repeats and the release go toward the focused owner button; none
        // may reach the hook or click it.
        for (int i = 0; i < repeats; ++i)
            ASSERT_TRUE(platform::testing::keyDown(VK_RETURN, true));
        ASSERT_TRUE(platform::testing::keyUp(VK_RETURN));
        EXPECT_TRUE(keysSeen.empty());
        EXPECT_FALSE(owner.has("clicked 1003"));

        // A fresh full stroke afterwards must reach the owner: one key-down, one key-up and
        // exactly one click.
        ASSERT_TRUE(platform::testing::pressKey(VK_RETURN));
        EXPECT_EQ(keysSeen, (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
        EXPECT_EQ(owner.count("clicked 1003"), 1);
    }
}

} // namespace
