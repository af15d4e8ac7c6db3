/*
 * Checks what drawing through device contexts leaves on a window's surface and what the screen
 * then shows, read back pixel by pixel with platform::testing helpers. It covers line end points,
 * viewport origins, text backgrounds, memory contexts and icons, and when invalidation erases and
 * repaints. It also covers a control that paints itself through an off-screen bitmap, the
 * see-through look of static texts and group boxes, and how paints of a page's control pass
 * through the page's and the dialog's message filters. Fixtures create and show a dialog and then
 * settle, pumping waiting messages one at a time until none is left or 2000 ms pass.
 */
#include "TestDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace ui_test;
using platform::testing::redrawnPixel;

// The colour expected wherever nothing has been drawn on a dialog's client area.
constexpr COLORREF Face = RGB(240, 240, 240);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);

// A window that draws a blue square in its paint handler and counts its paint messages.
class PaintingDialog : public CDialogEx
{
public:
    PaintingDialog() : CDialogEx(IDD_EMPTY) {}
    int paints = 0;
    int erases = 0;

protected:
    // Each paint leaves a 5 by 5 blue square at (10, 10), which tests read at (11, 11) to tell
    // that a paint ran.
    afx_msg void OnPaint()
    {
        ++paints;
        CPaintDC dc(this);
        dc.FillSolidRect(10, 10, 5, 5, Blue);
    }
    // Counted before the base class erases, so tests can tell whether a paint asked for an erase.
    afx_msg BOOL OnEraseBkgnd(CDC* pDC)
    {
        ++erases;
        return CDialogEx::OnEraseBkgnd(pDC);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintingDialog, CDialogEx)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class Drawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestResources();
        ASSERT_TRUE(window.Create(IDD_EMPTY));
        window.ShowWindow(SW_SHOW);
        settle();
    }
    // Lets every queued paint run.
    void settle()
    {
        // The predicate itself pumps: each call serves one waiting message, and the loop ends at
        // the first call that found none waiting.
        runUntil([] { return !platform::pumpWaitingMessage(); }, 2000);
    }
    PaintingDialog window;
};

TEST_F(Drawing, LineOfAThinPenStopsBeforeItsEndPoint)
{
    CClientDC dc(&window);
    CPen red(PS_SOLID, 1, Red);
    CPen* old = dc.SelectObject(&red);
    // The first segment covers x 20 to 29 on row 30, and the second covers rows 30 to 39 at x 30.
    // Neither reaches its end point, yet the current position ends on (30, 40).
    dc.MoveTo(20, 30);
    dc.LineTo(30, 30);
    dc.LineTo(30, 40);
    dc.SelectObject(old);
    for (int x = 20; x < 30; ++x)
        EXPECT_EQ(dc.GetPixel(x, 30), Red) << x;
    for (int y = 30; y < 40; ++y)
        EXPECT_EQ(dc.GetPixel(30, y), Red) << y;
    EXPECT_EQ(dc.GetPixel(30, 40), Face);
    EXPECT_EQ(dc.GetPixel(19, 30), Face);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(30, 40));
}

TEST_F(Drawing, ViewportOriginMovesLogicalCoordinates)
{
    CClientDC dc(&window);
    // Logical (0, 0) now lands at device (50, 60), so the line to (0, -20) covers device rows 60
    // down to 41. These are read through a second context whose origin is unchanged.
    dc.SetViewportOrg(50, 60);
    dc.MoveTo(0, 0);
    dc.LineTo(0, -20); // up, as a higher power is drawn
    CClientDC plain(&window);
    EXPECT_EQ(plain.GetPixel(50, 60), Black);
    EXPECT_EQ(plain.GetPixel(50, 41), Black);
    EXPECT_EQ(plain.GetPixel(50, 40), Face);
    // Read through the moved origin, logical (0, -19) is device (50, 41).
    EXPECT_EQ(dc.GetPixel(0, -19), Black);
}

