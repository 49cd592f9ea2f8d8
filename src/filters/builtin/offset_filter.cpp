/*
 * Moves a plane by an offset and fills the part it uncovers. The command's constructor reads the
 * distances and the fill word, passes them through SetOffset and prepares the fill bytes.
 * FilterPlane then scales the offset to the level and runs one of three fills, which take no
 * account of the selection; that is applied afterwards. The description class writes its defaults
 * under the same keys that the constructor reads.
 */
#include "filters/builtin/offset_filter.h"

#include <algorithm>

#include "filters/builtin/builtin_filter_factories.h"
#include "filters/builtin/filter_parameters.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/engine/buffers/input_buffer.h"
#include "pixels/engine/runs/plane_pair.h"
#include "pixels/routines/environment/environment.h"
#include "pixels/storage/buffer/vm_accessor.h"
#include "pixels/storage/plane/plane_values.h"
#include "pixels/storage/tile/image_tile.h"
#include "streams/descriptors/action_descriptor.h"

namespace gvf {
namespace {

constexpr int32_t kOffsetFlags = 0x1;

const ActionKey kHorizontalKey("horizontal");
const ActionKey kVerticalKey("vertical");
const ActionKey kFillKey("fill");
const ActionKey kFillModeKey("fillMode");

OffsetFill FillOf(ActionKey value) {
  if (value == kOffsetBackgroundKey) return OffsetFill::kBackground;
  if (value == kOffsetRepeatKey) return OffsetFill::kRepeat;
  return OffsetFill::kWrap;
}

// The remainder with the sign of the dividend, and its partner on the other side of zero.
struct WrapShift {
  int32_t near;
  int32_t far;
};

// For an extent of 100, an offset of 250 gives 50 and -50, and an offset of -30 gives -30 and 70.
// An offset of 0 gives 0 and 100, and the second shift moves the plane wholly out of its own
// bounds. The extent must not be 0, which WrapAround ensures by returning early on empty bounds.
WrapShift WrapShiftOf(int32_t offset, int32_t extent) {
  const int32_t near = offset % extent;
  return {near, near > 0 ? near - extent : near + extent};
}

}  // namespace

TOffsetFilterCommand::TOffsetFilterCommand(const FilterRecord& record, const TFilter& filter,
                                           const TActionDescriptor& parameters)
    : TDumbBuiltInFilterCommand(record, filter) {
  const int32_t horizontal =
      parameters.GetIntegerInRange(kHorizontalKey, -kOffsetDistanceLimit, kOffsetDistanceLimit);
  const int32_t vertical =
      parameters.GetIntegerInRange(kVerticalKey, -kOffsetDistanceLimit, kOffsetDistanceLimit);
  SetOffset(VPoint(vertical, horizontal), FillOf(parameters.GetEnumerated(kFillKey)));

  // Extra channels and the transparency fill with 0; the colours with the background's bytes.
  const FilterRecord& own = Record();
  // Without a colour space or a background colour the fill bytes keep their initial 0.
  if (own.colorSpace && !own.backgroundColor.IsNull()) {
    const Teluvar::PixelImageTile pixel(own.backgroundColor, own.colorSpace);
    const auto bytes = pixel.GetColorBytes();
    const size_t colors =
        std::min<size_t>(bytes.size(), static_cast<size_t>(own.ColorChannelCount()));
    std::copy_n(bytes.begin(), colors, fillBytes_.begin());
  }
}

void TOffsetFilterCommand::SetOffset(VPoint offset, OffsetFill fill) {
  // Setting the same values again must not report a change, so the test comes before
  // ParametersChanged.
  if (offset == offset_ && fill == fillMode_) return;
  ParametersChanged();
  offset_ = offset;
  fillMode_ = fill;
}

// The fills take the wrap period and the edges to repeat from the bounds of the source they are
// given, so a source cut down to the area would change the result.
void TOffsetFilterCommand::GetSourceRect(VRect& out, int16_t& outLevel, const VRect& /*area*/,
                                         int16_t level) {
  out = SourcePlanes().GetBounds();
  outLevel = level;
}

void TOffsetFilterCommand::FilterPlane(const PixelPlaneRef& source,
                                       const PixelPlaneRef& destination, const VRect& area,
                                       int16_t level, const PixelPlaneRef& selection,
                                       int16_t channel) {
  // The offset is kept in full-resolution pixels and has to shrink with the plane.
  const VPoint offset(ScaleLengthToLevel(offset_.v, level), ScaleLengthToLevel(offset_.h, level));
  switch (fillMode_) {
    case OffsetFill::kBackground:
      FillFromBackground(source, destination, area, offset, GetFillByte(channel));
      break;
    case OffsetFill::kRepeat:
      RepeatEdges(source, destination, area, offset);
      break;
    case OffsetFill::kWrap:
      WrapAround(source, destination, area, offset);
      break;
  }
  // The fills above have written their result regardless of the selection, so this step has to
  // come after them.
  if (selection) RunOnPlanePair(source, destination, selection, area);
}

void TOffsetFilterCommand::FillFromBackground(const PixelPlaneRef& source,
                                              const PixelPlaneRef& destination, const VRect& area,
                                              VPoint offset, uint8_t fill) const {
  const VRect moved = (source->GetBounds() + offset) & area;
  // With nothing of the source in the area there is no rectangle to build strips around.
  if (moved.IsEmpty()) {
    destination->FillRect(area, fill);
    return;
  }
  destination->CopyResolvedFrom(source, offset, moved);
  // The strips do not overlap: the top and bottom ones span the full width, the side ones only the
  // rows of the moved part. With an area 100 wide and an offset of 30 to the right, the moved part
  // covers columns 30 to 100 and the left strip 0 to 30.
  const VRect strips[] = {
      {area.top, area.left, moved.top, area.right},
      {moved.bottom, area.left, area.bottom, area.right},
      {moved.top, area.left, moved.bottom, moved.left},
      {moved.top, moved.right, moved.bottom, area.right},
  };
  for (const VRect& strip : strips) {
    TickProgress();
    if (!strip.IsEmpty()) destination->FillRect(strip, fill);
  }
}

// Every pixel takes the source pixel at its place less the offset, the nearest edge pixel where
// that lies outside.
void TOffsetFilterCommand::RepeatEdges(const PixelPlaneRef& source,
                                       const PixelPlaneRef& destination, const VRect& area,
                                       VPoint offset) const {
  const VRect bounds = source->GetBounds();
  if (bounds.IsEmpty()) return;
  // Limiting the offset does not change the result inside the bounds. At a width of 100, an offset
  // of 250 becomes 99, and columns 0 to 99 read from -99 to 0, which all give the first column,
  // just as 250 would. Empty bounds would cross the limits of the clamp, hence the return above.
  const VPoint limited(std::clamp(offset.v, 1 - bounds.Height(), bounds.Height() - 1),
                       std::clamp(offset.h, 1 - bounds.Width(), bounds.Width() - 1));
  TileAreaWalker pieces = destination->TileWalker(area);
  for (VRect piece; pieces.Next(piece);) {
    const VRect request = piece - limited;
    CInputBuffer input({source, kEdgeReplicate}, request);
    // The geometry determines the allocation size, so it is set before the buffer is made, and the
    // buffer must be in place before Fill.
    input.SetGeometry(request.Height(), request.Width(), RowGranule());
    input.SetBuffer(MakeTVMBuffer(static_cast<uint32_t>(input.GetAllocationSize())));
    input.Fill(request);
    CPlaneBuffer::StLock lock(input);
    int32_t inRowBytes = 0;
    const uint8_t* in = input.GetAddress(request.top, request.left, inRowBytes);
    CVMDirtyPtr output(destination, piece);
    uint8_t* out = output.GetWritableBase();
    // Rows are copied one at a time because the two buffers have row strides of their own.
    for (int32_t row = 0; row < piece.Height(); ++row) {
      std::copy_n(in + ptrdiff_t{row} * inRowBytes, piece.Width(),
                  out + ptrdiff_t{row} * output.GetRowBytes());
    }
    output.WriteBack();
  }
}

void TOffsetFilterCommand::WrapAround(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                                      const VRect& area, VPoint offset) const {
  const VRect bounds = source->GetBounds();
  if (bounds.IsEmpty()) return;
  const WrapShift vertical = WrapShiftOf(offset.v, bounds.Height());
  const WrapShift horizontal = WrapShiftOf(offset.h, bounds.Width());
  bool first = true;
  // The four shifted copies together cover the bounds without overlap. At a width of 100 and an
  // offset of 30, the shift of 30 fills columns 30 to 100 and the shift of -70 fills 0 to 30; the
  // vertical pair does the same for rows.
  for (const int32_t dv : {vertical.near, vertical.far}) {
    for (const int32_t dh : {horizontal.near, horizontal.far}) {
      if (!first) TickProgress();
      first = false;
      const VPoint shift(dv, dh);
      const VRect moved = (bounds + shift) & area;
      if (!moved.IsEmpty()) destination->CopyResolvedFrom(source, shift, moved);
    }
  }
}

// --- TOffsetFilter

TOffsetFilter::TOffsetFilter() : TBuiltInFilter("Offset", "Other", kOffsetFlags) {
  SetKey("offset");
}

void TOffsetFilter::PutDefaults(TActionDescriptor& descriptor) const {
  // Distances of 0 with wrapping leave the image as it is.
  descriptor.PutInteger(kHorizontalKey, 0);
  descriptor.PutInteger(kVerticalKey, 0);
  descriptor.PutEnumerated(kFillKey, kFillModeKey, kOffsetWrapKey);
}

std::unique_ptr<TFilterCommand> TOffsetFilter::NewCommand(
    const FilterRecord& record, const TActionDescriptor& parameters) const {
  return std::make_unique<TOffsetFilterCommand>(record, *this, parameters);
}

std::unique_ptr<TFilter> NewOffsetFilter() { return std::make_unique<TOffsetFilter>(); }

}  // namespace gvf
