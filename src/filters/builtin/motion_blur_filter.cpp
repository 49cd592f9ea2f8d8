/*
 * Averages each pixel along a line given by an angle and a distance. SetMotion stores the two,
 * GetDisplacement turns them into whole rows and columns at a level, and both the margin and
 * FilterPlane start from that displacement. FilterPlane copies when it is zero, runs one box pass
 * when it lies along an axis, and otherwise calls BlurSlanted, which shears into a temporary
 * plane, blurs there and shears back into the destination.
 */
#include "filters/builtin/motion_blur_filter.h"

#include <cmath>
#include <cstdlib>

#include "filters/builtin/builtin_filter_factories.h"
#include "filters/builtin/filter_parameters.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/engine/runs/plane_filter_run.h"
#include "pixels/engine/runs/plane_pair.h"
#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/transform/engine/plane_skew.h"
#include "streams/descriptors/action_descriptor.h"

namespace gvf {
namespace {

// The high half, 3, accepts the kept-transparency modes and pre-fills by bleeding; the low half,
// 0x15, accepts the filtered ones with matte code 1 and post code 1.
constexpr int32_t kMotionBlurFlags = 0x30015;
constexpr double kDefaultDistance = 10.0;
constexpr double kRadiansPerDegree = 0.017453293005625405;
// Beyond half the line, what a pixel's neighbourhood reaches.
constexpr int32_t kMarginSlack = 6;
// Rows (columns) of the sheared plane beyond those the shears reach.
constexpr int32_t kShearSlack = 10;
constexpr double kShearInShare = 0.3;
constexpr double kBoxShare = 0.5;

const ActionKey kDistanceKey("distance");

int16_t RoundHalfUp16(double value) { return static_cast<int16_t>(std::trunc(value + 0.5)); }

int32_t MarginOf(int32_t component) {
  return component != 0 ? std::abs(component) / 2 + kMarginSlack : 0;
}

// The box along the leading axis: |length| + 1 samples centred on the pixel, the extra one after.
CRect BoxMargin(int32_t length, bool rowsLead) {
  // A length of 9 gives -4 and 5, ten samples. The sign is dropped because a mean is the same from
  // either end of the line.
  const int32_t extent = std::abs(length);
  const auto before = static_cast<int16_t>(-(extent / 2));
  const auto after = static_cast<int16_t>(extent - extent / 2);
  return rowsLead ? CRect(0, before, 0, after) : CRect(before, 0, after, 0);
}

}  // namespace

TMotionBlurCommand::TMotionBlurCommand(const FilterRecord& record, const TFilter& filter,
                                       const TActionDescriptor& parameters)
    : TSmartBuiltInFilterCommand(record, filter), distance_(1.0), distanceUnit_(kPixelsUnitKey) {
  const auto angle = static_cast<int16_t>(
      parameters.GetIntegerInRange(kAngleKey, -kMotionBlurAngleLimit, kMotionBlurAngleLimit));
  ActionKey unit;
  const double distance = parameters.GetUnitDouble(kDistanceKey, &unit);
  SetMotion(angle, LimitDouble(distance, 0.0, kMaxMotionBlurDistance), unit);
}

void TMotionBlurCommand::SetMotion(int16_t angle, double distance, ActionKey unit) {
  if (angle == angle_ && distance == distance_ && unit == distanceUnit_) return;
  ParametersChanged();
  angle_ = angle;
  distance_ = distance;
  distanceUnit_ = unit;
}

VPoint TMotionBlurCommand::GetDisplacement(int16_t level) const {
  const double radians = angle_ * kRadiansPerDegree;
  // Rows grow downwards, hence the minus. An angle of 30 and a distance of 10 give dv = -5 and dh
  // = 9 (8.66 rounded); at level 1 they become -2 and 5.
  const auto dv = static_cast<int16_t>(-RoundHalfUp16(std::sin(radians) * distance_));
  const int16_t dh = RoundHalfUp16(std::cos(radians) * distance_);
  return {ScaleLengthToLevel(dv, level), ScaleLengthToLevel(dh, level)};
}

void TMotionBlurCommand::GetMargin(VRect& out, int16_t level) {
  const VPoint d = GetDisplacement(level);
  const int32_t mv = MarginOf(d.v);
  const int32_t mh = MarginOf(d.h);
  out = VRect(-mv, -mh, mv, mh);
}

void TMotionBlurCommand::GetSourceRect(VRect& out, int16_t& outLevel, const VRect& /*area*/,
                                       int16_t level) {
  out = SourcePlanes().GetBounds();
  outLevel = level;
}

void TMotionBlurCommand::FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                                     const VRect& area, int16_t level,
                                     const PixelPlaneRef& selection, int16_t /*channel*/) {
  const VPoint d = GetDisplacement(level);
  kFilterKernels.setKernelParameters(kKindMotionParameters, d.v, d.h, 0);
  const EdgedPlaneRef edged{source, kEdgeReplicate};
  // A short line can vanish at a reduced level: 1 pixel at level 2 is (1 + 2) >> 2 = 0. The copy
  // needs no selection, since it equals the source.
  if (d.v == 0 && d.h == 0) {
    destination->CopyRectFrom(*source, area);
  } else if (d.v == 0) {
    RunPlaneFilter(edged, destination, area, kKindRowBox, BoxMargin(d.h, true), selection);
  } else if (d.h == 0) {
    RunPlaneFilter(edged, destination, area, kKindColumnBox, BoxMargin(d.v, false), selection);
  } else {
    // The longer component leads, with rows on a tie, so the divisor in BlurSlanted is never zero
    // and the slope stays within -1..1.
    BlurSlanted(source, destination, area, d, std::abs(d.h) >= std::abs(d.v));
    // BlurSlanted writes the area without knowing the selection, so that is brought in here as a
    // separate step.
    if (selection) RunOnPlanePair(source, destination, selection, area);
  }
}

