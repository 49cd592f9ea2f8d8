/*
 * Stores three colour adjustments as percentages and turns them into lookup tables or mixing
 * coefficients before a tile is processed. In each layer ReadParameters and WriteParameters walk
 * the record in the same field order, BuildTables derives the working data from the values read,
 * and Apply hands that data to the destination tile's colour space. Apply derives nothing itself,
 * so new values take effect only after BuildTables has run again.
 */
#include "document/adjustments/color_adjustments.h"

#include <algorithm>

#include "color/adjustments/channel_mixer.h"
#include "color/spaces/rgb_color_space.h"
#include "document/adjustments/record_words.h"
#include "foundation/math/rounding.h"
#include "pixels/routines/tables/table_builders.h"
#include "pixels/storage/tile/image_tile.h"

namespace gvf {

using Teluvar::ImageTile;

namespace {

constexpr int16_t kSelectiveColorVersion = 1;
constexpr int16_t kChannelMixerVersion = 1;

// Where the weights of the tonal ranges lie among the colour-balance tables.
constexpr int kShadowsWeights = 6;
constexpr int kMidtonesWeights = 7;
constexpr int kHighlightsWeights = 8;

constexpr int kSelectiveColorUnusedBytes = 8;
// Index of black among the four inks of a range. It is also the last index, which the loop over
// the inks relies on.
constexpr int kBlackInk = 3;

// In these tables 255 is no ink, so more ink lowers the entries.

ByteTable RelativeInkTable(int32_t percent) {
  ByteTable table{};
  if (percent > 0) {
    // The amount of ink that grows to full ink.
    const int32_t factor = percent + 100;
    // Rounds 25500 / factor to the nearest. For 100 percent the factor is 200 and this is 25600 /
    // 200 = 128, so the ramp climbs from 0 at entry 127 to 255 at entry 255.
    const uint8_t saturating = SaturateCast<uint8_t>((factor / 2 + 255 * 100) / factor);
    RampTable8(table.data(), 255 - saturating, 255, 0, 255);
  } else {
    // For -50 percent this is 12800 / 100 = 128, so full ink is weakened to entry 127. Zero
    // percent gives 255 and hence the identity. Below -100 the quotient is negative and saturates
    // at 0, which leaves no ink.
    const uint8_t leftOfFullInk = SaturateCast<uint8_t>((255 * (percent + 100) + 50) / 100);
    RampTable8(table.data(), 0, 255, 255 - leftOfFullInk, 255);
  }
  return table;
}

ByteTable AbsoluteInkTable(int32_t percent) {
  // The signed 50 rounds to the nearest on both sides of zero, as integer division truncates: 20
  // percent gives 5150 / 100 = 51, and -20 gives -51.
  const int32_t addedInk = (255 * percent + 50 * SignOf(percent)) / 100;
  ByteTable table;
  // Saturating keeps the entries from wrapping round: with 51 added, 255 becomes 204 and 30
  // becomes 0.
  for (int32_t i = 0; i < 256; ++i) table[i] = SaturateCast<uint8_t>(i - addedInk);
  return table;
}

// The change of one ink that also brings about a change of black.
int32_t FoldInBlack(int32_t percent, int32_t blackPercent) {
  // Multiplies the two scales instead of adding the percentages: 10 with a black of 20 gives 110 *
  // 120 * 0.01 = 132, a change of 32. Percentages that come from 16-bit words keep the integer
  // product within 32 bits.
  return RoundToInt16((percent + 100) * (blackPercent + 100) * 0.01) - 100;
}

}  // namespace

void CColorBalanceAdjustmentLayer::ReadParameters(SReadStream& stream, int64_t) {
  for (auto& range : values_) ReadWords(stream, range);
  preserveLuminosity_ = stream.ReadBool();
}

void CColorBalanceAdjustmentLayer::WriteParameters(SWriteStream& stream) const {
  for (const auto& range : values_) WriteWords(stream, range);
  stream.WriteBool(preserveLuminosity_);
}

void CColorBalanceAdjustmentLayer::BuildTables() {
  // The weights replace three of these identity tables before the colour space is handed the
  // array, so that call has to stay last.
  tables_.fill(IdentityTable());
  BuildShadowsCurve(tables_[kShadowsWeights].data());
  BuildMidtonesCurve(tables_[kMidtonesWeights].data());
  BuildHighlightsCurve(tables_[kHighlightsWeights].data());
  GetColorSpace()->BuildColorBalanceTables(preserveLuminosity_, values_, tables_);
}

void CColorBalanceAdjustmentLayer::Apply(const ImageTile& source, ImageTile& destination) const {
  destination.GetColorSpace()->ApplyColorBalance(source, destination, tables_);
}

void CSelectiveColorAdjustmentLayer::ReadParameters(SReadStream& stream, int64_t) {
  ReadVersion(stream, kSelectiveColorVersion);
  method_ = stream.ReadInt16();
  // The content of these bytes is not kept, and writing puts zeros there. They count towards the
  // record size: 2 + 2 + 8 + 9 * 4 * 2 = 84.
  stream.Skip(kSelectiveColorUnusedBytes);
  for (Inks& inks : ranges_) ReadWords(stream, inks);
}

void CSelectiveColorAdjustmentLayer::WriteParameters(SWriteStream& stream) const {
  stream.WriteInt16(kSelectiveColorVersion);
  stream.WriteInt16(method_);
  stream.WriteZeros(kSelectiveColorUnusedBytes);
  for (const Inks& inks : ranges_) WriteWords(stream, inks);
}

void CSelectiveColorAdjustmentLayer::BuildTables() {
  // RGB has no black plane, so there the other three inks make the black.
  const bool foldsBlack = GetImage() && GetColorSpace() == Teluvar::RGBColorSpace::Instance();
  // The tables lie range by range with four inks in each, so the iterator moves through 36 of them
  // and tables_ must have room for that many.
  auto table = tables_.begin();
  for (const Inks& inks : ranges_) {
    const int32_t black = inks[kBlackInk];
    for (int ink = 0; ink <= kBlackInk; ++ink) {
      // Black's own table keeps its plain percentage. A black of zero would fold to the same
      // percentage, so that case is passed over.
      const bool folds = foldsBlack && black != 0 && ink != kBlackInk;
      const int32_t percent = folds ? FoldInBlack(inks[ink], black) : inks[ink];
      *table++ = method_ == 0 ? RelativeInkTable(percent) : AbsoluteInkTable(percent);
    }
  }
}

void CSelectiveColorAdjustmentLayer::Apply(const ImageTile& source, ImageTile& destination) const {
  destination.GetColorSpace()->ApplySelectiveColor(source, destination, tables_);
}

void CChannelMixerAdjustmentLayer::ReadParameters(SReadStream& stream, int64_t) {
  ReadVersion(stream, kChannelMixerVersion);
  // Any nonzero word counts as set and is written back as 1.
  monochrome_ = stream.ReadInt16() != 0;
  for (Teluvar::MixerRow& output : percentages_) ReadWords(stream, output);
}

void CChannelMixerAdjustmentLayer::WriteParameters(SWriteStream& stream) const {
  stream.WriteInt16(kChannelMixerVersion);
  stream.WriteInt16(monochrome_ ? 1 : 0);
  for (const Teluvar::MixerRow& output : percentages_) WriteWords(stream, output);
}

void CChannelMixerAdjustmentLayer::BuildTables() {
  if (monochrome_) {
    // The other rows are still read and written, so they survive in the record although they play
    // no part here.
    GetColorSpace()->BuildMonochromeMixer(percentages_.front(), coefficients_);
  } else {
    std::ranges::transform(percentages_, coefficients_.begin(), MixerRowOfPercentages);
  }
}

void CChannelMixerAdjustmentLayer::Apply(const ImageTile& source, ImageTile& destination) const {
  destination.GetColorSpace()->ApplyChannelMixer(source, destination, coefficients_);
}

}  // namespace gvf
