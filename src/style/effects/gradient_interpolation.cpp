/*
 * Blends two gradients and adds stops to one, both by way of Extended, which brings a list of
 * stops to a wanted length. It has FillEnds supply missing end stops, SharePlaces deal the new
 * stops out over the segments, and Subdivide place them with values from StopBetween. BlendStops
 * can then pair two equally long lists by index. The templates serve color and transparency stops
 * alike through the overloads of WithBlendedValue.
 */
#include "style/effects/gradient_interpolation.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <vector>

#include "style/effects/value_interpolation.h"

namespace gvf {
namespace {

using Teluvar::ColorStop;
using Teluvar::Gradient;
using Teluvar::TransparencyStop;

constexpr double kEvenMidpoint = 0.5;

// All that differs between the two kinds of stop.

ColorStop WhiteStop() { return {0, kEvenMidpoint, SharedColor(255, 255, 255)}; }
TransparencyStop OpaqueStop() { return {0, kEvenMidpoint, 255}; }

// Only the color is blended. Callers overwrite the location and midpoint, but the kind stays that
// of `a`.
ColorStop WithBlendedValue(const ColorStop& a, const ColorStop& b, double t) {
  return {a.location, a.midpoint, InterpolateColor(a.color, b.color, t), a.kind};
}

TransparencyStop WithBlendedValue(const TransparencyStop& a, const TransparencyStop& b, double t) {
  return {a.location, a.midpoint, InterpolateByte(a.opacity, b.opacity, t)};
}

// How far the value has come at a fraction of a segment's length.
double BendAtMidpoint(double fraction, double midpoint) {
  // The value is half way at the midpoint and runs straight on either side. With midpoint 0.25,
  // fraction 0.5 gives 0.25 / 0.75 * 0.5 + 0.5, about 0.67. For fractions up to 1, a midpoint of 1
  // never gets to this division.
  if (fraction > midpoint) return (fraction - midpoint) / (1 - midpoint) * 0.5 + 0.5;
  return midpoint != 0 ? fraction / midpoint * 0.5 : 0;
}

template <class Stop>
Stop StopBetween(const Stop& from, const Stop& to, double location) {
  const double width = to.location - from.location;
  // Two stops at the same location leave no width to divide by, and the new stop then takes the
  // value of `from`.
  const double fraction = width != 0 ? (location - from.location) / width : 0;
  Stop stop = WithBlendedValue(from, to, BendAtMidpoint(fraction, from.midpoint));
  stop.location = location;
  stop.midpoint = kEvenMidpoint;
  return stop;
}

// Appends `places` stops for a segment, from its start up to but without its end.
template <class Stop>
void Subdivide(const Stop& from, const Stop& to, int32_t places, std::vector<Stop>& stops) {
  const auto spread = [&](double start, double end, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      stops.push_back(StopBetween(from, to, start + i * (end - start) / count));
    }
  };
  if (places == 1) {
    stops.push_back(from);
  } else if (from.midpoint == kEvenMidpoint) {
    spread(from.location, to.location, places);
  } else {
    // New stops have even midpoints, so an uneven bend survives only if a stop lies right on it.
    // From 0 to 1 with midpoint 0.25 and 3 places, the stops fall at 0, 0.25 and 0.625. The odd
    // place goes to the longer part.
    const double middle = InterpolateNumber(from.location, to.location, from.midpoint);
    const int32_t beforeMiddle = from.midpoint > kEvenMidpoint ? (places + 1) / 2 : places / 2;
    spread(from.location, middle, beforeMiddle);
    spread(middle, to.location, places - beforeMiddle);
  }
}

// The number of stops that each segment is to start, once there are `extra` more.
template <class Stop>
std::vector<int32_t> SharePlaces(const std::vector<Stop>& stops, size_t extra) {
  // Needs at least two stops, which Extended ensures through FillEnds; with one, the divisions
  // below would be by zero.
  const size_t segments = stops.size() - 1;
  std::vector<size_t> widestFirst(segments);
  std::iota(widestFirst.begin(), widestFirst.end(), 0);
  std::ranges::stable_sort(widestFirst, std::greater(), [&](size_t segment) {
    return stops[segment + 1].location - stops[segment].location;
  });

  // For stops at 0, 0.2 and 1 with 3 extra, each segment gets 1 + 3 / 2 = 2 places and the one
  // left over goes to the wider second segment. Equal widths are served in list order.
  std::vector<int32_t> places(segments, static_cast<int32_t>(1 + extra / segments));
  for (size_t rank = 0; rank < extra % segments; ++rank) ++places[widestFirst[rank]];
  return places;
}

// An empty list gets the filler at 0 and then counts as a list of one. A lone stop keeps its
// location and gains a partner at the farther end: one at 0.3 is joined by a filler at 1, one at
// 0.7 by a filler at 0.
template <class Stop>
void FillEnds(std::vector<Stop>& stops, size_t target, Stop filler) {
  if (stops.empty()) stops.push_back(filler);
  if (stops.size() > 1 || target < 2) return;
  if (stops.front().location < 0.5) {
    filler.location = 1;
    stops.push_back(filler);
  } else {
    stops.insert(stops.begin(), filler);
  }
}

// The stops, made up to `target` if they are fewer.
template <class Stop>
std::vector<Stop> Extended(std::span<const Stop> given, size_t target, const Stop& filler) {
  std::vector<Stop> stops(given.begin(), given.end());
  if (stops.size() < target) FillEnds(stops, target, filler);
  if (stops.size() >= target) return stops;

  const std::vector<int32_t> places = SharePlaces(stops, target - stops.size());
  std::vector<Stop> extended;
  for (size_t segment = 0; segment < places.size(); ++segment) {
    Subdivide(stops[segment], stops[segment + 1], places[segment], extended);
  }
  // Subdivide leaves out the end of each segment, so the last stop is still missing here.
  extended.push_back(stops.back());
  return extended;
}

template <class Stop>
std::vector<Stop> BlendStops(std::span<const Stop> a, std::span<const Stop> b, double t,
                             const Stop& filler) {
  const size_t count = std::max(a.size(), b.size());
  const std::vector<Stop> from = Extended(a, count, filler);
  const std::vector<Stop> to = Extended(b, count, filler);
  std::vector<Stop> blend;
  for (size_t i = 0; i < count; ++i) {
    Stop& stop = blend.emplace_back(WithBlendedValue(from[i], to[i], t));
    stop.location = InterpolateNumber(from[i].location, to[i].location, t);
    stop.midpoint = InterpolateNumber(from[i].midpoint, to[i].midpoint, t);
  }
  return blend;
}

}  // namespace

