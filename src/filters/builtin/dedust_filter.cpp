/*
 * Runs a median over the image, then gives back the original samples wherever the median changed a
 * pixel too little. Apply drives both steps: the base class fills the destination through
 * FilterPlane, and RestoreUnchanged compares that result with the unfiltered planes. The decision
 * is made per pixel from its most changed channel, so the colour channels of a pixel are kept or
 * restored together. The selection plays no part in the median itself and enters only in the
 * second step.
 */
#include "filters/builtin/dedust_filter.h"

#include "filters/builtin/builtin_filter_factories.h"
#include "filters/builtin/filter_parameters.h"
#include "foundation/memory/scratch_buffer.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/engine/blur/plane_filters.h"
#include "pixels/neighborhood/lookup/lookup_map.h"
#include "pixels/routines/routine_table.h"
#include "pixels/storage/buffer/vm_accessor.h"
#include "pixels/storage/plane/plane_values.h"

namespace gvf {
namespace {

constexpr int32_t kDeDustModeFlags = 0x30000;
// The part of the progress range given to the median; restoring takes the rest.
constexpr double kMedianShare = 0.8;

// Samples of a piece in plain rows as wide as the piece.
struct PieceRows {
  uint8_t* data;
  // Distance between row starts. The rows are packed, so it equals the piece's width at one byte
  // per sample.
  ptrdiff_t rowBytes;
};

// For each pixel of the piece, the largest change of any channel that the median made.
void LargestChange(const PlaneSet& median, const PlaneSet& unfiltered, const VRect& piece,
                   PieceRows largest, PieceRows change, bool& any) {
  const int32_t rows = piece.Height();
  const int32_t cols = piece.Width();
  // Stops before the transparency channel, so a change there never counts. The unfiltered set must
  // hold each colour channel that the median set holds.
  for (int32_t channel = 0; channel < kTransparencyChannel; ++channel) {
    if (!median[channel]) continue;
    CVMAccessor filtered(median[channel], piece);
    CVMAccessor original(unfiltered[channel], piece);
    // The first channel found goes straight into `largest`, which holds nothing useful until then;
    // later ones go through `change` and are merged by maximum. Changes of 3, 9 and 5 leave 9. The
    // caller must pass `any` as false for each piece.
    const PieceRows into = any ? change : largest;
    // The difference is formed in place, so the median's samples are copied out first and the
    // destination plane stays untouched while it is being measured.
    kPixelRoutines.copyPlane(filtered.GetBase(), into.data, rows, cols, filtered.GetRowBytes(),
                             into.rowBytes);
    kBlendLoops.differencePlanes8(original.GetBase(), into.data, rows, cols, original.GetRowBytes(),
                                  into.rowBytes);
    if (any) {
      kBlendLoops.maxPlanes8(change.data, largest.data, rows, cols, change.rowBytes,
                             largest.rowBytes);
    }
    any = true;
  }
}

}  // namespace

TDeDustFilter::TDeDustFilter() : TBuiltInFilter("Dust & Scratches", "Noise", kDeDustModeFlags) {
  SetKey("dustAndScratches");
}

void TDeDustFilter::PutDefaults(TActionDescriptor& descriptor) const {
  descriptor.PutInteger(kRadiusKey, kMinDeDustRadius);
  descriptor.PutInteger(kThresholdKey, 0);
}

std::unique_ptr<TFilterCommand> TDeDustFilter::NewCommand(
    const FilterRecord& record, const TActionDescriptor& parameters) const {
  return std::make_unique<TDeDustCommand>(record, *this, parameters);
}

TDeDustCommand::TDeDustCommand(const FilterRecord& record, const TFilter& filter,
                               const TActionDescriptor& parameters)
    : TSmartBuiltInFilterCommand(record, filter) {
  const int32_t radius =
      parameters.GetIntegerInRange(kRadiusKey, kMinDeDustRadius, kMaxDeDustRadius);
  const auto threshold =
      static_cast<uint16_t>(parameters.GetIntegerInRange(kThresholdKey, 0, kMaxDeDustThreshold));
  // Reports a change only when the values read differ from those the members already hold, so the
  // comparison has to come before the assignments.
  if (radius != radius_ || threshold != threshold_) ParametersChanged();
  radius_ = radius;
  threshold_ = threshold;
}

// Both the margin and the median take their radius from here, so the border asked for matches what
// the median reads at that level. The threshold is a sample difference and is not scaled.
int32_t TDeDustCommand::RadiusAt(int16_t level) const { return ScaleRadiusToLevel(radius_, level); }

void TDeDustCommand::GetMargin(VRect& out, int16_t level) { out = SquareMargin(RadiusAt(level)); }

void TDeDustCommand::FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                                 const VRect& area, int16_t level,
                                 const PixelPlaneRef& /*selection*/, int16_t /*channel*/) {
  // Passes an empty plane in place of the selection: the median covers the whole area, and
  // RestoreUnchanged weighs the selection later.
  MedianPlane({source, kEdgeReplicate}, destination, area, RadiusAt(level),
              StaticEmptyPlaneHandle());
}

