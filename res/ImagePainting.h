#pragma once

// Small geometry for painting the program's bitmaps and icons pixel by pixel, with soft
// (anti-aliased) edges so that they look clean at their small sizes.

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace vantrel_res
{

struct Rgb
{
    double r;
    double g;
    double b;
};

// a for t = 0, b for t = 1.
Rgb mix(Rgb a, Rgb b, double t);
Rgb scaled(Rgb colour, double factor);

// 0xAARRGGBB for the layer's painters.
std::uint32_t opaque(Rgb colour);
std::uint32_t translucent(Rgb colour, double alpha);

// How much of the pixel whose centre lies at distance from an edge is inside (distance
// negative inside): 1 well inside, 0 well outside, a ramp one pixel wide across the edge.
double coverage(double signedDistance);

// The centre of pixel (x, y).
double centreOf(int coordinate);

double distance(double x0, double y0, double x1, double y1);
// Distance of the point from the polyline through the points.
double polylineDistance(double x, double y,
                        std::initializer_list<std::pair<double, double>> points);

} // namespace vantrel_res
