// The makers of the built-in filter descriptions, one for each description class, from which the
// catalogue creates the built-in filters in its order. Each answers a fresh description, set up
// with its names, key, modes and Lab flag.

#pragma once

#include <cstdint>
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

// Blur, Blur More, Sharpen, Sharpen More and Facet: one kernel kind over a square of `radius`.
std::unique_ptr<TFilter> MakeSimpleBuiltInFilter(const UnicodeString& category,
                                                 const UnicodeString& name, int32_t kernelKind,
                                                 ActionKey key, int32_t radius, int32_t modeFlags);
// "Gaussian Blur", "High Pass" and "Unsharp Mask": the Gaussian blur engine, with a fractional
// radius.
std::unique_ptr<TFilter> NewGaussianBlurFilter();
std::unique_ptr<TFilter> NewHighPassFilter();
std::unique_ptr<TFilter> NewUnsharpMaskFilter();
// "Sharpen Edges", "Despeckle" and "Find Edges": fixed kernels steered by the edge strength.
std::unique_ptr<TFilter> NewSharpenEdgesFilter();
std::unique_ptr<TFilter> NewDespeckleFilter();
std::unique_ptr<TFilter> NewFindEdgesFilter();
// "Emboss": a raised relief at an angle, on grey.
std::unique_ptr<TFilter> NewEmbossFilter();
// "Trace Contour": a line where the brightness crosses a level.
std::unique_ptr<TFilter> NewTraceContourFilter();
// "Mosaic": square cells of their mean colour.
std::unique_ptr<TFilter> NewMosaicFilter();
// "Diffuse": pixels shuffled at random among their neighbours.
std::unique_ptr<TFilter> NewDiffuseFilter();
// "Dust & Scratches": the median, only where it changes much.
std::unique_ptr<TFilter> NewDeDustFilter();
// "Median": the median of a square.
std::unique_ptr<TFilter> NewMedianFilter();
// "Maximum" when `isMaximum`, else "Minimum".
std::unique_ptr<TFilter> NewMinOrMaxFilter(bool isMaximum);

}  // namespace gvf