TEST_F(Drawing, TextHasTheTextColourOverAnOpaqueOrTransparentBackground)
{
    CClientDC dc(&window);
    dc.SetTextColor(Red);
    // In the default opaque background mode, the text's box is filled white around the red
    // letters.
    dc.TextOut(5, 5, L"100");
    const CSize size = dc.GetTextExtent(L"100");
    ASSERT_GT(size.cx, 0);
    int red = 0;
    int white = 0;
    for (int y = 5; y < 5 + size.cy; ++y)
        for (int x = 5; x < 5 + size.cx; ++x)
        {
            const COLORREF pixel = dc.GetPixel(x, y);
            red += pixel == Red;
            white += pixel == RGB(255, 255, 255);
        }
    EXPECT_GT(red, 0);
    EXPECT_GT(white, 0) << "the default background is opaque white";

    // In transparent mode the face colour stays visible between the letters.
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(5, 60, L"100");
    int face = 0;
    for (int y = 60; y < 60 + size.cy; ++y)
        for (int x = 5; x < 5 + size.cx; ++x)
            face += dc.GetPixel(x, y) == Face;
    EXPECT_GT(face, 0);
}

TEST_F(Drawing, DrawingAccumulatesAndTheScreenShowsIt)
{
    {
        // Each drawing uses its own context, so the first must persist after its context is gone.
        CClientDC dc(&window);
        dc.FillSolidRect(40, 40, 3, 3, Red);
    }
    {
        CClientDC dc(&window);
        dc.FillSolidRect(50, 40, 3, 3, Blue);
    }
    EXPECT_EQ(redrawnPixel(&window, 41, 41), Red);
    EXPECT_EQ(redrawnPixel(&window, 51, 41), Blue);
    EXPECT_EQ(redrawnPixel(&window, 45, 41), Face);
}

// Each drawing reaches the screen at the next repaint, however far it reaches beyond its
// coordinates: the pixels that the screen holds match the surface all over the drawing.
TEST_F(Drawing, ScreenShowsEveryPixelOfEachDrawing)
{
    struct Case
    {
        const char* name;
        std::function<void(CDC&)> draw;
        CRect area; // in client pixels: the drawing and a margin around it
    };
    const HICON icon = LoadIcon(IDI_TEST);
    ASSERT_NE(icon, nullptr);
    const Case cases[] = {
        {"a wide pen's round caps beyond both ends",
         [](CDC& dc)
         {
             // A 9-pixel pen with round caps reaches a few pixels past (60, 60) and (90, 62),
             // which the area 50..100 by 50..72 allows for.
             CPen wide(PS_SOLID, 9, Red);
             CPen* old = dc.SelectObject(&wide);
             dc.MoveTo(60, 60);
             dc.LineTo(90, 62);
             dc.SelectObject(old);
         },
         CRect(50, 50, 100, 72)},
        {"a line under a viewport origin",
         [](CDC& dc)
         {
             // Draws from device (100, 40) to (110, 20), inside the area 96..114 by 16..44.
             dc.SetViewportOrg(100, 40);
             dc.MoveTo(0, 0);
             dc.LineTo(10, -20);
         },
         CRect(96, 16, 114, 44)},
        {"text", [](CDC& dc) { dc.TextOut(20, 75, L"123"); }, CRect(16, 71, 60, 95)},
        {"a solid fill", [](CDC& dc) { dc.FillSolidRect(130, 20, 8, 8, Blue); },
         CRect(126, 16, 142, 32)},
        {"a copy from a memory context",
         [](CDC& dc)
         {
             CDC memory;
             memory.CreateCompatibleDC(&dc);
             CBitmap bitmap;
             // The bitmap takes the screen context's format; the 12 by 6 red block is copied to
             // (120, 60).
             bitmap.CreateCompatibleBitmap(&dc, 12, 6);
             CBitmap* kept = memory.SelectObject(&bitmap);
             memory.FillSolidRect(0, 0, 12, 6, Red);
             dc.BitBlt(120, 60, 12, 6, &memory, 0, 0, SRCCOPY);
             memory.SelectObject(kept);
         },
         CRect(116, 56, 136, 70)},
        {"an icon", [icon](CDC& dc) { dc.DrawIcon(5, 30, icon); }, CRect(3, 28, 39, 64)},
    };
    CRect client;
    window.GetClientRect(&client);
    for (const Case& drawing : cases)
    {
        // Both corners of the area must lie inside the client area, or the pixel reads would fall
        // outside the window.
        ASSERT_TRUE(client.PtInRect(drawing.area.TopLeft()) &&
                    client.PtInRect(CPoint(drawing.area.right - 1, drawing.area.bottom - 1)))
            << drawing.name;
        {
            // A fresh context for each case, so a viewport origin set by one case cannot move the
            // next.
            CClientDC dc(&window);
            drawing.draw(dc);
        }
        settle();
        CClientDC surface(&window);
        int drawn = 0;
        int mismatches = 0;
        for (int y = drawing.area.top; y < drawing.area.bottom; ++y)
            for (int x = drawing.area.left; x < drawing.area.right; ++x)
            {
                // drawn proves that the case left marks. mismatches compares the screen with the
                // surface over the whole area, including the margin.
                drawn += surface.GetPixel(x, y) != Face;
                mismatches +=
                    platform::testing::shownPixel(&window, x, y) != surface.GetPixel(x, y);
            }
        EXPECT_GT(drawn, 0) << drawing.name;
        EXPECT_EQ(mismatches, 0) << drawing.name;
    }
    DestroyIcon(icon);
}

