#pragma once

#include <cstdint>

#include "style/gradients/gradient.h"

namespace gvf {

// Blends stop by stop, after giving the gradient with fewer stops as many as the other. With noise
// on either side the result is `a`.
Teluvar::Gradient InterpolateGradient(const Teluvar::Gradient& a, const Teluvar::Gradient& b,
                                      double t);

// Add stops that change the look as little as may be: evenly over the segments, the widest first.
// Fewer than two stops are first made up with white, or opaque, ones at the ends.
void AddColorStops(Teluvar::Gradient& gradient, int32_t count);
void AddTransparencyStops(Teluvar::Gradient& gradient, int32_t count);

// Add the stop that lies at `location` on the way between two others. The midpoint that counts here
// is that of `from`, whereas ramps take that of `to`.
void InsertColorStopBetween(Teluvar::Gradient& result, const Teluvar::ColorStop& from,
                            const Teluvar::ColorStop& to, double location);
void InsertTransparencyStopBetween(Teluvar::Gradient& result, const Teluvar::TransparencyStop& from,
                                   const Teluvar::TransparencyStop& to, double location);

}  // namespace gvf
