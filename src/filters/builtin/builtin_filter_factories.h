// The makers of the built-in filter descriptions, one for each description class, from which the
// catalogue creates the built-in filters in its order. Each answers a fresh description, set up
// with its names, key, modes and Lab flag.

#pragma once

#include <memory>

#include "filters/builtin/filter_description.h"

namespace gvf {

// "Fragment": four copies of the image, offset diagonally, averaged.
std::unique_ptr<TFilter> NewFragmentFilter();
// "Custom": a 5 x 5 matrix of weights, a scale and an offset.
std::unique_ptr<TFilter> NewCustomFilter();
// "Add Noise": uniform or Gaussian noise, per channel or the same for all.
std::unique_ptr<TFilter> NewAddNoiseFilter();
// "Motion Blur": a line of samples at an angle.
std::unique_ptr<TFilter> NewMotionBlurFilter();
// "Offset": the image moved, the uncovered part filled, repeated or wrapped around.
std::unique_ptr<TFilter> NewOffsetFilter();

}  // namespace gvf
