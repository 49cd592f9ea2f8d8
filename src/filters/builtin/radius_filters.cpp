/*
 * Describes and runs Median, Minimum, Maximum, Mosaic and Trace Contour. Each description writes
 * default parameters and creates its command, which reads them back in its constructor. All but
 * Trace Contour share a base command that keeps one size in full-resolution pixels and scales it
 * when a margin or a plane is asked for. The FilterPlane methods then pass the plane, with its
 * edge pixels replicated, to the shared plane routines.
 */
#include "filters/builtin/radius_filters.h"

#include <array>

#include "filters/builtin/builtin_filter_factories.h"
#include "filters/builtin/filter_parameters.h"
#include "pixels/engine/blur/plane_filters.h"
#include "pixels/engine/runs/plane_filter_run.h"
#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/neighborhood/filter_kinds.h"
#include "pixels/storage/plane/plane_values.h"

namespace gvf {
namespace {

constexpr int32_t kSquareModeFlags = 0x30003;
constexpr int32_t kMosaicModeFlags = 0x30015;
constexpr int32_t kTraceContourModeFlags = 0x30000;

constexpr double kDefaultCellSize = 8.0;
constexpr int32_t kDefaultContourLevel = 128;
// A contour bound that marks nothing.
constexpr int16_t kNoBound = -1;

const ActionKey kCellSizeKey("cellSize");
const ActionKey kLevelKey("level");
const ActionKey kEdgeKey("edge");
const ActionKey kContourEdgeType("contourEdge");

// Shared by Median and by Minimum and Maximum; 1 pixel is also the smallest radius their commands
// accept.
void PutRadiusDefault(TActionDescriptor& descriptor) {
  descriptor.PutUnitDouble(kRadiusKey, kPixelsUnitKey, 1.0);
}

}  // namespace

// --- Descriptions

TMedianFilter::TMedianFilter() : TBuiltInFilter("Median", "Noise", kSquareModeFlags) {
  SetKey("median");
}

void TMedianFilter::PutDefaults(TActionDescriptor& descriptor) const {
  PutRadiusDefault(descriptor);
}

std::unique_ptr<TFilterCommand> TMedianFilter::NewCommand(
    const FilterRecord& record, const TActionDescriptor& parameters) const {
  return std::make_unique<TMedianFilterCommand>(record, *this, parameters);
}

// One class describes both filters. The flag selects the name and the key here, and the command
// later reads it back through IsMaximum.
TMinOrMaxFilter::TMinOrMaxFilter(bool isMaximum)
    : TBuiltInFilter(isMaximum ? "Maximum" : "Minimum", "Other", kSquareModeFlags),
      isMaximum_(isMaximum) {
  SetKey(isMaximum ? "maximum" : "minimum");
}

void TMinOrMaxFilter::PutDefaults(TActionDescriptor& descriptor) const {
  PutRadiusDefault(descriptor);
}

std::unique_ptr<TFilterCommand> TMinOrMaxFilter::NewCommand(
    const FilterRecord& record, const TActionDescriptor& parameters) const {
  return std::make_unique<TMinOrMaxFilterCommand>(record, *this, parameters);
}

TMosaicFilter::TMosaicFilter() : TBuiltInFilter("Mosaic", "Pixelate", kMosaicModeFlags) {
  SetKey("mosaic");
}

// The size goes under the cell size key and not the radius key; the base command passes both keys
// when it reads its size.
void TMosaicFilter::PutDefaults(TActionDescriptor& descriptor) const {
  descriptor.PutUnitDouble(kCellSizeKey, kPixelsUnitKey, kDefaultCellSize);
}

std::unique_ptr<TFilterCommand> TMosaicFilter::NewCommand(
    const FilterRecord& record, const TActionDescriptor& parameters) const {
  return std::make_unique<TMosaicFilterCommand>(record, *this, parameters);
}

TTraceContourFilter::TTraceContourFilter()
    : TBuiltInFilter("Trace Contour", "Stylize", kTraceContourModeFlags) {
  SetKey("traceContour");
  SetLabColorFlag(false);
}

void TTraceContourFilter::PutDefaults(TActionDescriptor& descriptor) const {
  descriptor.PutInteger(kLevelKey, kDefaultContourLevel);
  descriptor.PutEnumerated(kEdgeKey, kContourEdgeType, kUpperEdgeKey);
}

std::unique_ptr<TFilterCommand> TTraceContourFilter::NewCommand(
    const FilterRecord& record, const TActionDescriptor& parameters) const {
  return std::make_unique<TTraceContourCommand>(record, *this, parameters);
}

// --- Commands

TIntegerRadiusFilterCommand::TIntegerRadiusFilterCommand(const FilterRecord& record,
                                                         const TFilter& filter,
                                                         const TActionDescriptor& parameters,
                                                         int32_t lo, int32_t hi)
    : TSmartBuiltInFilterCommand(record, filter) {
  ActionKey unit;
  const int32_t radius = ReadPixelCount(parameters, kRadiusKey, kCellSizeKey, lo, hi, unit);
  if (radius != radius_ || unit != unit_) ParametersChanged();
  radius_ = radius;
  unit_ = unit;
}

int32_t TIntegerRadiusFilterCommand::RadiusAt(int16_t level) const {
  return ScaleRadiusToLevel(radius_, level);
}

// Median, Minimum and Maximum filter with the same RadiusAt value, so the margin matches the reach
// of their square. For Mosaic the size is a whole cell: a cell of 8 that touches the area extends
// at most 7 pixels beyond it, which a margin of 8 covers.
void TIntegerRadiusFilterCommand::GetMargin(VRect& out, int16_t level) {
  out = SquareMargin(RadiusAt(level));
}

TMedianFilterCommand::TMedianFilterCommand(const FilterRecord& record, const TFilter& filter,
                                           const TActionDescriptor& parameters)
    : TIntegerRadiusFilterCommand(record, filter, parameters, kMinSquareRadius, kMaxSquareRadius) {}

void TMedianFilterCommand::FilterPlane(const PixelPlaneRef& source,
                                       const PixelPlaneRef& destination, const VRect& area,
                                       int16_t level, const PixelPlaneRef& selection,
                                       int16_t /*channel*/) {
  // Replicated edges give squares that hang over the border of the plane samples to read there.
  MedianPlane({source, kEdgeReplicate}, destination, area, RadiusAt(level), selection);
}

TMinOrMaxFilterCommand::TMinOrMaxFilterCommand(const FilterRecord& record,
                                               const TMinOrMaxFilter& filter,
                                               const TActionDescriptor& parameters)
    : TIntegerRadiusFilterCommand(record, filter, parameters, kMinSquareRadius, kMaxSquareRadius),
      isMaximum_(filter.IsMaximum()) {}

void TMinOrMaxFilterCommand::FilterPlane(const PixelPlaneRef& source,
                                         const PixelPlaneRef& destination, const VRect& area,
                                         int16_t level, const PixelPlaneRef& selection,
                                         int16_t channel) {
  // Maximum thus passes 1 for the other channels and 0 for the transparency, and Minimum the
  // reverse.
  const bool maximum = channel == kTransparencyChannel ? !isMaximum_ : isMaximum_;
  MinimumOrMaximumPlane({source, kEdgeReplicate}, destination, area, RadiusAt(level),
                        maximum ? 1 : 0, 0, selection);
}

TMosaicFilterCommand::TMosaicFilterCommand(const FilterRecord& record, const TFilter& filter,
                                           const TActionDescriptor& parameters)
    : TIntegerRadiusFilterCommand(record, filter, parameters, kMinCellSize, kMaxCellSize) {}

void TMosaicFilterCommand::FilterPlane(const PixelPlaneRef& source,
                                       const PixelPlaneRef& destination, const VRect& area,
                                       int16_t level, const PixelPlaneRef& selection,
                                       int16_t /*channel*/) {
  // At a reduced level a small cell can shrink to a single pixel, which leaves nothing to merge.
  // The plane is then copied, and the selection does not matter because the result equals the
  // source either way.
  const int32_t cell = ScaleLengthToLevel(GetRadius(), level);
  if (cell < kMinCellSize) return CopyPlaneRect({source, kEdgeReplicate}, destination, area);
  // The kernel reads the grid by address while the run lasts.
  static VRect grid;
  // The filter area is in full-resolution coordinates, while the grid must be in those of the
  // plane at this level. The area is therefore measured from the plane's corner, scaled, and
  // placed back at the corner of this level. If the level halves lengths, a plane corner at 10 is
  // 20 at full resolution; an area starting at 28 is 8 away, which scales to 4, so the grid starts
  // at 14.
  const VPoint originAtLevel = source->GetBounds().TopLeft();
  const VPoint origin = ScaleRectBetweenLevels(0, source->GetBounds(), level).TopLeft();
  grid = ScaleRectBetweenLevels(level, Record().area - origin, 0) + originAtLevel;
  // The kernel takes the cell size and the grid from the table, so they must be set before the run
  // starts.
  kFilterKernels.setKernelParameters(kKindMosaic, cell, cell, reinterpret_cast<intptr_t>(&grid));
  RunPlaneFilterWithRadius({source, kEdgeReplicate}, destination, area, kKindMosaic, cell,
                           selection);
}

TTraceContourCommand::TTraceContourCommand(const FilterRecord& record, const TFilter& filter,
                                           const TActionDescriptor& parameters)
    : TSmartBuiltInFilterCommand(record, filter) {
  // The range of 0 to 255 fits in 16 bits, so the cast loses nothing.
  const auto level =
      static_cast<int16_t>(parameters.GetIntegerInRange(kLevelKey, 0, kMaxContourLevel));
  const bool upper = parameters.GetEnumerated(kEdgeKey) == kUpperEdgeKey;
  // The members start as level 0 with the lower edge, so a new command with just those values
  // reports no change.
  if (level != level_ || upper != upperEdge_) ParametersChanged();
  level_ = level;
  upperEdge_ = upper;
}

void TTraceContourCommand::FilterPlane(const PixelPlaneRef& source,
                                       const PixelPlaneRef& destination, const VRect& area,
                                       int16_t /*level*/, const PixelPlaneRef& selection,
                                       int16_t /*channel*/) {
  // The table maps 0 to 255, 128 to 127 and 255 to 0. It is passed by pointer and lives on the
  // stack until the call below returns.
  std::array<uint8_t, 256> inverting;
  for (int32_t i = 0; i < 256; ++i)
    inverting[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
  // Only one bound carries the level, and the names cross: the upper edge uses the lower bound. At
  // level 128 the upper edge gives -1 and 128, the lower edge 128 and -1. No 8-bit sample can
  // equal -1.
  const int16_t upper = upperEdge_ ? kNoBound : level_;
  const int16_t lower = upperEdge_ ? level_ : kNoBound;
  TraceContourPlane({source, kEdgeReplicate}, destination, area, upper, lower, inverting.data(),
                    selection);
}

// The margin is one pixel on each side at every resolution. The contour level is a sample value
// and not a length, so there is nothing to scale.
void TTraceContourCommand::GetMargin(VRect& out, int16_t /*level*/) { out = VRect(-1, -1, 1, 1); }

// --- Factories

std::unique_ptr<TFilter> NewMedianFilter() { return std::make_unique<TMedianFilter>(); }
// The caller must choose the operation here, since the description has no way to change it later.
std::unique_ptr<TFilter> NewMinOrMaxFilter(bool isMaximum) {
  return std::make_unique<TMinOrMaxFilter>(isMaximum);
}
std::unique_ptr<TFilter> NewMosaicFilter() { return std::make_unique<TMosaicFilter>(); }
std::unique_ptr<TFilter> NewTraceContourFilter() { return std::make_unique<TTraceContourFilter>(); }

}  // namespace gvf
