/*
 * Supplies the poster's scenery, as fixed outlines and as functions that give the coverage at a
 * point. Those functions work from the point alone, with Scatter in place of a random generator,
 * so every point near a star, a tree or a glint finds it in the same place and size. Coordinates
 * are in poster units, with y growing downwards.
 */
#include "samples/scenery.h"

#include <algorithm>
#include <cmath>

namespace gvf::sample {
namespace {

// From 0 to 1, and always the same for the same whole parts of the two numbers.
double Scatter(double first, double second) {
  // By way of int32_t, because converting a negative double straight to uint32_t is undefined; the
  // unsigned products then wrap.
  uint32_t bits = static_cast<int32_t>(std::floor(first)) * 0x9E3779B1u +
                  static_cast<int32_t>(std::floor(second)) * 0x7FEB352Du;
  for (int round = 0; round < 2; ++round) bits = (bits ^ bits >> 15) * 0x846CA68Bu;
  return bits * 0x1p-32;
}

double Bell(double value, double center, double width) {
  const double distance = (value - center) / width;
  return std::exp(-distance * distance);
}

struct Pine {
  Point tip;
  double height;

  bool Covers(Point point) const {
    constexpr double kTiers = 7;
    constexpr double kTrunkStart = 0.88;
    const double down = (point.y - tip.y) / height;
    const double across = std::abs(point.x - tip.x) / height;
    if (down < 0 || down > 1) return false;
    if (down > kTrunkStart) return across < 0.016;
    const double tier = down / kTrunkStart * kTiers;
    // The half width grows down the tree and jumps back at each tier. Halfway down the crown, at
    // 0.44, tier is 3.5 and the limit about 0.073, or 7.3 for a pine 100 high.
    return across < 0.2 * down * (0.55 + 0.45 * (tier - std::floor(tier))) + 0.012 * down;
  }
};

// The ground below a line, with a row of pines on it.
bool IsInForest(Point point, double (*groundAt)(double), double spacing, double height) {
  if (point.y > groundAt(point.x)) return true;
  const double nearest = std::floor(point.x / spacing);
  // A pine stands anywhere in its own cell, so the neighbours are tried too. That is enough while
  // its half width, at most 0.187 of the height, stays below the spacing: 5.6 against 7 on the far
  // shore.
  for (const double place : {nearest - 1, nearest, nearest + 1}) {
    const double x = (place + Scatter(place, 1)) * spacing;
    const double size = height * (0.55 + 0.45 * Scatter(place, 2));
    // A fifth of the pine is sunk in the ground, which hides its trunk.
    if (Pine{{x, groundAt(x) - 0.8 * size}, size}.Covers(point)) return true;
  }
  return false;
}

}  // namespace

// Smooth at both ends, and falling when `from` is the larger. The two must differ, as their
// difference divides.
double Fade(double value, double from, double to) {
  const double part = std::clamp((value - from) / (to - from), 0.0, 1.0);
  return part * part * (3 - 2 * part);
}

Outline Mountains() {
  return {{0, kHorizon}, {0, 292},   {62, 262},  {104, 236},     {150, 270}, {196, 284}, {262, 302},
          {322, 262},    {352, 246}, {388, 204}, {424, 232},     {452, 222}, {496, 164}, {520, 150},
          {556, 98},     {590, 140}, {612, 152}, {668, 226},     {700, 214}, {742, 178}, {786, 226},
          {826, 244},    {858, 232}, {900, 268}, {900, kHorizon}};
}

Outline Snow() {
  return {{340, 90},  {346, 248}, {372, 240}, {380, 256}, {398, 236}, {420, 250},
          {462, 226}, {488, 208}, {486, 236}, {520, 200}, {534, 232}, {560, 196},
          {590, 236}, {598, 204}, {634, 228}, {640, 196}, {706, 216}, {724, 212},
          {728, 232}, {748, 210}, {772, 236}, {790, 214}, {790, 90}};
}

// Each outline starts 6 above a peak of Mountains, such as 92 over 98, so the two must be changed
// together.
std::vector<Outline> ShadedSlopes() {
  return {
      {{104, 230}, {112, 276}, {98, 300}, {140, kHorizon}, {300, kHorizon}, {262, 296}},
      {{388, 198},
       {394, 246},
       {378, 278},
       {420, kHorizon},
       {500, kHorizon},
       {446, 270},
       {424, 226}},
      {{556, 92},
       {548, 148},
       {568, 182},
       {544, 238},
       {580, 290},
       {566, kHorizon},
       {760, kHorizon},
       {700, 284},
       {668, 220},
       {630, 130}},
      {{742, 172},
       {736, 220},
       {756, 256},
       {744, 300},
       {800, kHorizon},
       {900, kHorizon},
       {900, 330},
       {826, 238},
       {790, 200}},
      {{858, 226}, {862, 262}, {900, 310}, {900, 250}},
  };
}

Outline Mirrored(Outline outline) {
  constexpr double kForeshortening = 0.4;
  // Points on the horizon stay where they are; one 100 above it lands 40 below.
  for (Point& point : outline) point.y = kHorizon + (kHorizon - point.y) * kForeshortening;
  return outline;
}

// One to each cell of a grid, and most of them faint.
double Stars(Point point) {
  constexpr double kCell = 24;
  const double column = std::floor(point.x / kCell);
  const double row = std::floor(point.y / kCell);
  // Stays 2.4 or more from the cell's edges, while a star reaches 2.1 at most, so a point needs to
  // look only in its own cell.
  const double x = (column + 0.1 + 0.8 * Scatter(column, row)) * kCell;
  const double y = (row + 0.1 + 0.8 * Scatter(column, row + 100)) * kCell;
  // The fifth power keeps most stars small: 0.5 gives a radius of 0.54, and only values near 1
  // approach 1.8.
  const double radius = 0.5 + 1.3 * std::pow(Scatter(column, row + 200), 5);
  return radius + 0.3 - std::hypot(point.x - x, point.y - y);
}

// A curtain with a bright hem and rays that rise from it.
double Aurora(Point point) {
  const double hem =
      250 - 0.13 * point.x + 30 * std::sin(point.x / 83) + 9 * std::sin(point.x / 31);
  const double slant = point.x + 0.2 * point.y;
  const double rays =
      62 + 12 * std::sin(slant / 6) * std::sin(slant / 23) + 7 * std::sin(slant / 13);
  const double above = hem - point.y;
  // Sets in from 14 below the hem to 10 above it, then thins out upwards over the length of the
  // rays, which stays between 43 and 81.
  return Fade(above, -14, 10) * std::exp(-std::max(above, 0.0) / rays) * Fade(point.x, 230, 520);
}

double Foothills(Point point) {
  const auto ground = [](double x) {
    return 338 + 15 * std::sin(x / 92 - 1.2) + 6 * std::sin(x / 37);
  };
  return IsInForest(point, ground, 5, 15);
}

double FarShore(Point point) {
  const auto ground = [](double x) { return 350 + 32 * Bell(x, 330, 290) + 3 * std::sin(x / 41); };
  // Stopping at the horizon keeps the ground out of the lake.
  return point.y < kHorizon && IsInForest(point, ground, 7, 30);
}

double NearShore(Point point) {
  static constexpr Pine kPines[] = {{{52, 196}, 290},  {{116, 286}, 205}, {{10, 300}, 180},
                                    {{164, 384}, 115}, {{862, 250}, 230}, {{808, 340}, 140},
                                    {{900, 320}, 160}};
  // Near x 450 this lies below 520, where the painted area ends, which leaves the lake open; under
  // the tent it is about 476.
  const double ground = 528 - 62 * Bell(point.x, 20, 220) - 52 * Fade(point.x, 500, 660) -
                        14 * Fade(point.x, 740, 900) + 1.5 * std::sin(point.x / 17);
  return point.y > ground ||
         std::ranges::any_of(kPines, [&](const Pine& pine) { return pine.Covers(point); });
}

Coverage Reflected(Coverage coverage) {
  return [coverage = std::move(coverage)](Point point) {
    // A point 10 below the horizon shows what is 13 above it, shifted sideways by up to 2 as a
    // ripple.
    return coverage({point.x + 2 * std::sin(point.y * 1.4), kHorizon - (point.y - kHorizon) * 1.3});
  };
}

Coverage Glitter(double x) {
  return [x](Point point) {
    constexpr double kPitch = 7;
    const double depth = point.y - kHorizon;
    const double row = depth / kPitch;
    // Scatter drops the fraction of the row, so a whole row shares its values. At depth 70 the
    // middle strays up to 24.5 to either side.
    const double middle = x + (Scatter(row, 3) - 0.5) * (14 + depth * 0.5);
    const double reach = (22 + depth * 0.42) * (0.45 + 0.55 * Scatter(row, 4));
    const double along = (point.x - middle) / reach;
    // A glint is lens-shaped: 0.4 of the row high in its middle, and nothing once `along` reaches
    // 1 either way.
    return std::abs(row - std::floor(row) - 0.5) < 0.2 * (1 - along * along);
  };
}

}  // namespace gvf::sample