Gradient InterpolateGradient(const Gradient& a, const Gradient& b, double t) {
  if (a == b || a.IsNoise() || b.IsNoise()) return a;

  Gradient from = a;
  Gradient to = b;
  // Done before blending, because a blended stop keeps only the kind from its first side.
  from.ResolveColorKinds();
  to.ResolveColorKinds();

  Gradient blend;
  blend.SetColorStops(BlendStops(from.GetColorStops(), to.GetColorStops(), t, WhiteStop()));
  if (!from.IsOpaque() || !to.IsOpaque()) {
    blend.SetTransparencyStops(
        BlendStops(from.GetTransparencyStops(), to.GetTransparencyStops(), t, OpaqueStop()));
  }
  return blend;
}

void AddColorStops(Gradient& gradient, int32_t count) {
  if (count <= 0) return;
  const auto stops = gradient.GetColorStops();
  // Fillers count toward `count`: an empty gradient given 2 gets white at 0 and at 1, and nothing
  // more.
  gradient.SetColorStops(Extended(stops, stops.size() + count, WhiteStop()));
}

void AddTransparencyStops(Gradient& gradient, int32_t count) {
  if (count <= 0) return;
  const auto stops = gradient.GetTransparencyStops();
  gradient.SetTransparencyStops(Extended(stops, stops.size() + count, OpaqueStop()));
}

void InsertColorStopBetween(Gradient& result, const ColorStop& from, const ColorStop& to,
                            double location) {
  // The new stop takes its kind from `from` and has an even midpoint.
  result.AddColorStop(StopBetween(from, to, location));
}

void InsertTransparencyStopBetween(Gradient& result, const TransparencyStop& from,
                                   const TransparencyStop& to, double location) {
  result.AddTransparencyStop(StopBetween(from, to, location));
}

}  // namespace gvf
