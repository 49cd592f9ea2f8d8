/*
 * Describes three filters built on a Gaussian blur and carries out their commands. Each
 * description supplies a key and default parameters and makes its command from a descriptor. The
 * command's constructor limits the parameters and reports a change. After that, GetMargin and
 * FilterPlane both derive the radius from the stored one for the level they are given, so the
 * margin fits the blur that is run.
 */
#include "filters/builtin/blur_filters.h"

#include <cmath>

#include "filters/builtin/builtin_filter_factories.h"
#include "pixels/engine/blur/post_pass_blur.h"

namespace gvf {
namespace {

constexpr int32_t kBlurModeFlags = 0x30015;
constexpr int32_t kHighPassModeFlags = 0x30000;
constexpr int32_t kUnsharpModeFlags = 0x30003;

// These reach a command only through a descriptor filled by PutDefaults. A blur or high-pass
// command whose descriptor has no radius falls back to kMinBlurRadius instead.
constexpr double kDefaultGaussianRadius = 1.0;
constexpr double kDefaultHighPassRadius = 10.0;
constexpr double kDefaultUnsharpRadius = 1.0;
constexpr double kDefaultUnsharpAmount = 50.0;

// 16.16 of a radius already within the engine's range, carried to the level.
Fixed FixedRadiusAt(float radius, int16_t level) {
  // The product is formed in double and cut, not rounded: 1.5 becomes 98304, and 0.1 becomes 6553
  // rather than 6554. The cast can't overflow only because callers have limited the radius.
  const auto fixed = static_cast<Fixed>(std::trunc(static_cast<double>(radius) * kFixedOne));
  return ScaleLengthToLevel(fixed, level);
}

}  // namespace

// --- Descriptions

TGaussianBlurFilter::TGaussianBlurFilter()
    : TBuiltInFilter("Gaussian Blur", "Blur", kBlurModeFlags) {
  SetKey("gaussianBlur");
}

void TGaussianBlurFilter::PutDefaults(TActionDescriptor& descriptor) const {
  descriptor.PutUnitDouble(kRadiusKey, kPixelsUnitKey, kDefaultGaussianRadius);
}

std::unique_ptr<TFilterCommand> TGaussianBlurFilter::NewCommand(
    const FilterRecord& record, const TActionDescriptor& parameters) const {
  return std::make_unique<TGaussianBlurCommand>(record, *this, parameters);
}

THighPassFilter::THighPassFilter() : TBuiltInFilter("High Pass", "Other", kHighPassModeFlags) {
  SetKey("highPass");
}

void THighPassFilter::PutDefaults(TActionDescriptor& descriptor) const {
  descriptor.PutUnitDouble(kRadiusKey, kPixelsUnitKey, kDefaultHighPassRadius);
}

std::unique_ptr<TFilterCommand> THighPassFilter::NewCommand(
    const FilterRecord& record, const TActionDescriptor& parameters) const {
  return std::make_unique<THighPassCommand>(record, *this, parameters);
}

TUnsharpMaskFilter::TUnsharpMaskFilter()
    : TBuiltInFilter("Unsharp Mask", "Sharpen", kUnsharpModeFlags) {
  SetKey("unsharpMask");
}

void TUnsharpMaskFilter::PutDefaults(TActionDescriptor& descriptor) const {
  descriptor.PutUnitDouble(kAmountKey, kPercentUnitKey, kDefaultUnsharpAmount);
  descriptor.PutUnitDouble(kRadiusKey, kPixelsUnitKey, kDefaultUnsharpRadius);
  descriptor.PutInteger(kThresholdKey, 0);
}

std::unique_ptr<TFilterCommand> TUnsharpMaskFilter::NewCommand(
    const FilterRecord& record, const TActionDescriptor& parameters) const {
  return std::make_unique<TUnsharpMaskCommand>(record, *this, parameters);
}

// --- Commands

// Without a radius the smallest one serves.
TFixedRadiusFilterCommand::TFixedRadiusFilterCommand(const FilterRecord& record,
                                                     const TFilter& filter,
                                                     const TActionDescriptor& parameters)
    : TSmartBuiltInFilterCommand(record, filter) {
  // The fallback carries a unit as well, so that the comparison below has one even when the key is
  // absent.
  const UnitValue read =
      ReadUnitValue(parameters, kRadiusKey, UnitValue{kMinBlurRadius, kPixelsUnitKey});
  // Narrowed before it is compared, because the stored radius is a float. A double such as 0.1
  // would differ from its own stored value and report a change each time.
  const auto radius = static_cast<float>(LimitDouble(read.value, kMinBlurRadius, kMaxBlurRadius));
  // Has to run before the members are overwritten, or old and new would be equal. A new unit
  // counts as a change even if the number stays the same.
  if (radius != radius_ || read.unit != unit_) ParametersChanged();
  radius_ = radius;
  unit_ = read.unit;
}

Fixed TFixedRadiusFilterCommand::RadiusAt(int16_t level) const {
  return FixedRadiusAt(radius_, level);
}

int32_t TFixedRadiusFilterCommand::MarginForRadius(Fixed radius) const {
  return GaussianMarginThroughTable(radius, false);
}

void TFixedRadiusFilterCommand::GetMargin(VRect& out, int16_t level) {
  // Uses the same scaled radius as FilterPlane. A margin taken from the unscaled radius wouldn't
  // match the blur at other levels.
  out = SquareMargin(MarginForRadius(RadiusAt(level)));
}

void TGaussianBlurCommand::FilterPlane(const PixelPlaneRef& source,
                                       const PixelPlaneRef& destination, const VRect& area,
                                       int16_t level, const PixelPlaneRef& selection,
                                       int16_t /*channel*/) {
  // Replicating the edge gives the blur values to read where its window runs past the source.
  GaussianBlurThroughTable({source, kEdgeReplicate}, destination, area, RadiusAt(level), false,
                           selection);
}

void THighPassCommand::FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                                   const VRect& area, int16_t level, const PixelPlaneRef& selection,
                                   int16_t /*channel*/) {
  HighPassThroughTable({source, kEdgeReplicate}, destination, area, RadiusAt(level), false,
                       selection);
}