TEST_F(Drawing, InvalidateQueuesOnePaintThatErasesWhenItBegins)
{
    const int paintsBefore = window.paints;
    {
        CClientDC dc(&window);
        dc.FillSolidRect(40, 40, 3, 3, Red);
    }
    // Two invalidations merge into one paint.
    window.Invalidate();
    window.Invalidate();
    CClientDC dc(&window);
    // Invalidation does not erase the surface; the red square remains until the queued paint
    // begins.
    EXPECT_EQ(dc.GetPixel(41, 41), Red) << "erased only when painting begins";
    settle();
    EXPECT_EQ(window.paints, paintsBefore + 1);
    // The paint erased the red square, and its handler drew the blue one.
    EXPECT_EQ(dc.GetPixel(41, 41), Face);
    EXPECT_EQ(dc.GetPixel(11, 11), Blue);

    // Invalidating without erase: the red square drawn next survives the paint, whose handler only
    // draws at (10, 10).
    window.Invalidate(FALSE);
    dc.FillSolidRect(40, 40, 3, 3, Red);
    const int erases = window.erases;
    // UpdateWindow runs the pending paint synchronously, and no erase message comes.
    window.UpdateWindow();
    EXPECT_EQ(window.paints, paintsBefore + 2) << "UpdateWindow paints at once";
    EXPECT_EQ(window.erases, erases);
    EXPECT_EQ(dc.GetPixel(41, 41), Red) << "no erase was asked for";
}

TEST_F(Drawing, MemoryContextDrawsIntoItsBitmapUntilCopied)
{
    CClientDC screen(&window);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 20, 10));
    CBitmap* kept = memory.SelectObject(&bitmap);
    ASSERT_NE(kept, nullptr);
    // White over the whole bitmap, then red over rows 5 to 9.
    memory.FillSolidRect(0, 0, 20, 10, RGB(255, 255, 255));
    memory.FillSolidRect(0, 5, 20, 5, Red);
    // Drawing into the memory context touches nothing on the window.
    EXPECT_EQ(screen.GetPixel(30, 30), Face) << "nothing on the window yet";
    // The copy covers window pixels 30..49 by 30..39, so (50, 39) lies just outside it.
    ASSERT_TRUE(screen.BitBlt(30, 30, 20, 10, &memory, 0, 0, SRCCOPY));
    EXPECT_EQ(screen.GetPixel(30, 30), RGB(255, 255, 255));
    EXPECT_EQ(screen.GetPixel(49, 39), Red);
    EXPECT_EQ(screen.GetPixel(50, 39), Face);
    // Selecting the kept bitmap hands back the one selected before, so it stayed selected
    // throughout the drawing.
    EXPECT_EQ(memory.SelectObject(kept), &bitmap);
}

