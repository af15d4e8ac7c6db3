#include "platform/ui/Resources.h"
#include "res/ClassicResource.h"
#include "res/ClassicResources.h"
#include "res/ImagePainting.h"

#include <algorithm>
#include <cmath>

using namespace vantrel_res;

namespace
{

constexpr int IconSize = 32;
constexpr int LogoSize = 57;

// The laser status: a red warning triangle with a white exclamation mark.
std::uint32_t laserStatusPixel(int px, int py)
{
    const double x = centreOf(px);
    const double y = centreOf(py);
    const double edge =
        polylineDistance(x, y, {{16.0, 4.0}, {29.0, 28.0}, {3.0, 28.0}, {16.0, 4.0}});
    // Inside the triangle: below both slanted sides and above the base.
    const bool inside = y < 28.0 && std::abs(x - 16.0) < (y - 4.0) * 13.0 / 24.0;
    const double body = inside ? 1.0 : coverage(edge - 1.0);
    const double bar = polylineDistance(x, y, {{16.0, 11.5}, {16.0, 19.5}});
    const double dot = distance(x, y, 16.0, 24.0);
    const double mark = std::max(coverage(bar - 1.6), coverage(dot - 1.8));
    const Rgb red{215, 40, 35};
    return translucent(mix(red, Rgb{255, 255, 255}, mark), std::max(body, coverage(edge - 1.0)));
}

// The logo: a blue disc with a light ring and a red beam crossing it to a bright spot, on
// the dialog face (a picture control shows its bitmap without transparency).
std::uint32_t logoPixel(int px, int py)
{
    constexpr double Middle = LogoSize / 2.0;
    const Rgb face{240, 240, 240};
    const double x = centreOf(px);
    const double y = centreOf(py);
    const double d = distance(x, y, Middle, Middle);
    Rgb colour = mix(face, Rgb{25, 60, 130}, coverage(d - 26.0));
    colour = mix(colour, Rgb{200, 215, 240}, coverage(std::abs(d - 21.0) - 1.2));
    const double beam = polylineDistance(x, y, {{10.0, 44.0}, {Middle, Middle}});
    colour = mix(colour, Rgb{255, 60, 40}, coverage(beam - 2.0) * coverage(d - 26.0));
    const double spot = distance(x, y, Middle, Middle);
    colour = mix(colour, Rgb{255, 230, 120}, std::pow(std::clamp(1.0 - spot / 10.0, 0.0, 1.0), 2));
    colour = mix(colour, Rgb{255, 252, 225}, coverage(spot - 3.5));
    return opaque(colour);
}

} // namespace

void registerClassicImages()
{
    platform::registerIcon(IDI_LASER_STATUS, IconSize, IconSize, laserStatusPixel);
    platform::registerBitmap(IDB_LOGO, LogoSize, LogoSize, logoPixel);
}
