/*
 * Each paint fills a memory bitmap white, draws the bar up from the bottom, then copies the bitmap
 * to the screen in one step.
 */
#include "classic/CColorProgressCtrl.h"

namespace
{

constexpr COLORREF Background = RGB(255, 255, 255);
constexpr COLORREF Cool = RGB(0, 255, 0);
constexpr COLORREF Hot = RGB(255, 0, 0);
// The highest filled share, in percent, that still shows green.
constexpr int CoolLimit = 30;

} // namespace

BEGIN_MESSAGE_MAP(CColorProgressCtrl, CProgressCtrl)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

CColorProgressCtrl::~CColorProgressCtrl() = default;

BOOL CColorProgressCtrl::OnEraseBkgnd(CDC*)
{
    // Claims the background as already erased, so only OnPaint draws the control.
    return TRUE;
}

void CColorProgressCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    const int height = client.Height();

    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    // The bitmap the memory context held before is kept, to be put back before ours is deleted.
    CBitmap* kept = memory.SelectObject(&bitmap);
    memory.FillSolidRect(&client, Background);

    int low = 0;
    int high = 0;
    GetRange(low, high);
    // The share is taken of the range's span; an empty range fills nothing.
    const int share = high != low ? GetPos() * 100 / (high - low) : 0;
    // With range 0 to 100, position 45 and height 60, the share is 45 and the bar is 27 pixels,
    // red since 45 exceeds 30.
    const int bar = height * share / 100;
    memory.FillSolidRect(0, height - bar, width, bar, share <= CoolLimit ? Cool : Hot);

    dc.BitBlt(0, 0, width, height, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(kept);
    bitmap.DeleteObject();
    memory.DeleteDC();
}