TEST_F(Drawing, IconKeepsTheBackgroundWhereItIsTransparent)
{
    HICON icon = LoadIcon(IDI_TEST);
    ASSERT_NE(icon, nullptr);
    CClientDC dc(&window);
    dc.DrawIcon(0, 0, icon);
    // The test icon's corner pixel is opaque green and its neighbour is transparent, so the face
    // shows through there.
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(1, 0), Face);
    DestroyIcon(icon);
}

// A progress bar that paints itself into an off-screen bitmap, as a gauge does.
class GaugeCtrl : public CProgressCtrl
{
public:
    int paints = 0;

protected:
    // Returning TRUE skips the erase, since the copy in OnPaint covers the whole client area
    // anyway.
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    // Everything is drawn into the memory bitmap first and reaches the control in a single copy.
    afx_msg void OnPaint()
    {
        ++paints;
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
        CBitmap* kept = memory.SelectObject(&bitmap);
        memory.FillSolidRect(&client, RGB(255, 255, 255));
        int low = 0;
        int high = 0;
        GetRange(low, high);
        // The bar grows from the bottom in proportion to the position: height 20, range 0..100 and
        // position 50 give 20 * 50 / 100 = 10 rows.
        const int bar = client.Height() * GetPos() / (high - low);
        memory.FillSolidRect(0, client.Height() - bar, client.Width(), bar, RGB(0, 255, 0));
        dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
        memory.SelectObject(kept);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(GaugeCtrl, CProgressCtrl)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(SelfPaintingControl, ShowsItsOwnSurfaceRepaintedOnEveryChange)
{
    registerTestResources();
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST));
    dialog.ShowWindow(SW_SHOW);
    GaugeCtrl gauge;
    ASSERT_TRUE(gauge.SubclassDlgItem(IDC_PROGRESS, &dialog));
    gauge.SetRange(0, 100);
    gauge.SetPos(50);
    // Waits for the first paint and then for the queue to run empty.
    runUntil([&] { return gauge.paints > 0 && !platform::pumpWaitingMessage(); });
    CRect client;
    gauge.GetClientRect(&client);
    ASSERT_GT(client.Height(), 10);
    // For position 50 the bar's top row is height - height / 2, the same as height - height * 50 /
    // 100. So this row must be green and the row above white.
    const int top = client.Height() - client.Height() / 2;
    EXPECT_EQ(redrawnPixel(&gauge, 2, top), RGB(0, 255, 0));
    EXPECT_EQ(redrawnPixel(&gauge, 2, top - 1), RGB(255, 255, 255));
    const int paints = gauge.paints;
    gauge.SetPos(10);
    runUntil([&] { return gauge.paints > paints; });
    EXPECT_EQ(redrawnPixel(&gauge, 2, top), RGB(255, 255, 255));

    const struct
    {
        int position;
        int paints;
    } steps[] = {{10, 0}, {150, 1}, {100, 0}, {150, 0}, {99, 1}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.position);
        const int before = gauge.paints;
        gauge.SetPos(step.position);
        // A predicate that never holds just runs the loop for 60 ms, giving any paint its chance.
        runUntil([] { return false; }, 60);
        EXPECT_EQ(gauge.paints, before + step.paints) << "a paint only when the position moves";
    }
    // After 99 the bar's top row is height - height * 99 / 100.
    EXPECT_EQ(redrawnPixel(&gauge, 2, client.Height() - client.Height() * 99 / 100),
              RGB(0, 255, 0));
}

// The look of a native dialog: a group box and the static texts inside it paint nothing
// behind their lines and letters, so the screen shows the dialog itself there, its face or
// whatever it has drawn; the group's title sits on the frame's top line.
class NativeLook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestResources();
        ASSERT_TRUE(dialog.Create(IDD_GROUPED));
        dialog.ShowWindow(SW_SHOW);
    }

    // Dialog units converted with the default font size, matching the template's numbers.
    static int x(int units) { return platform::dialogUnitsToPixelsX(units); }
    static int y(int units) { return platform::dialogUnitsToPixelsY(units); }

    CDialogEx dialog{IDD_GROUPED};
};

