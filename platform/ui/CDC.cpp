/*
 * Drawing contexts that paint straight into a QImage: either a window's retained surface or the
 * image of the bitmap selected into a memory context. CDC::State holds everything a context
 * carries: target, pen, brush, bitmap, colours, mode, origin, position and font. Each drawing call
 * converts logical points with device(), asks image() for the target, paints, and passes the
 * touched rectangle to drawn() so that a window shows it. Until AttachToWindow or
 * CreateCompatibleDC runs, image() is null, so drawing calls return FALSE or do nothing. CPaintDC
 * and CClientDC attach in their constructors and detach in their destructors.
 */
#include "platform/ui/CDC.h"

#include "platform/ui/CWnd.h"
#include "platform/ui/detail/GdiObjects.h"
#include "platform/ui/detail/Repaint.h"
#include "platform/ui/detail/WindowState.h"

#include <QFontMetrics>
#include <QPainter>

#include <cstdlib>

using platform::ui::stateOf;
using platform::ui::WindowState;

namespace
{
constexpr int SystemFontPixels = 14;
}

struct CDC::State
{
    // None draws nowhere. Window looks hwnd up again on every call, so a destroyed window or a
    // null surface makes drawing fail rather than touch freed pixels.
    enum class Target
    {
        None,
        Window,
        Memory,
    };

    // pen, brush and bitmap point at the State's own defaults until something is selected, so they
    // are never null.
    State()
        : defaultPen(PS_SOLID, 1, RGB(0, 0, 0)), defaultBrush(RGB(255, 255, 255)), pen(&defaultPen),
          brush(&defaultBrush), bitmap(&defaultBitmap)
    {
        // The platform's system font, which every context starts with: 16 pixels high.
        font.setFamily(QStringLiteral("System"));
        font.setPixelSize(SystemFontPixels);
        // Asks for text without antialiasing.
        font.setStyleStrategy(QFont::NoAntialias);
    }

    Target target = Target::None;
    HWND hwnd = 0;
    CPen defaultPen;
    CBrush defaultBrush;
    CBitmap defaultBitmap;
    CPen* pen;
    CBrush* brush;
    CBitmap* bitmap;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    // OPAQUE makes TextOut fill its box with bkColor first; any other value leaves the background
    // untouched.
    int bkMode = OPAQUE;
    // origin is added to every logical point; position is the logical current point of MoveTo and
    // LineTo.
    QPoint origin;
    QPoint position;
    QFont font;

    // What the context draws on, or null.
    QImage* image() const
    {
        if (target == Target::Window)
        {
            WindowState* window = stateOf(hwnd);
            return window != nullptr && !window->surface.isNull() ? &window->surface : nullptr;
        }
        // A memory context whose selected bitmap has no handle draws nowhere.
        if (target == Target::Memory && bitmap->m_hObject != nullptr)
            return &platform::bitmapObject(static_cast<HBITMAP>(bitmap->m_hObject))->image;
        return nullptr;
    }

    // Shows the window the rectangle of its surface that was drawn on, in device pixels.
    void drawn(const QRect& changed) const
    {
        // Memory contexts need no notice, since their bitmap is not on screen.
        if (target == Target::Window)
            platform::ui::showSurface(stateOf(hwnd), changed);
    }

    // Example: with origin (10, 5), logical (3, 4) is device (13, 9).
    QPoint device(int x, int y) const { return QPoint(x, y) + origin; }
};

namespace
{

QColor qColor(COLORREF colour)
{
    return platform::ui::toQColor(colour);
}

void setPixelIn(QImage& image, int x, int y, QRgb colour)
{
    // Pixels off the image are skipped, so a line may run partly outside it.
    if (image.valid(x, y))
        image.setPixel(x, y, colour);
}

// The platform's line of a 1-pixel pen: every pixel from the start up to, not including,
// the end point.
void drawThinLine(QImage& image, QPoint from, QPoint to, QRgb colour)
{
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int sx = from.x() < to.x() ? 1 : -1;
    const int sy = from.y() < to.y() ? 1 : -1;
    // Integer Bresenham with dy negative: a step in x when 2*error >= dy, a step in y when 2*error
    // <= dx, and both on a diagonal. Example: (0,0) to (3,1) gives dx 3, dy -1, error 2 and sets
    // (0,0), (1,0), (2,1), then stops at (3,1).
    int error = dx + dy;
    QPoint at = from;
    // Equal ends draw nothing, so a zero-length line is empty and the end pixel is never set.
    while (at != to)
    {
        setPixelIn(image, at.x(), at.y(), colour);
        const int doubled = 2 * error;
        if (doubled >= dy)
        {
            error += dy;
            at.rx() += sx;
        }
        if (doubled <= dx)
        {
            error += dx;
            at.ry() += sy;
        }
    }
}

} // namespace

CDC::CDC() : m_state(std::make_unique<State>())
{
}

CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC*)
{
    // Only a memory context draws on its bitmap; one made for a window never needs it.
    if (m_state->defaultBitmap.m_hObject == nullptr)
        m_state->defaultBitmap.CreateCompatibleBitmap(nullptr, 1, 1);
    m_state->target = State::Target::Memory;
    // m_hDC is the context itself, and non-null only while the context is a memory context or
    // attached.
    m_hDC = this;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    // A context never created as a memory context is refused.
    if (m_hDC == nullptr)
        return FALSE;
    m_state->target = State::Target::None;
    // The selection falls back to the default bitmap, so a later use does not draw on the bitmap
    // selected before.
    m_state->bitmap = &m_state->defaultBitmap;
    m_hDC = nullptr;
    return TRUE;
}

void CDC::AttachToWindow(CWnd* pWnd)
{
    WindowState* window = stateOf(pWnd != nullptr ? pWnd->m_hWnd : 0);
    if (window == nullptr)
        return;
    platform::ui::fitSurface(window);
    m_state->target = State::Target::Window;
    m_state->hwnd = window->hwnd;
    m_hDC = this;
}

// Pen, brush, colours, origin and position stay as they were.
void CDC::DetachFromWindow()
{
    m_state->target = State::Target::None;
    m_state->hwnd = 0;
    m_hDC = nullptr;
}

CPen* CDC::SelectObject(CPen* pPen)
{
    CPen* previous = m_state->pen;
    // Selecting null puts the context's own default back. The caller keeps what it selects, and
    // the object must outlive its selection because only the pointer is kept.
    m_state->pen = pPen != nullptr ? pPen : &m_state->defaultPen;
    return previous;
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    CBrush* previous = m_state->brush;
    m_state->brush = pBrush != nullptr ? pBrush : &m_state->defaultBrush;
    return previous;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    CBitmap* previous = m_state->bitmap;
    m_state->bitmap = pBitmap != nullptr ? pBitmap : &m_state->defaultBitmap;
    return previous;
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    const COLORREF previous = m_state->textColor;
    m_state->textColor = crColor;
    return previous;
}

COLORREF CDC::GetTextColor() const
{
    return m_state->textColor;
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    const COLORREF previous = m_state->bkColor;
    m_state->bkColor = crColor;
    return previous;
}

COLORREF CDC::GetBkColor() const
{
    return m_state->bkColor;
}

int CDC::SetBkMode(int nBkMode)
{
    const int previous = m_state->bkMode;
    m_state->bkMode = nBkMode;
    return previous;
}

int CDC::GetBkMode() const
{
    return m_state->bkMode;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    const QPoint previous = m_state->origin;
    // Only the stored offset changes; nothing drawn earlier moves.
    m_state->origin = QPoint(x, y);
    return CPoint(previous.x(), previous.y());
}

CPoint CDC::SetViewportOrg(POINT point)
{
    return SetViewportOrg(point.x, point.y);
}

CPoint CDC::GetViewportOrg() const
{
    return CPoint(m_state->origin.x(), m_state->origin.y());
}

CPoint CDC::MoveTo(int x, int y)
{
    const QPoint previous = m_state->position;
    // Logical coordinates are kept, so a later SetViewportOrg also moves where the next line
    // starts.
    m_state->position = QPoint(x, y);
    return CPoint(previous.x(), previous.y());
}

CPoint CDC::MoveTo(POINT point)
{
    return MoveTo(point.x, point.y);
}

CPoint CDC::GetCurrentPosition() const
{
    return CPoint(m_state->position.x(), m_state->position.y());
}

