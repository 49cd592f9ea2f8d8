#include "color/adjustments/tone_tables.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "foundation/math/saturate.h"
#include "pixels/routines/tables/table_builders.h"

namespace gvf {
namespace {

constexpr int kMaster = 0;

void FollowWithMaster(ToneTables& tables, int channelCount) {
  for (int channel = 1; channel <= channelCount; ++channel) {
    ComposeTable8(tables[channel].data(), tables[channel].data(), tables[kMaster].data());
  }
}

LevelsRecord Pinned(const LevelsRecord& record) {
  return {SaturateCast<uint8_t>(record.inputBlack), SaturateCast<uint8_t>(record.inputWhite),
          SaturateCast<uint8_t>(record.outputBlack), SaturateCast<uint8_t>(record.outputWhite),
          MaxInt16(record.gammaPercent, 1)};
}

bool TakesFullInput(const LevelsRecord& record) {
  return record.inputBlack == 0 && record.inputWhite == 255;
}

int32_t CombinedGamma(const LevelsRecord& channel, const LevelsRecord& master) {
  return channel.gammaPercent * master.gammaPercent / 100;
}

// When the channels only choose an input and the master only an output, the two steps are one
// levels record, which loses less than two tables in a row.
bool CanFuse(const LevelsRecord& master, std::span<const LevelsRecord> channels) {
  const auto leavesOutputToMaster = [&](const LevelsRecord& channel) {
    const int32_t gamma = CombinedGamma(channel, master);
    return channel.outputBlack == 0 && channel.outputWhite == 255 && gamma > 9 && gamma < 1000;
  };
  const auto changesInput = [](const LevelsRecord& channel) {
    return !TakesFullInput(channel) || channel.gammaPercent != 100;
  };
  return TakesFullInput(master) && std::ranges::all_of(channels, leavesOutputToMaster) &&
         std::ranges::any_of(channels, changesInput);
}

LevelsRecord Fused(const LevelsRecord& channel, const LevelsRecord& master) {
  return {channel.inputBlack, channel.inputWhite, master.outputBlack, master.outputWhite,
          static_cast<int16_t>(CombinedGamma(channel, master))};
}

// distance * numerator / denominator, with the magnitude rounded.
int32_t ScaleDistance(int32_t distance, int32_t numerator, int32_t denominator) {
  const int32_t magnitude = (std::abs(distance) * numerator + denominator / 2) / denominator;
  return distance < 0 ? -magnitude : magnitude;
}

}  // namespace

void BuildCurvesTables(const Teluvar::ColorSpace& space, const ToneTables& curves,
                       ToneTables& tables) {
  const int channelCount = space.GetChannelCount();
  for (int i = 0; i <= channelCount; ++i) tables[i] = curves[i];
  if (space.HasCompositeChannel()) FollowWithMaster(tables, channelCount);
}

void BuildLevelsTable(const LevelsRecord& record, ByteTable& table) {
  const auto [inputBlack, inputWhite, outputBlack, outputWhite, gammaPercent] = Pinned(record);
  FillTableRange8(table.data(), 0, inputBlack - 1, outputBlack);
  GammaRampTable8(table.data(), inputBlack, inputWhite, outputBlack, outputWhite,
                  gammaPercent * 0.01);
  FillTableRange8(table.data(), inputWhite + 1, 255, outputWhite);
}

void BuildLevelsTables(const Teluvar::ColorSpace& space, const LevelsRecords& records,
                       ToneTables& tables) {
  LevelsRecords pinned;
  std::ranges::transform(records, pinned.begin(), Pinned);
  for (int i = 0; i < kToneEntryCount; ++i) BuildLevelsTable(pinned[i], tables[i]);

  const LevelsRecord& master = pinned[kMaster];
  if (!space.HasCompositeChannel() || master == LevelsRecord()) return;
  const int channelCount = space.GetChannelCount();
  if (CanFuse(master, std::span(pinned).subspan(1, channelCount))) {
    for (int i = 1; i <= channelCount; ++i) BuildLevelsTable(Fused(pinned[i], master), tables[i]);
  } else {
    FollowWithMaster(tables, channelCount);
  }
}

void BuildBrightnessContrastTable(int16_t brightness, int16_t contrast, int16_t mean,
                                  ByteTable& table) {
  const int32_t strength = PinToRange(-100, contrast, 100) * 255 / 100;
  const auto adjusted = [&](int32_t level) {
    if (strength < 0) return brightness + mean + ScaleDistance(level - mean, 255 + strength, 255);
    const int32_t distance = level + brightness - mean;
    if (strength == 255) return distance < 0 ? 0 : 255;
    return mean + ScaleDistance(distance, 255, 255 - strength);
  };
  for (int level = 0; level < 256; ++level) table[level] = SaturateCast<uint8_t>(adjusted(level));
}

}  // namespace gvf