TEST_F(NativeLook, StaticsAndGroupBoxesShowTheDialogBehindThem)
{
    // Two pixels in from the label's right edge: inside the label's rectangle but past its text.
    const int labelRight = x(GroupedLabelX + GroupedLabelCx) - 2;
    const POINT points[] = {
        {labelRight, y(GroupedLabelY) + 1},                       // the label, right of its text
        {labelRight, y(GroupedLabelY + GroupedLabelCy) - 1},      // the label, below its text
        {x(GroupX) + 10, y(GroupedLabelY + GroupedLabelCy) + 10}, // inside the group
    };
    const COLORREF Painted = RGB(200, 220, 240);
    for (const COLORREF behind : {Face, Painted})
    {
        SCOPED_TRACE(behind);
        // The second pass first paints the whole client area, so a static that painted its own
        // background would show Face instead of Painted.
        if (behind == Painted)
        {
            CClientDC dc(&dialog);
            CRect client;
            dialog.GetClientRect(&client);
            dc.FillSolidRect(&client, Painted);
        }
        for (const POINT point : points)
            EXPECT_EQ(redrawnPixel(&dialog, point.x, point.y), behind)
                << point.x << ", " << point.y;
    }
}

TEST_F(NativeLook, GroupTitleSitsOnTheFrameLine)
{
    const int left = x(GroupX);
    const int top = y(GroupY);
    const int bottom = top + 24;
    // The frame's top line, left of the title.
    int line = -1;
    // Scanning down column left + 3, left of the title, the first non-face row is the frame's top
    // line.
    for (int row = top; row < bottom && line < 0; ++row)
        if (redrawnPixel(&dialog, left + 3, row) != Face)
            line = row;
    // The rows that hold the title's letters.
    int firstInk = -1;
    int lastInk = -1;
    // The break ends a row's scan at its first ink, so firstInk and lastInk end as the top and
    // bottom rows holding any ink of the title.
    for (int row = top; row < bottom; ++row)
        for (int column = left + 10; column < left + 28; ++column)
            if (redrawnPixel(&dialog, column, row) != Face)
            {
                if (firstInk < 0)
                    firstInk = row;
                lastInk = row;
                break;
            }
    ASSERT_GE(line, 0) << "no frame line";
    ASSERT_GE(firstInk, 0) << "no title";
    // The line must fall inside the title's rows with more than one row to spare on each side, so
    // the title straddles it.
    EXPECT_GT(line, firstInk + 1);
    EXPECT_LT(line, lastInk - 1);
}

// A page that draws a mark into its surface at every message for it or its controls, as a
// chart page draws its axes, and records in order its own paints and the paint messages of
// its controls. The mark is a bar that runs from under its edit out to the right, as an
// axis's tick crosses a label: Qt repaints the edit over what the page drew.
class MarkingPage : public CDialog
{
public:
    MarkingPage() : CDialog(IDD_PAGE) {}
    // The mark covers x 40 to 109 and y 15 to 18, so the point that mark() reads, (101, 16), lies
    // within it.
    static constexpr int MarkLeft = 40;
    static constexpr int MarkRight = 110;
    static constexpr int MarkY = 15;
    // A point of the mark right of the edit.
    static constexpr int MarkX = 100;
    std::vector<std::string> events;

