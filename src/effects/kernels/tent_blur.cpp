/*
 * Blurs a plane with a tent in two passes that share plan_: each pass is planned by SetLayout and
 * run before the next plan replaces it. Rows go first, from the source into the intermediate
 * plane, and the columns pass then takes that plane to the destination. Blur8 and Blur16 differ
 * only in the passes they pick.
 */
#include "effects/kernels/tent_blur.h"

#include <algorithm>

#include "style/effects/effect_geometry.h"

namespace gvf::fx {
namespace {

constexpr int32_t kMinRadius = 2;
constexpr int32_t kLargestTruncatedRadius = 50;

}  // namespace

int32_t TentBlur::RadiusOf(Fixed radius) {
  return std::clamp(PixelExtent(radius), kMinRadius, kMaxTentRadius);
}

template <class Source>
TentBlur& TentBlur::Blur(TentPass<Source, uint16_t>& blurRows,
                         TentPass<uint16_t, uint16_t>& blurColumns, int32_t radius,
                         const FXPlane& source, const FXPlane& intermediate,
                         const FXPlane& destination, const GRect& from, const GRect& to) {
  SetLayout(from.left, from.right, to.left, to.right, radius);
  blurRows(source.Rows<const Source>(), intermediate.Rows<uint16_t>(), from.Height(), plan_);

  SetLayout(from.top, from.bottom, to.top, to.bottom, radius);
  // The columns pass must not get more than kMaxColumns; by now the intermediate plane has already
  // been written.
  CheckLayerFXLogic(to.Width() <= kMaxColumns);
  blurColumns(intermediate.Rows<uint16_t>(), destination.Rows<uint16_t>(), to.Width(), plan_);
  return *this;
}

TentBlur& TentBlur::Blur8(Fixed radius, const FXPlane& source, const FXPlane& intermediate,
                          const FXPlane& destination, const GRect& sourceRect,
                          const GRect& destinationRect) {
  // Beyond 50 both passes change together to the rounding kind, so radius 50 truncates and 51
  // rounds; Blur16 truncates at any radius.
  const bool rounds = RadiusOf(radius) > kLargestTruncatedRadius;
  return Blur<uint8_t>(rounds ? TentRowsDouble : TentRowsH8To16,
                       rounds ? TentColumnsDouble : TentColumnsV16To16, RadiusOf(radius), source,
                       intermediate, destination, sourceRect, destinationRect);
}

TentBlur& TentBlur::Blur16(Fixed radius, const FXPlane& source, const FXPlane& intermediate,
                           const FXPlane& destination, const GRect& sourceRect,
                           const GRect& destinationRect) {
  return Blur<uint16_t>(TentRowsInt16, TentColumnsV16To16, RadiusOf(radius), source, intermediate,
                        destination, sourceRect, destinationRect);
}

}  // namespace gvf::fx