// Radius and amount are limited to what the engine's 16-bit arithmetic can carry.
TUnsharpMaskCommand::TUnsharpMaskCommand(const FilterRecord& record, const TFilter& filter,
                                         const TActionDescriptor& parameters)
    : TSmartBuiltInFilterCommand(record, filter) {
  const UnitValue radius = ReadUnitValue(parameters, kRadiusKey);
  const UnitValue amount = ReadUnitValue(parameters, kAmountKey);
  const auto threshold =
      static_cast<int16_t>(parameters.GetIntegerInRange(kThresholdKey, 0, kMaxUnsharpThreshold));
  // The lower limit is 0 here, not kMinBlurRadius as for the other two filters, which is one
  // reason this command doesn't share their base class's constructor.
  const auto newRadius = static_cast<float>(LimitDouble(radius.value, 0, kMaxBlurRadius));
  // Fractions are dropped before the comparison, so going from 50.2 to 50.9 isn't a change in the
  // amount. It also means that the cast to an integer in FilterPlane loses nothing.
  const auto newAmount =
      static_cast<float>(std::trunc(LimitDouble(amount.value, 0, kMaxUnsharpAmount)));
  // All five values are compared while the members still hold the old ones, and one report covers
  // however many differ.
  if (newRadius != radius_ || radius.unit != radiusUnit_ || newAmount != amount_ ||
      amount.unit != amountUnit_ || threshold != threshold_) {
    ParametersChanged();
  }
  radius_ = newRadius;
  radiusUnit_ = radius.unit;
  amount_ = newAmount;
  amountUnit_ = amount.unit;
  threshold_ = threshold;
}

Fixed TUnsharpMaskCommand::RadiusAt(int16_t level) const { return FixedRadiusAt(radius_, level); }

void TUnsharpMaskCommand::GetMargin(VRect& out, int16_t level) {
  // Only the radius sets the margin, since amount and threshold don't widen the area that the blur
  // reads.
  out = SquareMargin(GaussianMarginThroughTable(RadiusAt(level), false));
}

void TUnsharpMaskCommand::FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                                      const VRect& area, int16_t level,
                                      const PixelPlaneRef& selection, int16_t /*channel*/) {
  // The amount fits 16 bits because the constructor has limited it. Unlike the radius, amount and
  // threshold are passed on as they are at each level.
  UnsharpMaskThroughTable({source, kEdgeReplicate}, destination, area, RadiusAt(level), false,
                          selection, static_cast<int16_t>(amount_), threshold_);
}

// --- Factories

std::unique_ptr<TFilter> NewGaussianBlurFilter() { return std::make_unique<TGaussianBlurFilter>(); }
std::unique_ptr<TFilter> NewHighPassFilter() { return std::make_unique<THighPassFilter>(); }
std::unique_ptr<TFilter> NewUnsharpMaskFilter() { return std::make_unique<TUnsharpMaskFilter>(); }

}  // namespace gvf