BOOL CDC::LineTo(int x, int y)
{
    // Both ends are converted before the position moves; the position advances even when nothing
    // can be drawn.
    const QPoint from = m_state->device(m_state->position.x(), m_state->position.y());
    const QPoint to = m_state->device(x, y);
    m_state->position = QPoint(x, y);
    QImage* image = m_state->image();
    const auto* pen =
        static_cast<const platform::PenObject*>(static_cast<HPEN>(m_state->pen->m_hObject));
    if (image == nullptr)
        return FALSE;
    // A pen without a handle, or a PS_NULL pen, draws nothing, but the call still succeeds.
    if (pen == nullptr || pen->style == PS_NULL)
        return TRUE;
    // Width 0 or 1 uses the exact pixel line without its end point. Wider pens go through QPainter
    // with round caps, which cover the end as well.
    if (pen->width <= 1)
    {
        drawThinLine(*image, from, to, qColor(pen->color).rgb());
    }
    else
    {
        QPainter painter(image);
        painter.setPen(QPen(qColor(pen->color), pen->width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(from, to);
    }
    // A round cap reaches half the pen's width beyond either end.
    const int reach = pen->width / 2 + 1;
    // Example: a width-4 pen from (0,0) to (10,0) gives reach 4/2+1 = 3, and the reported
    // rectangle runs from (-3,-3) to (13,3).
    m_state->drawn(QRect(from, to).normalized().adjusted(-reach, -reach, reach, reach));
    return TRUE;
}

BOOL CDC::LineTo(POINT point)
{
    return LineTo(point.x, point.y);
}

BOOL CDC::TextOut(int x, int y, const CString& text)
{
    QImage* image = m_state->image();
    if (image == nullptr)
        return FALSE;
    const QString value = QString::fromStdWString(text);
    const QFontMetrics metrics(m_state->font);
    // The box is as wide as the text's advance and as high as the font's line, so an opaque fill
    // covers the full line height.
    const QRect box(m_state->device(x, y),
                    QSize(metrics.horizontalAdvance(value), metrics.height()));
    QPainter painter(image);
    painter.setFont(m_state->font);
    if (m_state->bkMode == OPAQUE)
        painter.fillRect(box, qColor(m_state->bkColor));
    painter.setPen(qColor(m_state->textColor));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, value);
    m_state->drawn(box);
    return TRUE;
}

CSize CDC::GetTextExtent(const CString& text) const
{
    // Uses the same metrics as TextOut, so the extent matches the box TextOut fills; no target is
    // needed.
    const QFontMetrics metrics(m_state->font);
    return CSize(metrics.horizontalAdvance(QString::fromStdWString(text)), metrics.height());
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    // The size is right - left by bottom - top; an empty or inverted rectangle is dropped by the
    // size check, and a null pointer draws nothing.
    if (lpRect != nullptr)
        FillSolidRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                      lpRect->bottom - lpRect->top, clr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    QImage* image = m_state->image();
    if (image == nullptr || cx <= 0 || cy <= 0)
        return;
    // Only the corner is shifted by the origin; cx and cy stay as given.
    const QRect rect(m_state->device(x, y), QSize(cx, cy));
    QPainter painter(image);
    painter.fillRect(rect, qColor(clr));
    m_state->drawn(rect);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon)
{
    QImage* image = m_state->image();
    if (image == nullptr || hIcon == nullptr)
        return FALSE;
    // The icon image is scaled into a square of the system icon size, whatever its own size.
    const int side = GetSystemMetrics(SM_CXICON);
    const QRect rect(m_state->device(x, y), QSize(side, side));
    QPainter painter(image);
    painter.drawImage(rect, hIcon->image);
    m_state->drawn(rect);
    return TRUE;
}

BOOL CDC::DrawIcon(POINT point, HICON hIcon)
{
    return DrawIcon(point.x, point.y, hIcon);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                 DWORD dwRop)
{
    QImage* target = m_state->image();
    const QImage* source = pSrcDC != nullptr ? pSrcDC->m_state->image() : nullptr;
    if (target == nullptr || source == nullptr || dwRop != SRCCOPY)
        return FALSE;
    // Each side applies its own origin; the block is copied at its size, never scaled.
    const QRect from(pSrcDC->m_state->device(xSrc, ySrc), QSize(nWidth, nHeight));
    const QRect to(m_state->device(x, y), from.size());
    QPainter painter(target);
    // Source composition replaces the target pixels, alpha included, instead of blending over
    // them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Straight from the source where it can be; a painter cannot read the image it paints
    // on, and the copy of a block reaching beyond the source gives black there.
    if (source != target && source->rect().contains(from))
        painter.drawImage(to.topLeft(), *source, from);
    else
        painter.drawImage(to.topLeft(), source->copy(from));
    m_state->drawn(to);
    return TRUE;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    const QImage* image = m_state->image();
    const QPoint at = m_state->device(x, y);
    // The bounds test uses device pixels, after the origin is applied.
    if (image == nullptr || !image->valid(at))
        return CLR_INVALID;
    return platform::ui::toColorRef(QColor(image->pixel(at)));
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : 0)
{
    AttachToWindow(pWnd);
    m_ps.hdc = m_hDC;
    WindowState* window = stateOf(m_hWnd);
    if (window == nullptr)
        return;
    // rcPaint is the whole surface in device pixels, whatever part was invalidated.
    m_ps.rcPaint = RECT{0, 0, window->surface.width(), window->surface.height()};
    // When beginPaint refuses, no WM_ERASEBKGND goes out and fErase stays FALSE.
    if (!platform::ui::beginPaint(window))
        return;
    // A handler returning 0 has not erased, so fErase becomes TRUE for the painter to erase;
    // nonzero means the background is done.
    m_ps.fErase =
        ::SendMessage(m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(this), 0) == 0 ? TRUE : FALSE;
}

CPaintDC::~CPaintDC()
{
    // The context then points nowhere, so a CPaintDC kept past its handler draws nothing.
    DetachFromWindow();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : 0)
{
    AttachToWindow(pWnd);
}

CClientDC::~CClientDC()
{
    DetachFromWindow();
}
