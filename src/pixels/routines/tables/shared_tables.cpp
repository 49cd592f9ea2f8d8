/*
 * Holds the lookup tables behind the inline accessors of the header. The division table, the hue
 * ramp and the dither matrix are compile-time constants that the start-up calls merely point to,
 * while the identity and expansion tables are computed into static arrays at that time. The
 * hypotenuse table builds itself on first use.
 */
#include "pixels/routines/tables/shared_tables.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/rounding.h"
#include "pixels/routines/tables/table_builders.h"

namespace gvf {
namespace {

constexpr ByteTable kHueRamp = [] {
  constexpr size_t kFirstFalling = 44;
  constexpr uint8_t kFalling[] = {244, 237, 231, 224, 218, 211, 205, 199, 193, 187, 182,
                                  176, 170, 165, 159, 153, 148, 142, 137, 132, 126, 121,
                                  115, 110, 104, 99,  93,  88,  82,  76,  71,  65,  59,
                                  53,  47,  40,  34,  28,  21,  14,  7};
  ByteTable ramp{};
  std::fill_n(ramp.begin(), kFirstFalling, 255);
  std::copy(std::begin(kFalling), std::end(kFalling), ramp.begin() + kFirstFalling);
  // Mirrors the lower half into the upper, entry i to entry 255 - i. The fall through entries
  // 44..84 returns as a rise through 171..211, and the entries 85..170 between them stay 0.
  std::copy_n(ramp.begin(), ramp.size() / 2, ramp.rbegin());
  return ramp;
}();

constexpr uint8_t kOrderedDitherMatrix[64] = {
    4,   130, 36,  161, 12,  138, 44,  169,  //
    193, 67,  224, 99,  201, 75,  232, 106,  //
    52,  177, 20,  146, 59,  185, 28,  154,  //
    240, 114, 208, 83,  248, 122, 216, 91,   //
    16,  142, 48,  173, 8,   134, 40,  165,  //
    205, 79,  236, 110, 197, 71,  228, 103,  //
    63,  189, 32,  157, 55,  181, 24,  150,  //
    252, 126, 220, 95,  244, 118, 212, 87,
};

}  // namespace

namespace internal {
const uint8_t* divisionTable = nullptr;
ByteTable identityTable;
WordTable expansionTable;
const uint8_t* hueRamp = nullptr;
const uint8_t* orderedDitherMatrix = nullptr;
}  // namespace internal

// Slopes run from 0 to 1 inclusive, hence 257 entries; the last is 16384 * sqrt(2), rounded to
// 23170.
const std::array<uint16_t, 257>& HypotenuseTable() {
  static const auto table = [] {
    std::array<uint16_t, 257> lengths;
    for (size_t i = 0; i < lengths.size(); ++i) {
      const double slope = i / 256.0;
      lengths[i] = RoundToInt32(16384 * std::sqrt(1 + slope * slope));
    }
    return lengths;
  }();
  return table;
}

void BuildDivisionTable() {
  // Made as the library is compiled, so that a start spends nothing on it. Row 0 stays zero.
  static constexpr auto kTable = [] {
    std::array<uint8_t, 256 * 256> table{};
    for (uint32_t dividend = 1; dividend < 256; ++dividend) {
      for (uint32_t divisor = 0; divisor < 256; ++divisor) {
        // The comparison also keeps a divisor of 0 away from the division, as the dividend is at
        // least 1 here. For 1 / 2 the entry is (255 + 1) / 2 = 128.
        table[dividend << 8 | divisor] =
            divisor <= dividend ? 255 : (255 * dividend + divisor / 2) / divisor;
      }
    }
    return table;
  }();
  internal::divisionTable = kTable.data();
}

void BuildIdentityTables() {
  RampTable8(internal::identityTable.data(), 0, 255, 0, 255);
  // Reads the identity table, so that has to be filled first.
  ExpandTable8To16(internal::identityTable.data(), internal::expansionTable.data());
}

void InstallBuiltInPixelTables() {
  internal::hueRamp = kHueRamp.data();
  internal::orderedDitherMatrix = kOrderedDitherMatrix;
}

}  // namespace gvf
