#pragma once

#include "platform/ui/Afx.h"

namespace main_window_testing
{

// Whether the two bitmaps have the same size and pixels.
inline bool sameBitmap(HBITMAP a, HBITMAP b)
{
    const SIZE size = platform::bitmapSize(a);
    const SIZE other = platform::bitmapSize(b);
    if (a == nullptr || b == nullptr || size.cx != other.cx || size.cy != other.cy)
        return false;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            if (platform::bitmapPixel(a, x, y) != platform::bitmapPixel(b, x, y))
                return false;
    return true;
}

} // namespace main_window_testing
