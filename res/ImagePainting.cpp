/*
 * Implements the pixel-painting helpers: colour blending, packing into 0xAARRGGBB, soft-edge
 * coverage, and distances from points and polylines. Each function computes one value from its
 * arguments alone, so painters can call them per pixel in any order.
 */
#include "res/ImagePainting.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace vantrel_res
{

namespace
{

std::uint32_t channel(double value)
{
    // Clamping before rounding makes out-of-range values saturate instead of wrapping: 254.6 gives
    // 255, and -3 gives 0.
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// Projects the point onto the segment and clamps the projection to its ends. A zero-length segment
// falls back to the distance from a. For (0,0) to (10,0) and the point (15,3), t clamps to 1 and
// the result is the distance to (10,0), about 5.83.
double segmentDistance(double x, double y, std::pair<double, double> a, std::pair<double, double> b)
{
    const double dx = b.first - a.first;
    const double dy = b.second - a.second;
    const double lengthSquared = dx * dx + dy * dy;
    const double t =
        lengthSquared == 0.0
            ? 0.0
            : std::clamp(((x - a.first) * dx + (y - a.second) * dy) / lengthSquared, 0.0, 1.0);
    return distance(x, y, a.first + t * dx, a.second + t * dy);
}

} // namespace

Rgb mix(Rgb a, Rgb b, double t)
{
    // t is not clamped, so values outside 0 to 1 extrapolate beyond a or b; channel clamps the
    // result later.
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scaled(Rgb colour, double factor)
{
    return Rgb{colour.r * factor, colour.g * factor, colour.b * factor};
}

std::uint32_t opaque(Rgb colour)
{
    return translucent(colour, 1.0);
}

std::uint32_t translucent(Rgb colour, double alpha)
{
    return channel(alpha * 255.0) << 24 | channel(colour.r) << 16 | channel(colour.g) << 8 |
           channel(colour.b);
}

double coverage(double signedDistance)
{
    // A signed distance of -0.5 or less gives 1, and 0.5 or more gives 0. At 0, on the edge
    // itself, half the pixel counts.
    return std::clamp(0.5 - signedDistance, 0.0, 1.0);
}

double centreOf(int coordinate)
{
    return coordinate + 0.5;
}

double distance(double x0, double y0, double x1, double y1)
{
    return std::hypot(x1 - x0, y1 - y0);
}

double polylineDistance(double x, double y, std::initializer_list<std::pair<double, double>> points)
{
    double nearest = std::numeric_limits<double>::infinity();
    // Each pass measures one segment between consecutive points. With fewer than two points there
    // is no segment, and the result stays infinity.
    for (auto from = points.begin(); from != points.end() && std::next(from) != points.end();
         ++from)
        nearest = std::min(nearest, segmentDistance(x, y, *from, *std::next(from)));
    return nearest;
}

} // namespace vantrel_res