    // Runs for messages that the loop hands to the page or its controls. Each one draws the mark
    // again, not only paint messages.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_PAINT)
            events.push_back("paint " + std::to_string(::GetDlgCtrlID(pMsg->hwnd)));
        CClientDC dc(this);
        dc.FillSolidRect(MarkLeft, MarkY, MarkRight - MarkLeft, 4, Red);
        return CDialog::PreTranslateMessage(pMsg);
    }
    int count(const std::string& event) const
    {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

protected:
    // The paint draws nothing itself; the erase when painting begins removes the mark.
    afx_msg void OnPaint()
    {
        events.push_back("own paint");
        CPaintDC dc(this);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MarkingPage, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

class ControlPaint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestResources();
        // The dialog's filter also sees paint messages of windows below it. Returning FALSE lets
        // each one be dispatched normally.
        dialog.onPreTranslate = [this](MSG* pMsg)
        {
            if (pMsg->message == WM_PAINT)
                dialogPaints.push_back(pMsg->hwnd);
            return FALSE;
        };
        ASSERT_TRUE(dialog.Create(IDD_TEST));
        ASSERT_TRUE(page.Create(IDD_PAGE, &dialog));
        // Sizes the page so that the whole mark lies within it.
        page.MoveWindow(0, 0, 150, 70, TRUE);
        dialog.ShowWindow(SW_SHOW);
        page.ShowWindow(SW_SHOW);
        // Away from the page's edit, whose blinking caret repaints it.
        dialog.GetDlgItem(IDC_BUTTON)->SetFocus();
        settle();
        CRect edit;
        page.GetDlgItem(IDC_PAGE_EDIT)->GetWindowRect(&edit);
        POINT corner = edit.TopLeft();
        page.ScreenToClient(&corner);
        edit = CRect(corner, edit.Size());
        // The mark begins under the edit and ends right of it, so the pixel that mark() reads is
        // drawn by the page and not covered by the edit.
        ASSERT_TRUE(edit.PtInRect(CPoint(MarkingPage::MarkLeft, MarkingPage::MarkY)))
            << "the mark starts under the edit";
        ASSERT_LT(edit.right, MarkingPage::MarkX) << "the mark reaches out right of the edit";
    }
    static void settle()
    {
        runUntil([] { return !platform::pumpWaitingMessage(); }, 2000);
    }
    // The event loop for a while, also once nothing seems to be queued.
    static void idle()
    {
        // Waits the full 300 ms, since messages may still arrive after the queue looked empty.
        runUntil([] { return false; }, 300);
    }
    COLORREF mark()
    {
        CClientDC dc(&page);
        return dc.GetPixel(MarkingPage::MarkX + 1, MarkingPage::MarkY + 1);
    }
    HWND edit() { return page.GetDlgItem(IDC_PAGE_EDIT)->m_hWnd; }

    TestDialog dialog;
    MarkingPage page;
    std::vector<HWND> dialogPaints;
};

TEST_F(ControlPaint, PassesTheFiltersOfItsPageAndDialogAsWmPaintOfTheControl)
{
    // After setup, the edit's paint passed the page's filter, as "paint 1101", and the dialog's
    // filter, with the edit's handle.
    EXPECT_GT(page.count("paint 1101"), 0);
    EXPECT_NE(std::find(dialogPaints.begin(), dialogPaints.end(), edit()), dialogPaints.end());
    EXPECT_EQ(mark(), Red);
    EXPECT_EQ(redrawnPixel(&page, MarkingPage::MarkX + 1, MarkingPage::MarkY + 1), Red);
}

TEST_F(ControlPaint, ThePagesInvalidationRepaintsItsControlsAfterItsOwnPaint)
{
    page.events.clear();
    // UpdateWindow runs the page's own paint at once, and its erase removes the mark. The edit's
    // paint, still queued, then passes the filter during settle and draws the mark back.
    page.Invalidate(TRUE);
    page.UpdateWindow();
    EXPECT_NE(mark(), Red) << "the page's own paint erases what it drew";
    settle();
    ASSERT_FALSE(page.events.empty());
    EXPECT_EQ(page.events.front(), "own paint");
    EXPECT_GT(page.count("paint 1101"), 0);
    EXPECT_EQ(mark(), Red) << "the control's paint message drew it again";
}

