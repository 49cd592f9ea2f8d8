/*
 * Describes the Emboss filter and turns its angle, height and amount into a convolution kernel.
 * The command reads the three values once and passes them to SetEmboss, which samples two opposite
 * tents on the pixel grid and hands the kernel to the convolution base class, where the filtering
 * itself is done.
 */
#include "filters/builtin/emboss_filter.h"

#include <cmath>

#include "filters/builtin/builtin_filter_factories.h"
#include "filters/builtin/filter_parameters.h"

namespace gvf {
namespace {

// The upper half, 0x29, gives pre-fill 3 and post code 3: grey is laid under the colours before
// the filter and taken out afterwards. The lower half is 0, so bit 0 is clear for the modes that
// filter the transparency.
constexpr int32_t kEmbossModeFlags = 0x290000;
constexpr int32_t kDefaultAngle = 135;
constexpr int32_t kDefaultHeight = 3;
constexpr int32_t kDefaultAmount = 100;
constexpr double kRadiansPerDegree = 0.017453293005625408;
// The weighted sum is divided by this and lifted onto grey.
constexpr int16_t kReliefScale = 100;
constexpr int16_t kReliefGrey = 128;

const ActionKey kHeightKey("height");

// A cone of height 1 and radius 1 about (cy, cx); 0 outside.
double Tent(double y, double x, double cy, double cx) {
  const double dy = y - cy;
  const double dx = x - cx;
  const double value = 1 - std::sqrt(dy * dy + dx * dx);
  return value > 0 ? value : 0;
}

}  // namespace

TEmbossFilter::TEmbossFilter() : TBuiltInFilter("Emboss", "Stylize", kEmbossModeFlags) {
  SetKey("emboss");
  // The base constructor has switched this on. Off, a Lab image whose channel 0 is targeted has
  // channels 1 and 2 left out.
  SetLabColorFlag(false);
}

void TEmbossFilter::PutDefaults(TActionDescriptor& descriptor) const {
  descriptor.PutInteger(kAngleKey, kDefaultAngle);
  descriptor.PutInteger(kHeightKey, kDefaultHeight);
  descriptor.PutInteger(kAmountKey, kDefaultAmount);
}

std::unique_ptr<TFilterCommand> TEmbossFilter::NewCommand(
    const FilterRecord& record, const TActionDescriptor& parameters) const {
  return std::make_unique<TEmbossFilterCommand>(record, *this, parameters);
}

TEmbossFilterCommand::TEmbossFilterCommand(const FilterRecord& record, const TFilter& filter,
                                           const TActionDescriptor& parameters)
    : TConvolutionFilterCommand(record, filter) {
  const auto angle = static_cast<int16_t>(
      parameters.GetIntegerInRange(kAngleKey, -kEmbossAngleLimit, kEmbossAngleLimit));
  const auto height =
      static_cast<int16_t>(parameters.GetIntegerInRange(kHeightKey, 1, kMaxEmbossHeight));
  const auto amount =
      static_cast<int16_t>(parameters.GetIntegerInRange(kAmountKey, 1, kMaxEmbossAmount));
  SetEmboss(angle, height, amount);
}

// The light tent sits at (-sy, cx) and the dark one at (sy, -cx), rows growing downwards.
void TEmbossFilterCommand::SetEmboss(int16_t angle, int16_t height, int16_t amount) {
  if (angle == angle_ && height == height_ && amount == amount_) return;
  const double radians = angle * kRadiansPerDegree;
  const double sy = std::sin(radians) * height * 0.5;
  const double cx = std::cos(radians) * height * 0.5;
  // A tent's centre lies height / 2 from the origin and the tent reaches 1 further. Height 3 needs
  // 2.5, and reach is 3.
  const int32_t reach = (height >> 1) + 2;
  RCRef<TConvolutionKernel> kernel = MakeRC<TConvolutionKernel>(kReliefScale, kReliefGrey);
  for (int32_t y = -reach; y <= reach; ++y) {
    for (int32_t x = -reach; x <= reach; ++x) {
      const double light = Tent(y, x, -sy, cx);
      const double dark = Tent(y, x, sy, -cx);
      const double relief = dark > 0 ? light - dark : light;
      // Truncation towards zero treats both signs alike, so opposite entries cancel and a flat
      // area comes out as kReliefGrey. With the defaults, (-1, -1) gets 91 and (1, 1) gets -91.
      const auto weight = static_cast<int16_t>(std::trunc(amount * relief));
      if (weight != 0) kernel->AddEntry(static_cast<int16_t>(y), static_cast<int16_t>(x), weight);
    }
  }
  SetKernel(std::move(kernel));
  angle_ = angle;
  height_ = height;
  amount_ = amount;
}

std::unique_ptr<TFilter> NewEmbossFilter() { return std::make_unique<TEmbossFilter>(); }

}  // namespace gvf
