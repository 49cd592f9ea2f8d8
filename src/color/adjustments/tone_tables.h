// The tables of the adjustments that map each channel on its own, which all spaces build alike.

#pragma once

#include <array>
#include <cstdint>

#include "pixels/routines/tables/shared_tables.h"
#include "pixels/storage/tile/color_space.h"

namespace gvf {

// Curves and levels have an entry for the master, at index 0, and one for each of 60 channels.
inline constexpr int kToneEntryCount = 61;
using ToneTables = std::array<ByteTable, kToneEntryCount>;

// As a file has it. Building a table pins the levels to 0..255 and the gamma to at least 1.
struct LevelsRecord {
  int16_t inputBlack = 0;
  int16_t inputWhite = 255;
  int16_t outputBlack = 0;
  int16_t outputWhite = 255;
  int16_t gammaPercent = 100;

  bool operator==(const LevelsRecord&) const = default;
};

using LevelsRecords = std::array<LevelsRecord, kToneEntryCount>;

// Table c + 1 of the result is for colour plane c. In a space that has a composite channel it
// includes the master, which follows the channel's own; table 0 is never to be applied.
void BuildCurvesTables(const Teluvar::ColorSpace& space, const ToneTables& curves,
                       ToneTables& tables);
void BuildLevelsTables(const Teluvar::ColorSpace& space, const LevelsRecords& records,
                       ToneTables& tables);

// An input range without width is a step.
void BuildLevelsTable(const LevelsRecord& record, ByteTable& table);

// Brightness is in levels and contrast in percent; the contrast turns about the level `mean`.
void BuildBrightnessContrastTable(int16_t brightness, int16_t contrast, int16_t mean,
                                  ByteTable& table);

}  // namespace gvf
