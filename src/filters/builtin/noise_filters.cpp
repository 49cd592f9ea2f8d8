/*
 * Adds noise that is drawn into tables once and then read back for each plane. TNoiseFilterCommand
 * allocates and locks a table of noise values and tables of row offsets, which PrepareNoise fills
 * at first need and hands to the kernel. TAddNoiseCommand supplies the noise values and runs the
 * kernel from FilterPlane. Filled tables are kept, so later calls read the same noise until it is
 * forgotten or released.
 */
#include "filters/builtin/noise_filters.h"

#include <cmath>
#include <limits>
#include <new>

#include "filters/builtin/builtin_filter_factories.h"
#include "filters/builtin/filter_parameters.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/engine/runs/plane_filter_run.h"
#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/routines/routine_table.h"
#include "streams/descriptors/action_descriptor.h"

namespace gvf {
namespace {

constexpr int32_t kAddNoiseFlags = 0x10000;
constexpr int32_t kAddNoiseSpread = 4096;

// Percent of noise: Add Noise goes up to four times the full range.
// The older "amount" counts levels of 255, 1..999.
constexpr int32_t kLevelAmountMin = 1;
constexpr int32_t kLevelAmountMax = 999;
constexpr double kPercentPerLevel = 0.39215686274509803;  // 100 / 255
// Hundredths of a percent to levels of 255.
constexpr double kLevelsPerHundredth = 0.0255;
constexpr double kDefaultNoisePercent = 12.5;

const ActionKey kDistributionKey("distribution");
const ActionKey kNoiseKey("noise");
const ActionKey kMonochromaticKey("monochromatic");

// The largest power of two not above `limit`; 1 below 2.
int32_t PowerOfTwoBelow(int32_t limit) {
  // Comparing with half the limit keeps the doubling from overflowing. A limit of 100 stops at 64,
  // and 4096 gives 4096 itself.
  int32_t power = 1;
  while (power <= limit / 2) power *= 2;
  return power;
}

RCRef<TVMBuffer> MakeLockedTable(int64_t entries) {
  const int64_t bytes = entries * int64_t{sizeof(int16_t)};
  // The size is checked in 64 bits before it is narrowed. The buffer comes back locked, and
  // ReleaseNoiseBuffers must unlock it.
  if (entries < 0 || bytes > std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
  RCRef<TVMBuffer> buffer = MakeTVMBuffer(static_cast<uint32_t>(bytes));
  buffer->Lock();
  return buffer;
}

int16_t LowestChannel(ChannelBitSet channels) {
  for (int16_t channel = 0; channel < PlaneSet::kSlotCount; ++channel) {
    if (channels.Contains(channel)) return channel;
  }
  return -1;
}

}  // namespace

// --- TNoiseFilterCommand

TNoiseFilterCommand::TNoiseFilterCommand(const FilterRecord& record, const TFilter& filter,
                                         int32_t spreadLimit, bool perChannel)
    : TDumbBuiltInFilterCommand(record, filter), perChannel_(perChannel) {
  spread_ = PowerOfTwoBelow(spreadLimit);
  const VRect& area = Record().area;
  // An offset of at most spread_ - 1 still leaves a full row of entries: width 200 with spread
  // 4096 gives 4296, and 4095 + 200 = 4295.
  columnCount_ = static_cast<int32_t>(
      std::min<int64_t>(int64_t{area.Width()} + spread_, std::numeric_limits<int32_t>::max()));
  rowCount_ = area.Height();
  firstChannel_ = LowestChannel(GetChannels());
  if (firstChannel_ < 0) ThrowCancel();

  noiseTable_ = MakeLockedTable(columnCount_);
  for (int16_t channel = 0; channel < PlaneSet::kSlotCount; ++channel) {
    const bool needed = perChannel ? GetChannels().Contains(channel) : channel == firstChannel_;
    if (needed) rowOffsets_[static_cast<size_t>(channel)] = MakeLockedTable(rowCount_);
  }
  ParametersChanged();
}

TNoiseFilterCommand::~TNoiseFilterCommand() { TNoiseFilterCommand::ReleaseNoiseBuffers(); }

void TNoiseFilterCommand::ReleaseNoiseBuffers() {
  const auto release = [](RCRef<TVMBuffer>& buffer) {
    if (buffer) buffer->Unlock();
    buffer.Reset();
  };
  release(noiseTable_);
  for (RCRef<TVMBuffer>& offsets : rowOffsets_) release(offsets);
  noiseTableFilled_ = false;
  rowOffsetsFilled_.fill(false);
}

void TNoiseFilterCommand::FillRowOffsets(TVMBuffer& buffer, int32_t count) {
  kFilterKernels.spreadOffsetFill(reinterpret_cast<uint16_t*>(buffer.GetAddress()), count,
                                  static_cast<uint16_t>(spread_ - 1), kMinStep);
}

void TNoiseFilterCommand::PrepareNoise(int32_t kind, int16_t channel, int16_t level) {
  // Monochromatic noise uses the first channel's offsets for every channel, so that the channels
  // share one pattern.
  const int16_t owner = perChannel_ ? channel : firstChannel_;
  RCRef<TVMBuffer>& offsets = rowOffsets_.at(static_cast<size_t>(owner));
  RequireNonNull(offsets.get());
  RequireNonNull(noiseTable_.get());
  if (!noiseTableFilled_) {
    FillNoiseTable(*noiseTable_, columnCount_);
    noiseTableFilled_ = true;
    TickProgress();
  }
  if (!rowOffsetsFilled_[static_cast<size_t>(owner)]) {
    FillRowOffsets(*offsets, rowCount_);
    rowOffsetsFilled_[static_cast<size_t>(owner)] = true;
    TickProgress();
  }
  // The tables span the area at full resolution; a reduced level reads inside them.
  noiseArea_ = ScaleRectBetweenLevels(level, Record().area, 0);
  // The kernel receives bare addresses, so their targets must outlast the run that follows: the
  // tables stay locked, and noiseArea_ is a member rather than a local.
  kFilterKernels.setKernelParameters(
      static_cast<uint8_t>(kind), reinterpret_cast<intptr_t>(noiseTable_->GetAddress()),
      reinterpret_cast<intptr_t>(offsets->GetAddress()), reinterpret_cast<intptr_t>(&noiseArea_));
}

// --- TAddNoiseCommand

TAddNoiseCommand::TAddNoiseCommand(const FilterRecord& record, const TFilter& filter,
                                   const TActionDescriptor& parameters)
    : TNoiseFilterCommand(record, filter, kAddNoiseSpread, /*perChannel=*/true) {
  const NoiseDistribution distribution =
      parameters.GetEnumerated(kDistributionKey) == kUniformDistributionKey
          ? NoiseDistribution::kUniform
          : NoiseDistribution::kGaussian;
  const bool monochromatic = parameters.GetBoolean(kMonochromaticKey);
  // The older key wins when both are present. Its 51 levels become 20 percent, which GetAmplitude
  // later turns back into 51.
  const double percent =
      parameters.HasKey(kAmountKey)
          ? parameters.GetIntegerInRange(kAmountKey, kLevelAmountMin, kLevelAmountMax) *
                kPercentPerLevel
          : parameters.GetUnitDouble(kNoiseKey);
  SetNoise(percent, distribution, monochromatic);
}

void TAddNoiseCommand::SetNoise(double percent, NoiseDistribution distribution,
                                bool monochromatic) {
  // Kept as whole hundredths of a percent, so that equal settings compare exactly: 12.5 gives
  // 1250. NaN becomes 0.
  const int32_t amount =
      static_cast<int32_t>(LimitDouble(percent, 0.0, kMaxNoisePercent) * 100.0 + 0.5);
  // Per-channel noise is the opposite of monochromatic, so the two being unequal means that this
  // setting is unchanged.
  if (amount == amount_ && distribution == distribution_ && monochromatic != IsPerChannel()) {
    return;
  }
  // The stored noise values depend on the amount and the distribution, so the old table cannot
  // serve the new settings; the row offsets depend on neither.
  ForgetNoiseTable();
  ParametersChanged();
  amount_ = amount;
  distribution_ = distribution;
  // The constructor asked for row offsets for every target, so the command can switch either way
  // without new tables.
  SetPerChannel(!monochromatic);
}

int32_t TAddNoiseCommand::GetAmplitude() const {
  return static_cast<int32_t>(amount_ * kLevelsPerHundredth + 0.5);
}

void TAddNoiseCommand::FillNoiseTable(TVMBuffer& buffer, int32_t count) {
  // Zero noise needs no random numbers, but the table must still hold zeros, since PrepareNoise
  // hands it to the kernel all the same. Each entry takes two bytes.
  if (amount_ == 0) {
    kPixelRoutines.fillBytes(buffer.GetAddress(), size_t{static_cast<uint32_t>(count)} * 2, 0);
    return;
  }
  kFilterKernels.noiseFill16(reinterpret_cast<int16_t*>(buffer.GetAddress()), count, GetAmplitude(),
                             static_cast<int32_t>(distribution_));
}

void TAddNoiseCommand::FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination,
                                   const VRect& area, int16_t level, const PixelPlaneRef& selection,
                                   int16_t channel) {
  const EdgedPlaneRef edged{source, kEdgeReplicate};
  const bool chroma = channel == 1 || channel == 2;
  // In Lab, channels 1 and 2 are a and b: copying them puts monochromatic noise on the lightness
  // only, where the same pattern in a and b would shift the colours.
  if (!IsPerChannel() && chroma && Record().GetImageMode() == ImageMode::kLab) {
    CopyPlaneRect(edged, destination, area);
    return;
  }
  PrepareNoise(kKindAddNoise, channel, level);
  RunPlaneFilter(edged, destination, area, kKindAddNoise, CRect(), selection);
}

// --- TAddNoiseFilter

TAddNoiseFilter::TAddNoiseFilter() : TBuiltInFilter("Add Noise", "Noise", kAddNoiseFlags) {
  SetKey("addNoise");
}

void TAddNoiseFilter::PutDefaults(TActionDescriptor& descriptor) const {
  descriptor.PutEnumerated(kDistributionKey, kDistributionKey, kUniformDistributionKey);
  // Written under the newer key, which the constructor reads when the older one is absent; 12.5
  // percent gives an amplitude of 32 (31.875 rounded).
  descriptor.PutUnitDouble(kNoiseKey, kPercentUnitKey, kDefaultNoisePercent);
  descriptor.PutBoolean(kMonochromaticKey, false);
}

std::unique_ptr<TFilterCommand> TAddNoiseFilter::NewCommand(
    const FilterRecord& record, const TActionDescriptor& parameters) const {
  return std::make_unique<TAddNoiseCommand>(record, *this, parameters);
}

std::unique_ptr<TFilter> NewAddNoiseFilter() { return std::make_unique<TAddNoiseFilter>(); }

}  // namespace gvf
