#include "platform/ui/CWnd.h"
#include "platform/ui/PlatformConstants.h"
#include "platform/ui/Resources.h"
#include "res/ImagePainting.h"
#include "res/VantrelResources.h"
#include "res/resource.h"

#include <algorithm>
#include <cmath>

using namespace vantrel_res;

namespace
{

// A lamp fills the 24 x 19 dialog-unit picture control of the main window exactly.
constexpr int LampWidth = 36;
constexpr int LampHeight = 31;
constexpr double LampRadius = 13.0;

// The dialog's face, since the picture control shows the bitmap without transparency.
Rgb dialogFace()
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    return {static_cast<double>(GetRValue(face)), static_cast<double>(GetGValue(face)),
            static_cast<double>(GetBValue(face))};
}

struct Lamp
{
    unsigned int id;
    Rgb colour;
};

constexpr Lamp Lamps[] = {
    {IDB_LAMP_YELLOW, {250, 205, 25}},
    {IDB_LAMP_GREEN, {35, 195, 60}},
    {IDB_LAMP_RED, {225, 35, 30}},
};

// A round lamp lit from the upper left: a darker rim, the colour at the centre and a soft
// highlight, on the dialog face.
std::uint32_t lampPixel(Rgb colour, int x, int y)
{
    const double cx = LampWidth / 2.0;
    const double cy = LampHeight / 2.0;
    const double d = distance(centreOf(x), centreOf(y), cx, cy);
    const double inside = coverage(d - LampRadius);
    const Rgb face = dialogFace();
    if (inside == 0.0)
        return opaque(face);

    Rgb lit = mix(scaled(colour, 0.55), colour, std::clamp((LampRadius - d) / 4.0, 0.0, 1.0));
    const double glint = distance(centreOf(x), centreOf(y), cx - 5.0, cy - 5.0);
    lit = mix(lit, Rgb{255, 255, 255}, 0.75 * std::pow(std::clamp(1.0 - glint / 4.5, 0.0, 1.0), 2));
    return opaque(mix(face, lit, inside));
}

} // namespace

void registerLampBitmaps()
{
    for (const Lamp& lamp : Lamps)
        platform::registerBitmap(lamp.id, LampWidth, LampHeight,
                                 [colour = lamp.colour](int x, int y)
                                 { return lampPixel(colour, x, y); });
}
