// The filters that convolve with a kernel of weighted taps: Fragment, whose four taps average the
// diagonal neighbours at distance 4, and Custom, whose 5 x 5 matrix the user gives with a scale and
// an offset.

#pragma once

#include <array>
#include <cstdint>

#include "filters/builtin/filter_command.h"
#include "filters/builtin/filter_description.h"
#include "pixels/neighborhood/filter_kinds.h"
#include "pixels/neighborhood/fixed3x3/window_filters.h"
#include "pixels/storage/plane/rc_object.h"

namespace gvf {

// A kernel of weighted taps, shared by counted handles, in the form the convolution kernel reads.
class TConvolutionKernel : public RCObject {
 public:
  // No taps yet: the kernel stands for the constant `offset`.
  TConvolutionKernel(int16_t scale, int16_t offset);

  // A weight of 0 adds nothing.
  void AddEntry(int16_t dy, int16_t dx, int16_t weight);

  uint16_t GetCount() const { return static_cast<uint16_t>(data_.taps.size()); }
  // The index of the last tap; -1 when there is none.
  int16_t GetLastIndex() const { return static_cast<int16_t>(GetCount() - 1); }
  int16_t GetScale() const { return data_.scale; }
  int16_t GetOffset() const { return data_.offset; }
  // log2 of |scale| when it is 2^k with k from 0 to 15, else -1.
  int16_t GetScaleShift() const { return scaleShift_; }
  const SparseConvolutionKernel::Tap& TapAt(uint16_t index) const { return data_.taps.at(index); }
  // What a kernel without taps makes of every pixel: its offset limited to 0..255.
  uint8_t GetConstant() const;
  // The smallest rectangle of the taps' (dy, dx) that also holds (0, 0).
  CRect GetMargin() const;
  // For the kernel table, which caches its tap offsets there.
  SparseConvolutionKernel& Data() { return data_; }

 private:
  SparseConvolutionKernel data_;
  int16_t scaleShift_;
};

// log2 of |value| when it is 2^k with k from 0 to 15, else -1.
int16_t PowerOfTwoShift(int16_t value);

// Convolves every plane with its kernel; without one it copies, and a kernel without taps fills
// the area with its constant.
class TConvolutionFilterCommand : public TDumbBuiltInFilterCommand {
 public:
  using TDumbBuiltInFilterCommand::TDumbBuiltInFilterCommand;

  void SetKernel(RCRef<TConvolutionKernel> kernel);
  const RCRef<TConvolutionKernel>& GetKernel() const { return kernel_; }

 protected:
  void FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                   int16_t level, const PixelPlaneRef& selection, int16_t channel) override;
  // The same at every level: the kernel is not scaled.
  void GetMargin(VRect& out, int16_t level) override;

 private:
  RCRef<TConvolutionKernel> kernel_;
  CRect margin_;
};

// The ranges of Custom's weights, scale and offset; the command brings what it reads into them.
inline constexpr int32_t kCustomWeightLimit = 999;
inline constexpr int32_t kCustomScaleMin = 1;
inline constexpr int32_t kCustomScaleMax = 9999;
inline constexpr int32_t kCustomOffsetLimit = 9999;

// The parameters of Custom: 25 weights row by row, the scale and the offset.
struct CustomKernelWords {
  static constexpr int32_t kSide = 5;
  static constexpr int32_t kCount = kSide * kSide;

  std::array<int16_t, kCount> weights{};
  int16_t scale = 1;
  int16_t offset = 0;

  bool operator==(const CustomKernelWords&) const = default;
};

// The matrix that Custom starts from: a sharpening cross.
CustomKernelWords DefaultCustomKernel();

class TCustomFilterCommand : public TConvolutionFilterCommand {
 public:
  // Reads "matrix" (when present), "scale" and "offset", limited to their ranges.
  TCustomFilterCommand(const FilterRecord& record, const TFilter& filter,
                       const TActionDescriptor& parameters);

  // Refuses values out of range with the support code for bad parameters.
  void SetCustom(const CustomKernelWords& words);
  const CustomKernelWords& GetWords() const { return words_; }

 private:
  CustomKernelWords words_;
};

class TFragmentFilter : public TBuiltInFilter {
 public:
  TFragmentFilter();
  void PutDefaults(TActionDescriptor& /*descriptor*/) const override {}

 protected:
  std::unique_ptr<TFilterCommand> NewCommand(const FilterRecord& record,
                                             const TActionDescriptor& parameters) const override;
};

class TCustomFilter : public TBuiltInFilter {
 public:
  TCustomFilter();
  void PutDefaults(TActionDescriptor& descriptor) const override;

 protected:
  std::unique_ptr<TFilterCommand> NewCommand(const FilterRecord& record,
                                             const TActionDescriptor& parameters) const override;
};

}  // namespace gvf
