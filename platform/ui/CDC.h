#pragma once

#include "platform/system/CString.h"
#include "platform/ui/CGdiObject.h"
#include "platform/ui/WinTypes.h"

#include <memory>

class CWnd;

// A drawing context. One on a window (CPaintDC, CClientDC) draws straight into the
// window's retained surface, the pixels that the screen shows for its client area; nothing is
// buffered beyond it, so drawing accumulates until the window is erased. A memory context
// (CreateCompatibleDC) draws into the bitmap selected into it.
//
// Coordinates are logical: device = logical + viewport origin. The defaults are those of the
// platform: a black solid pen of width 1, a white brush, black text on an opaque white
// background, origin (0, 0), position (0, 0), and the system font (16 pixels high).
class CDC
{
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr; // this while the context draws somewhere
    HDC GetSafeHdc() const { return m_hDC; }

    // A memory context; draws nowhere until a bitmap is selected into it.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();

    // Selection returns what was selected before (the context's own default objects at first).
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CBitmap* SelectObject(CBitmap* pBitmap);

    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const;
    // TRANSPARENT or OPAQUE; returns the previous mode.
    int SetBkMode(int nBkMode);
    int GetBkMode() const;

    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point);
    CPoint GetViewportOrg() const;

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point);
    CPoint GetCurrentPosition() const;
    // A line from the current position to the point, without the end point itself, with the
    // selected pen; the point becomes the current position.
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point);
    // Text with its top left corner at the point, in the text colour, over a box of the
    // background colour when the mode is OPAQUE.
    BOOL TextOut(int x, int y, const CString& text);
    CSize GetTextExtent(const CString& text) const;

    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    BOOL DrawIcon(int x, int y, HICON hIcon);
    BOOL DrawIcon(POINT point, HICON hIcon);
    // Copies the w x h block at (xSrc, ySrc) of pSrcDC to (x, y) here; SRCCOPY only.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                DWORD dwRop);

    // A pixel of what the context draws on, at a logical point; CLR_INVALID outside it.
    COLORREF GetPixel(int x, int y) const;

    struct State;

protected:
    // Makes the context draw on the window's surface.
    void AttachToWindow(CWnd* pWnd);
    void DetachFromWindow();

    std::unique_ptr<State> m_state;
};

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

struct PAINTSTRUCT
{
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint;
};

// The context of a paint handler: begins painting on construction (validates the window
// and, when the invalidation asked for it, erases it through WM_ERASEBKGND) and ends it on
// destruction.
class CPaintDC : public CDC
{
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd = 0;
};

// A context on a window's client area outside painting.
class CClientDC : public CDC
{
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd = 0;
};
