#include "platform/ui/Resources.h"
#include "res/ImagePainting.h"
#include "res/VantrelResources.h"
#include "res/resource.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace vantrel_res;

namespace
{

constexpr int IconSize = 32;
constexpr double Middle = IconSize / 2.0;

// Signed distance from a square of the icon's centre with rounded corners (negative inside).
double roundedSquareDistance(double x, double y, double halfSide, double cornerRadius)
{
    const double qx = std::abs(x - Middle) - (halfSide - cornerRadius);
    const double qy = std::abs(y - Middle) - (halfSide - cornerRadius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - cornerRadius;
}

// Lays colour over what is painted so far (Rgb with its alpha).
struct Layers
{
    Rgb colour{0, 0, 0};
    double alpha = 0.0;

    void over(Rgb top, double topAlpha)
    {
        const double result = topAlpha + alpha * (1.0 - topAlpha);
        if (result > 0.0)
            colour = mix(colour, top, topAlpha / result);
        alpha = result;
    }
    std::uint32_t pixel() const { return translucent(colour, alpha); }
};

// The program: a red laser beam ending in a bright weld spot on a dark blue tile.
std::uint32_t programPixel(int px, int py)
{
    const double x = centreOf(px);
    const double y = centreOf(py);
    Layers layers;
    layers.over(Rgb{20, 40, 85}, coverage(roundedSquareDistance(x, y, 15.0, 6.0)));
    const double beam = polylineDistance(x, y, {{3.0, Middle}, {21.0, Middle}});
    layers.over(Rgb{255, 70, 50}, 0.45 * std::clamp(1.0 - beam / 4.0, 0.0, 1.0) * layers.alpha);
    layers.over(Rgb{255, 40, 30}, coverage(beam - 1.5) * layers.alpha);
    const double spot = distance(x, y, 22.0, Middle);
    layers.over(Rgb{255, 220, 90},
                std::pow(std::clamp(1.0 - spot / 8.0, 0.0, 1.0), 2) * layers.alpha);
    layers.over(Rgb{255, 250, 215}, coverage(spot - 3.0) * layers.alpha);
    return layers.pixel();
}

// The system parameters: a steel gear with eight teeth.
std::uint32_t gearPixel(int px, int py)
{
    const double x = centreOf(px);
    const double y = centreOf(py);
    const double d = distance(x, y, Middle, Middle);
    const double angle = std::atan2(y - Middle, x - Middle);
    const double tooth =
        std::clamp((std::cos(8.0 * angle + std::numbers::pi / 8.0) - 0.1) * 3.0, 0.0, 1.0);
    const double rim = 10.5 + 3.5 * tooth;
    const double alpha = coverage(d - rim) * coverage(4.5 - d);
    const Rgb steel = mix(Rgb{150, 170, 200}, Rgb{80, 100, 135}, std::clamp(d / rim, 0.0, 1.0));
    return translucent(steel, alpha);
}

// The waveform settings: a pulse curve over its axes on a white panel.
std::uint32_t waveformPixel(int px, int py)
{
    const double x = centreOf(px);
    const double y = centreOf(py);
    const double panel = roundedSquareDistance(x, y, 14.0, 4.0);
    Layers layers;
    layers.over(Rgb{120, 130, 145}, coverage(panel));
    layers.over(Rgb{250, 250, 252}, coverage(panel + 1.0));
    const double axes = polylineDistance(x, y, {{7.0, 6.0}, {7.0, 26.0}, {27.0, 26.0}});
    layers.over(Rgb{70, 70, 80}, coverage(axes - 0.6) * layers.alpha);
    const double pulse = polylineDistance(
        x, y, {{7.5, 24.5}, {10.0, 24.5}, {12.0, 9.0}, {19.0, 9.0}, {22.0, 18.0}, {26.5, 18.0}});
    layers.over(Rgb{30, 90, 200}, coverage(pulse - 1.1) * layers.alpha);
    return layers.pixel();
}

} // namespace

void registerProgramIcons()
{
    platform::registerIcon(IDR_MAINFRAME, IconSize, IconSize, programPixel);
    platform::registerIcon(IDI_SYS_PARAM, IconSize, IconSize, gearPixel);
    platform::registerIcon(IDI_WAVE_PARAM, IconSize, IconSize, waveformPixel);
}
