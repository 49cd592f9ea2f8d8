// The poster's forms: outlines for its vector masks, and coverages for its pixels and layer masks.

#pragma once

#include <vector>

#include "samples/canvas.h"

namespace gvf::sample {

// Where the lake meets the far shore.
inline constexpr double kHorizon = 384;

// 0 at `from` and 1 at `to`, with a soft start and end.
double Fade(double value, double from, double to);

Outline Mountains();
// Both reach beyond the mountains, and are meant to be clipped to them.
Outline Snow();
std::vector<Outline> ShadedSlopes();

// Upside down in the lake.
Outline Mirrored(Outline outline);

double Stars(Point point);
double Aurora(Point point);

double Foothills(Point point);
double FarShore(Point point);
double NearShore(Point point);

// What the lake shows of a coverage above the horizon.
Coverage Reflected(Coverage coverage);
// Streaks on the water, beneath a light at `x`.
Coverage Glitter(double x);

}  // namespace gvf::sample
