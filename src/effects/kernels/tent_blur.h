#pragma once

#include <cstdint>

#include "effects/kernels/fx_plane.h"
#include "pixels/neighborhood/tent/tent_passes.h"

namespace gvf::fx {

// The blur of soft shadows, glows and bevels: a tent along the rows and then down the columns, with
// nothing outside the source.
class TentBlur {
 public:
  static constexpr int32_t kMaxColumns = 628;

  // Whole pixels, 2 to 250.
  static int32_t RadiusOf(Fixed radius);

  // Of the planes only the samples and row bytes are used: `source` starts at the corner of
  // `sourceRect`, `destination` at that of `destinationRect`, and `intermediate` needs the source's
  // rows and the destination's columns. The last two are 16-bit. A destination wider than
  // kMaxColumns is a logic error.
  TentBlur& Blur8(Fixed radius, const FXPlane& source, const FXPlane& intermediate,
                  const FXPlane& destination, const GRect& sourceRect,
                  const GRect& destinationRect);
  TentBlur& Blur16(Fixed radius, const FXPlane& source, const FXPlane& intermediate,
                   const FXPlane& destination, const GRect& sourceRect,
                   const GRect& destinationRect);

  // Plans the next pass.
  void SetLayout(int32_t sourceStart, int32_t sourceEnd, int32_t destinationStart,
                 int32_t destinationEnd, int32_t radius, Fixed scale = kFixedOne) {
    plan_ = TentPassPlan(sourceStart, sourceEnd, destinationStart, destinationEnd, radius, scale);
  }

 private:
  template <class Source>
  TentBlur& Blur(TentPass<Source, uint16_t>& blurRows, TentPass<uint16_t, uint16_t>& blurColumns,
                 int32_t radius, const FXPlane& source, const FXPlane& intermediate,
                 const FXPlane& destination, const GRect& from, const GRect& to);

  TentPassPlan plan_;
};

}  // namespace gvf::fx