TEST_F(ControlPaint, WhatAFilterDrawsIsShownWithoutPaintingTheControlsAgain)
{
    // Round 0 moves the mouse over the page, whose messages draw the mark through the filter
    // without repainting the edit; round 1 invalidates the page, which repaints it. In both rounds
    // the count must stop growing over a second idle spell, so drawing in the filter never keeps
    // the controls repainting.
    for (int round = 0; round < 2; ++round)
    {
        page.events.clear();
        if (round == 0)
            ASSERT_TRUE(platform::testing::moveMouse(&page, 120, 50));
        else
            page.Invalidate(TRUE);
        settle();
        idle();
        const int paints = page.count("paint 1101");
        idle();
        EXPECT_EQ(page.count("paint 1101"), paints) << round << ": paint messages go on";
        if (round == 0)
            EXPECT_EQ(paints, 0) << "a mouse move over the page repainted its control";
        else
            EXPECT_GT(paints, 0);
    }
}

TEST_F(ControlPaint, APageShownAgainPaintsItsControlsAlsoWhenItWasDrawnIntoWhileHidden)
{
    // Drawing into the page while it is hidden must not keep its edit from being painted when the
    // page is shown again.
    page.ShowWindow(SW_HIDE);
    settle();
    {
        CClientDC dc(&page);
        dc.FillSolidRect(0, 0, 5, 5, Blue);
    }
    page.events.clear();
    page.ShowWindow(SW_SHOW);
    settle();
    EXPECT_GT(page.count("paint 1101"), 0);
}

TEST_F(ControlPaint, AChangedTextPaintsTheControlInsideTheCall)
{
    page.events.clear();
    // Setting the text paints the edit within the call, through the filter; setting the same text
    // again paints nothing.
    page.SetDlgItemText(IDC_PAGE_EDIT, L"12");
    EXPECT_EQ(page.count("paint 1101"), 1);
    page.SetDlgItemText(IDC_PAGE_EDIT, L"12");
    EXPECT_EQ(page.count("paint 1101"), 1) << "the same text shows nothing new";
}

// A control's new caption, check or enable state is on the screen when the call returns,
// before the event loop runs again: a caption set before a plain sleep shows during it.
TEST(ShownAtOnce, TextCheckAndEnableStateReachTheScreenInsideTheCall)
{
    registerTestResources();
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_TEST));
    dialog.ShowWindow(SW_SHOW);
    const auto settle = [] { runUntil([] { return !platform::pumpWaitingMessage(); }, 2000); };
    settle();
    const struct
    {
        const char* name;
        int id;
        std::function<void(bool)> set;
    } cases[] = {
        {"caption", IDC_BUTTON,
         [&](bool changed) { dialog.SetDlgItemText(IDC_BUTTON, changed ? L"等待中" : L"按钮"); }},
        {"label", IDC_LABEL,
         [&](bool changed) { dialog.SetDlgItemText(IDC_LABEL, changed ? L"下发完成" : L"标签"); }},
        {"check", IDC_CHECK, [&](bool changed) { dialog.CheckDlgButton(IDC_CHECK, changed); }},
        {"radio", IDC_RADIO_B,
         [&](bool changed) {
             dialog.CheckRadioButton(IDC_RADIO_A, IDC_RADIO_B, changed ? IDC_RADIO_B : IDC_RADIO_A);
         }},
        {"enable", IDC_BUTTON,
         [&](bool changed) { dialog.GetDlgItem(IDC_BUTTON)->EnableWindow(!changed); }},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        CWnd* control = dialog.GetDlgItem(row.id);
        // Both reference images are taken after settling, first of the changed state and then of
        // the original one. They must differ for the check to mean anything.
        row.set(true);
        settle();
        const std::vector<COLORREF> changed = platform::testing::shownPixels(control);
        row.set(false);
        settle();
        const std::vector<COLORREF> before = platform::testing::shownPixels(control);
        ASSERT_FALSE(changed.empty());
        ASSERT_NE(changed, before) << "the change cannot be seen";
        // No settle here: the screen must already show the new state when the call returns.
        row.set(true);
        EXPECT_TRUE(platform::testing::shownPixels(control) == changed)
            << "the change is not shown";
        row.set(false);
        EXPECT_TRUE(platform::testing::shownPixels(control) == before)
            << "the change back is not shown";
    }
}

} // namespace
