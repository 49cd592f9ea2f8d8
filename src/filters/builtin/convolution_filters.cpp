/*
 * Turns filter parameters into a sparse list of weighted taps and runs that list over image
 * planes. SetKernel stores a kernel together with the margin measured from its taps, so the taps
 * have to be added before that call. FilterPlane then copies, fills or convolves, depending on
 * whether there is a kernel and whether it has taps. Custom builds its kernel from checked
 * descriptor values, Fragment from constants alone.
 */
#include "filters/builtin/convolution_filters.h"

#include <algorithm>

#include "filters/builtin/builtin_filter_factories.h"
#include "foundation/errors/support_codes.h"
#include "pixels/engine/runs/plane_filter_run.h"
#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/storage/passes/plane_mixing.h"
#include "streams/descriptors/action_descriptor.h"

namespace gvf {
namespace {

constexpr int32_t kFragmentFlags = 0x30015;
constexpr int32_t kCustomFlags = 0x30000;
constexpr int32_t kMaxShift = 15;

// Fragment averages the four diagonal neighbours this far away.
constexpr int16_t kFragmentReach = 4;
// Equals the number of taps, each of weight 1, so the result is their mean: neighbours 10, 20, 30
// and 40 give 100 / 4 = 25.
constexpr int16_t kFragmentScale = 4;

// The limits of Custom's parameters.

const ActionKey kMatrixKey("matrix");
const ActionKey kScaleKey("scale");
const ActionKey kOffsetKey("offset");

// Both ends belong to the range.
bool InRange(int32_t value, int32_t lo, int32_t hi) { return lo <= value && value <= hi; }

// Starts from the default kernel, so a descriptor without a matrix keeps the sharpening cross
// while scale and offset are still read. The limits, at most 9999 either way, fit int16_t, so the
// casts lose nothing.
CustomKernelWords ReadCustomWords(const TActionDescriptor& parameters) {
  CustomKernelWords words = DefaultCustomKernel();
  if (parameters.HasKey(kMatrixKey)) {
    const TActionList matrix = parameters.GetList(kMatrixKey);
    // A shorter list leaves the rest of the matrix empty; a longer one is read only so far.
    const uint32_t count = std::min<uint32_t>(matrix.GetCount(), CustomKernelWords::kCount);
    // The default weights must go before a given list is read. Otherwise a list of three values
    // would leave the default 5 standing at index 12.
    words.weights.fill(0);
    for (uint32_t i = 0; i < count; ++i) {
      words.weights[i] = static_cast<int16_t>(
          matrix.GetIntegerAtInRange(i, -kCustomWeightLimit, kCustomWeightLimit));
    }
  }
  words.scale = static_cast<int16_t>(
      parameters.GetIntegerInRange(kScaleKey, kCustomScaleMin, kCustomScaleMax));
  words.offset = static_cast<int16_t>(
      parameters.GetIntegerInRange(kOffsetKey, -kCustomOffsetLimit, kCustomOffsetLimit));
  return words;
}

}  // namespace

// Compares the magnitude with each power in turn: -8 gives 3, while 0 and 6 match none and give
// -1.
int16_t PowerOfTwoShift(int16_t value) {
  // Widened before negation because -32768 has no positive counterpart in int16_t; as 32768 it
  // matches shift 15.
  const int32_t magnitude = value < 0 ? -int32_t{value} : int32_t{value};
  for (int16_t shift = 0; shift <= kMaxShift; ++shift) {
    if (magnitude == (int32_t{1} << shift)) return shift;
  }
  return -1;
}

// --- TConvolutionKernel

TConvolutionKernel::TConvolutionKernel(int16_t scale, int16_t offset)
    : scaleShift_(PowerOfTwoShift(scale)) {
  data_.scale = scale;
  data_.offset = offset;
}

void TConvolutionKernel::AddEntry(int16_t dy, int16_t dx, int16_t weight) {
  // Dropping zero weights keeps the margin tight and lets an all-zero matrix end up as a kernel
  // without taps, which FilterPlane fills as a constant.
  if (weight == 0) return;
  SparseConvolutionKernel::Tap tap;
  tap.dy = dy;
  tap.dx = dx;
  tap.weight = weight;
  // The scale is divided in here, once per tap, so it must not be 0. Weight 5 at scale 4 is stored
  // as 1.25.
  tap.floatWeight = static_cast<float>(weight) / static_cast<float>(data_.scale);
  data_.taps.push_back(tap);
}

// An offset of 300 gives 255 and one of -20 gives 0; a plain cast would wrap them.
uint8_t TConvolutionKernel::GetConstant() const {
  return static_cast<uint8_t>(std::clamp<int32_t>(data_.offset, 0, 255));
}

// Measures the taps, not the matrix they came from: the default Custom kernel reaches from -1 to 1
// both ways, although its matrix spans -2 to 2.
CRect TConvolutionKernel::GetMargin() const {
  CRect margin;
  for (const SparseConvolutionKernel::Tap& tap : data_.taps) {
    margin.top = std::min(margin.top, tap.dy);
    margin.left = std::min(margin.left, tap.dx);
    margin.bottom = std::max(margin.bottom, tap.dy);
    margin.right = std::max(margin.right, tap.dx);
  }
  return margin;
}

// --- TConvolutionFilterCommand

void TConvolutionFilterCommand::SetKernel(RCRef<TConvolutionKernel> kernel) {
  ParametersChanged();
  // Has to be read before the move below empties the handle. Taps added to the kernel later would
  // not widen this stored margin.
  margin_ = kernel ? kernel->GetMargin() : CRect();
  kernel_ = std::move(kernel);
}

void TConvolutionFilterCommand::FilterPlane(const PixelPlaneRef& source,
                                            const PixelPlaneRef& destination, const VRect& area,
                                            int16_t /*level*/, const PixelPlaneRef& selection,
                                            int16_t /*channel*/) {
  const EdgedPlaneRef edged{source, kEdgeReplicate};
  // No kernel means no change, whereas a kernel without taps still has an offset to paint with.
  // The two cases must stay apart.
  if (!kernel_) {
    CopyPlaneRect(edged, destination, area);
    return;
  }
  if (kernel_->GetCount() == 0) {
    FillPlaneThroughMask(source, destination, area, selection, kernel_->GetConstant());
    return;
  }
  // The table takes the address of the kernel's data as an integer, which owns nothing; kernel_
  // keeps that data alive during the run. The parameters must be in place before RunPlaneFilter
  // starts this kind of kernel.
  kFilterKernels.setKernelParameters(kKindSparseConvolution,
                                     reinterpret_cast<intptr_t>(&kernel_->Data()), 0, 0);
  RunPlaneFilter(edged, destination, area, kKindSparseConvolution, margin_, selection);
}

void TConvolutionFilterCommand::GetMargin(VRect& out, int16_t /*level*/) {
  out = VRect(margin_.top, margin_.left, margin_.bottom, margin_.right);
}

// --- TCustomFilterCommand

CustomKernelWords DefaultCustomKernel() {
  CustomKernelWords words;
  // The weights sum to 1, so at scale 1 and offset 0 an even area keeps its value: 5 * 100 - 4 *
  // 100 = 100.
  words.weights = {0, 0,  0,  0,  0,  //
                   0, 0,  -1, 0,  0,  //
                   0, -1, 5,  -1, 0,  //
                   0, 0,  -1, 0,  0,  //
                   0, 0,  0,  0,  0};
  return words;
}

TCustomFilterCommand::TCustomFilterCommand(const FilterRecord& record, const TFilter& filter,
                                           const TActionDescriptor& parameters)
    : TConvolutionFilterCommand(record, filter) {
  SetCustom(ReadCustomWords(parameters));
}

// Checks the words again because callers can pass their own, not just those limited by
// ReadCustomWords. A new kernel is built each time, so one already handed out through GetKernel is
// not altered.
void TCustomFilterCommand::SetCustom(const CustomKernelWords& words) {
  const bool valid = InRange(words.scale, kCustomScaleMin, kCustomScaleMax) &&
                     InRange(words.offset, -kCustomOffsetLimit, kCustomOffsetLimit) &&
                     std::all_of(words.weights.begin(), words.weights.end(), [](int16_t weight) {
                       return InRange(weight, -kCustomWeightLimit, kCustomWeightLimit);
                     });
  if (!valid) CheckSupportResult(kSupportInvalidSettings);
  words_ = words;
  RCRef<TConvolutionKernel> kernel = MakeRC<TConvolutionKernel>(words.scale, words.offset);
  constexpr int32_t kCentre = CustomKernelWords::kSide / 2;
  for (int32_t i = 0; i < CustomKernelWords::kCount; ++i) {
    // The row gives dy and the column dx, both counted from the centre: index 7 is row 1, column 2
    // and becomes (-1, 0), and index 12 becomes (0, 0).
    kernel->AddEntry(static_cast<int16_t>(i / CustomKernelWords::kSide - kCentre),
                     static_cast<int16_t>(i % CustomKernelWords::kSide - kCentre),
                     words.weights[static_cast<size_t>(i)]);
  }
  SetKernel(std::move(kernel));
}

// --- Descriptions

TFragmentFilter::TFragmentFilter() : TBuiltInFilter("Fragment", "Pixelate", kFragmentFlags) {
  SetKey("fragment");
}

std::unique_ptr<TFilterCommand> TFragmentFilter::NewCommand(
    const FilterRecord& record, const TActionDescriptor& /*parameters*/) const {
  auto command = std::make_unique<TConvolutionFilterCommand>(record, *this);
  RCRef<TConvolutionKernel> kernel = MakeRC<TConvolutionKernel>(kFragmentScale, 0);
  // The two loops give the corners (-4, -4), (-4, 4), (4, -4) and (4, 4). The pixel itself is not
  // a tap and adds nothing to its own result.
  for (const int16_t dy : {int16_t{-kFragmentReach}, kFragmentReach}) {
    for (const int16_t dx : {int16_t{-kFragmentReach}, kFragmentReach}) kernel->AddEntry(dy, dx, 1);
  }
  command->SetKernel(std::move(kernel));
  return command;
}

TCustomFilter::TCustomFilter() : TBuiltInFilter("Custom", "Other", kCustomFlags) {
  SetKey("custom");
}

// Writes the weights in the row order ReadCustomWords expects, so these defaults read back as the
// same words.
void TCustomFilter::PutDefaults(TActionDescriptor& descriptor) const {
  const CustomKernelWords words = DefaultCustomKernel();
  TActionList matrix;
  for (const int16_t weight : words.weights) matrix.AppendInteger(weight);
  descriptor.PutList(kMatrixKey, matrix);
  descriptor.PutInteger(kScaleKey, words.scale);
  descriptor.PutInteger(kOffsetKey, words.offset);
}

std::unique_ptr<TFilterCommand> TCustomFilter::NewCommand(
    const FilterRecord& record, const TActionDescriptor& parameters) const {
  return std::make_unique<TCustomFilterCommand>(record, *this, parameters);
}

std::unique_ptr<TFilter> NewFragmentFilter() { return std::make_unique<TFragmentFilter>(); }
std::unique_ptr<TFilter> NewCustomFilter() { return std::make_unique<TCustomFilter>(); }

}  // namespace gvf
