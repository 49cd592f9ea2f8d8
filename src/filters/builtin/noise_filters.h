// The filters that draw on the shared random seed, and Add Noise among them: a table of noise
// values, one random start in it for every row, and a kernel that adds the row it points at.
// The tables span the whole filter area, so the pattern does not depend on bands or tiles.

#pragma once

#include <array>
#include <cstdint>

#include "filters/builtin/filter_command.h"
#include "filters/builtin/filter_description.h"
#include "pixels/neighborhood/filter_kinds.h"
#include "pixels/storage/buffer/tvm_buffer.h"

namespace gvf {

class TNoiseFilterCommand : public TDumbBuiltInFilterCommand {
 public:
  // `spreadLimit` bounds the random start of a row in the table; with `perChannel` every
  // channel has starts of its own. Cancels silently when there is no channel to filter.
  TNoiseFilterCommand(const FilterRecord& record, const TFilter& filter, int32_t spreadLimit,
                      bool perChannel);
  ~TNoiseFilterCommand() override;

  virtual void ReleaseNoiseBuffers();

  int32_t GetSpread() const { return spread_; }
  int32_t GetColumnCount() const { return columnCount_; }
  int32_t GetRowCount() const { return rowCount_; }
  int16_t GetFirstChannel() const { return firstChannel_; }
  bool IsPerChannel() const { return perChannel_; }

 protected:
  virtual void FillNoiseTable(TVMBuffer& buffer, int32_t count) = 0;
  // A random start below the spread for each row, each some way from the one before.
  virtual void FillRowOffsets(TVMBuffer& buffer, int32_t count);

  // Fills what the channel's run needs, once each, and hands the tables to the kernel kind.
  void PrepareNoise(int32_t kind, int16_t channel, int16_t level);
  void ForgetNoiseTable() { noiseTableFilled_ = false; }
  void SetPerChannel(bool perChannel) { perChannel_ = perChannel; }

 private:
  static constexpr int32_t kMinStep = 32;

  RCRef<TVMBuffer> noiseTable_;
  bool noiseTableFilled_ = false;
  std::array<RCRef<TVMBuffer>, PlaneSet::kSlotCount> rowOffsets_;
  std::array<bool, PlaneSet::kSlotCount> rowOffsetsFilled_{};
  int16_t firstChannel_ = -1;
  bool perChannel_;
  int32_t spread_ = 1;
  int32_t columnCount_ = 0;
  int32_t rowCount_ = 0;
  VRect noiseArea_;  // Read by the kernel during a run.
};

enum class NoiseDistribution : int16_t { kUniform = 1, kGaussian = 2 };

// The largest percent of noise that the command takes, and the words of "distribution": any word
// but the first gives Gaussian noise.
inline constexpr double kMaxNoisePercent = 400.0;
inline const ActionKey kUniformDistributionKey("uniformDistribution");
inline const ActionKey kGaussianDistributionKey("gaussianDistribution");

class TAddNoiseCommand : public TNoiseFilterCommand {
 public:
  // Reads "distribution", "monochromatic" and the percent, from "amount" when present (the older
  // form, in levels of 255) or else from "noise", limited to 0..400.
  TAddNoiseCommand(const FilterRecord& record, const TFilter& filter,
                   const TActionDescriptor& parameters);

  // `percent` of 255 levels of noise; the same in every channel when `monochromatic`.
  void SetNoise(double percent, NoiseDistribution distribution, bool monochromatic);
  // Hundredths of a percent.
  int32_t GetAmount() const { return amount_; }
  // The largest change of a sample, in 8-bit levels.
  int32_t GetAmplitude() const;
  NoiseDistribution GetDistribution() const { return distribution_; }

 protected:
  void FillNoiseTable(TVMBuffer& buffer, int32_t count) override;
  void FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                   int16_t level, const PixelPlaneRef& selection, int16_t channel) override;
  void GetMargin(VRect& out, int16_t /*level*/) override { out = VRect(); }

 private:
  int32_t amount_ = 0;
  NoiseDistribution distribution_ = NoiseDistribution::kUniform;
};

class TAddNoiseFilter : public TBuiltInFilter {
 public:
  TAddNoiseFilter();
  void PutDefaults(TActionDescriptor& descriptor) const override;

 protected:
  std::unique_ptr<TFilterCommand> NewCommand(const FilterRecord& record,
                                             const TActionDescriptor& parameters) const override;
};

}  // namespace gvf
