#pragma once

#include "platform/ui/WinTypes.h"

class CDC;

// A drawing object owned by its C++ object: the destructor deletes what it holds.
class CGdiObject
{
public:
    CGdiObject() = default;
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();
};

class CPen : public CGdiObject
{
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor);
    // PS_SOLID (or PS_NULL, which draws nothing) of the width in pixels.
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBrush : public CGdiObject
{
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor);
    BOOL CreateSolidBrush(COLORREF crColor);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CBitmap : public CGdiObject
{
public:
    // The registered bitmap with the id.
    BOOL LoadBitmap(UINT nIDResource);
    // A bitmap of the size for drawing with pDC's kind of surface (all surfaces here are
    // 24-bit colour), filled black.
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

namespace platform
{
// The colour of a pen or brush handle (0 for null).
COLORREF penColor(HPEN hPen);
COLORREF brushColor(HBRUSH hBrush);
} // namespace platform