void TDeDustCommand::Apply(PlaneSet& destination, const PlaneSet& source, const VRect& area,
                           int16_t level) {
  PushProgressRange(kMedianShare);
  // Must come first, as the restoring step compares against the median this leaves in the
  // destination.
  TSmartBuiltInFilterCommand::Apply(destination, source, area, level);
  PopProgressRange();

  const FilterRecord& record = Record();
  const PixelPlaneRef selection =
      record.selection ? MakePlaneFromChannel(*record.selection) : PixelPlaneRef();
  const VRect rect = SelectedPartOf(area, level, selection);
  // Returns between two balanced pairs of progress calls, so no range stays pushed.
  if (rect.IsEmpty()) return;

  // The pixels go back as the layer had them, not as they were prepared for the median: under
  // transparency the preparation changes colours that nobody sees but that must not change.
  PlaneSet unfiltered = source;
  // Only slots filled in both sets are swapped, so the set keeps the same channels as `source`.
  // The swap is made in a local copy of the set.
  for (int32_t channel = 0; channel < kTransparencyChannel; ++channel) {
    if (record.planes[channel] && unfiltered[channel]) {
      unfiltered.SetSlot(channel, record.planes[channel]);
    }
  }
  PushProgressRest();
  RestoreUnchanged(destination, unfiltered, rect, selection);
  PopProgressRange();
}

// A pixel whose largest change, weighed by the selection, stays within the threshold takes its
// unfiltered samples back in every channel.
void TDeDustCommand::RestoreUnchanged(PlaneSet& destination, const PlaneSet& source,
                                      const VRect& rect, const PixelPlaneRef& selection) const {
  LookupMap map(false);
  // The threshold itself still counts as unchanged, hence the + 1. With a threshold of 10 the map
  // is cut at 11 and then inverted, so changes from 0 to 10 become high and larger ones 0.
  map.MakeThreshold(static_cast<int16_t>(threshold_ + 1));
  map.Invert();

  StScratchBuffer largestBuffer;
  StScratchBuffer changeBuffer;
  TileAreaWalker walker = PlaneTileWalker(destination, rect);
  for (VRect piece; walker.Next(piece);) {
    const int32_t rows = piece.Height();
    const int32_t cols = piece.Width();
    const PieceRows largest{largestBuffer.Data(), cols};
    const PieceRows change{changeBuffer.Data(), cols};
    bool any = false;
    LargestChange(destination, source, piece, largest, change, any);
    // With no colour channel compared, `largest` was not written for this piece and must not serve
    // as a mask.
    if (!any) continue;
    // Scales the change by the selection before the threshold is applied. A change of 40 at weight
    // 128 counts as about 20, and at weight 0 it counts as 0, so an unselected pixel gets its
    // original back at any threshold.
    if (selection) {
      CVMAccessor weights(selection, piece);
      kBlendLoops.multiplyPlanes8(weights.GetBase(), largest.data, rows, cols,
                                  weights.GetRowBytes(), largest.rowBytes);
    }
    // Turns the changes into a mask in place; from here on `largest` says where to restore, not
    // how much changed.
    kPixelRoutines.mapPlane(largest.data, largest.data, rows, cols, largest.rowBytes,
                            largest.rowBytes, map.Table8().data());
    // Runs after the mask is complete, since writing originals back earlier would hide the changes
    // still to be measured. The same mask serves each channel, so no pixel mixes median and
    // original colours.
    for (int32_t channel = 0; channel < kTransparencyChannel; ++channel) {
      if (!destination[channel]) continue;
      CVMAccessor original(source[channel], piece);
      CVMDirtyPtr result(destination[channel], piece);
      kBlendLoops.copyWhereMaskHigh8(original.GetBase(), result.GetWritableBase(), largest.data,
                                     rows, cols, original.GetRowBytes(), result.GetRowBytes(),
                                     largest.rowBytes);
      result.WriteBack();
    }
  }
}

std::unique_ptr<TFilter> NewDeDustFilter() { return std::make_unique<TDeDustFilter>(); }

}  // namespace gvf