// With rows leading, the plane is sheared so that each column moves by the slope times its
// distance from the area's left edge; the line then lies along a row, which a box blurs. The
// same with the axes exchanged when the columns lead.
void TMotionBlurCommand::BlurSlanted(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                                     const VRect& area, VPoint displacement, bool rowsLead) const {
  const int32_t lead = rowsLead ? displacement.h : displacement.v;
  const int32_t follow = rowsLead ? displacement.v : displacement.h;
  const double slope = static_cast<double>(follow) / lead;
  const int32_t length = std::abs(lead);
  const VRect bounds = source->GetBounds();

  // Along the leading axis the box reaches half the line either side, within the source.
  VRect sheared = area;
  if (rowsLead) {
    sheared.left = std::max(area.left - length / 2, bounds.left);
    sheared.right = std::min(area.right + (length - length / 2), bounds.right);
  } else {
    sheared.top = std::max(area.top - length / 2, bounds.top);
    sheared.bottom = std::min(area.bottom + (length - length / 2), bounds.bottom);
  }
  // Across it, the shear moves lines by up to the slope times the extent, either way.
  const int32_t extent = rowsLead ? sheared.Width() : sheared.Height();
  // For dv = -5 and dh = 9 the slope is -5/9. An area 100 wide, if not clipped, has grown to 109,
  // so the travel is ceil(60.6) + 10 = 71 rows, added above and below.
  const int32_t travel = static_cast<int32_t>(std::ceil(std::abs(slope) * extent)) + kShearSlack;
  if (rowsLead) {
    sheared.top -= travel;
    sheared.bottom += travel;
  } else {
    sheared.left -= travel;
    sheared.right += travel;
  }
  // Both shears share the anchor and have opposite slopes, so the second undoes the first; with
  // another anchor the picture would come back shifted.
  const SkewGeometry in{static_cast<double>(rowsLead ? area.left : area.top), slope};
  const SkewGeometry back{in.anchor, -slope};
  const bool interpolate = Record().qualityFlag != 0;
  const auto skew = rowsLead ? SkewPlaneVertically : SkewPlaneHorizontally;

  const PixelPlaneRef temporary = MakeBlankPlane(sheared);
  PushProgressRange(kShearInShare);
  skew(source, temporary, sheared, in, interpolate);
  PopProgressRange();

  // The box over the lines that the shear back reads, in place.
  VRect boxed = sheared;
  // The extra length along the leading axis is only input for the box, so it is not blurred
  // itself; the extra lines across stay, since the shear back reads them.
  if (rowsLead) {
    boxed.left = area.left;
    boxed.right = area.right;
  } else {
    boxed.top = area.top;
    boxed.bottom = area.bottom;
  }
  PushProgressRange(kBoxShare);
  // The selection does not follow the shear, so this run gets an empty one and FilterPlane deals
  // with it afterwards.
  RunPlaneFilter({temporary, kEdgeReplicate}, temporary, boxed,
                 rowsLead ? kKindRowBox : kKindColumnBox, BoxMargin(lead, rowsLead),
                 StaticEmptyPlaneHandle());
  PopProgressRange();

  PushProgressRest();
  skew(temporary, destination, area, back, interpolate);
  PopProgressRange();
}

// --- TMotionBlurFilter

TMotionBlurFilter::TMotionBlurFilter() : TBuiltInFilter("Motion Blur", "Blur", kMotionBlurFlags) {
  SetKey("motionBlur");
}

// These defaults give a displacement of 10 columns and no rows, so a single row box of 11 samples.
void TMotionBlurFilter::PutDefaults(TActionDescriptor& descriptor) const {
  descriptor.PutInteger(kAngleKey, 0);
  descriptor.PutUnitDouble(kDistanceKey, kPixelsUnitKey, kDefaultDistance);
}

std::unique_ptr<TFilterCommand> TMotionBlurFilter::NewCommand(
    const FilterRecord& record, const TActionDescriptor& parameters) const {
  return std::make_unique<TMotionBlurCommand>(record, *this, parameters);
}

std::unique_ptr<TFilter> NewMotionBlurFilter() { return std::make_unique<TMotionBlurFilter>(); }

}  // namespace gvf
