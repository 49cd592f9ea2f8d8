/*
 * Checks lookup maps and the conversion of filter units. The map tests compare both tables after
 * threshold, range and inversion calls and follow the stamp through each change; the unit test
 * changes one basis between conversions to see which of its fields each unit uses.
 */
#include "pixels/neighborhood/lookup/lookup_map.h"

#include <gmock/gmock.h>

#include "pixels/neighborhood/lookup/filter_units.h"
#include "pixels/routines/sample_math.h"
#include "streams/descriptors/units.h"

namespace gvf {
namespace {

using testing::Each;

TEST(LookupMap, ThresholdsDefineEverySixteenBitEntry) {
  struct Case {
    int16_t t;
    int32_t firstWhite8;
    int32_t firstWhite16;
  };
  // The first white 16-bit entry is (t * 4096 + 127) / 255 rounded down: 16 for t = 1 and 2056 for
  // t = 128. The ends leave one range empty: t = 0 is all white, and t = 256 all black, so its
  // first white entry lies one past the table.
  for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 16}, Case{128, 128, 2056}, Case{255, 255, 4096},
                        Case{256, 256, 4097}}) {
    LookupMap map(true);
    map.SetRange(0, 255, 77);  // Whatever was there before.
    map.MakeThreshold(c.t);
    for (int32_t i = 0; i < 256; ++i) ASSERT_EQ(map.Table8()[i], i < c.firstWhite8 ? 0 : 255);
    const auto& deep = *map.Table16Bit();
    for (int32_t i = 0; i < 4097; ++i) {
      ASSERT_EQ(deep[i], i < c.firstWhite16 ? 0 : kFull16) << c.t << " at " << i;
    }
  }
}

TEST(LookupMap, ChangesTakeFreshStampsAndInvertRestores) {
  LookupMap map(true);
  map.SetRange(-20, 300, 255);  // Limited to the table.
  EXPECT_THAT(*map.Table16Bit(), Each(kFull16));
  map.SetRange(10, 20, 100);
  const auto table8 = map.Table8();
  const auto table16 = *map.Table16Bit();
  const uint32_t stamp = map.Stamp();
  map.marked = true;
  map.Invert();
  EXPECT_FALSE(map.marked);
  EXPECT_EQ(map.Table8()[15], 155);
  map.Invert();
  EXPECT_EQ(map.Table8(), table8);
  EXPECT_EQ(*map.Table16Bit(), table16);
  // Each Invert takes one new stamp, even though the pair restores the contents.
  EXPECT_EQ(map.Stamp(), stamp + 2);
  EXPECT_NE(LookupMap(false).Stamp(), map.Stamp());
  EXPECT_EQ(LookupMap(false).Table16Bit(), nullptr);
}

TEST(FilterUnits, ConvertPixelsPercentAndPoints) {
  FilterUnitBasis basis;
  // The area is 300 high and 400 wide, so one percent is 4 pixels across and 3 down.
  basis.area = VRect(0, 0, 300, 400);
  basis.resolution = 144 * kFixedOne;
  basis.verticalOrigin = 7;
  basis.horizontalOrigin = 9;
  const auto convert = [&](const char* unit, bool horizontal, bool atZero) {
    const FilterUnitScale s = ConvertFilterUnit(ActionKey(unit), basis, horizontal, atZero);
    return std::pair{s.scale, s.offset};
  };
  EXPECT_EQ(convert(kPixelsUnit, true, true), std::pair(1.0, 0.0));
  EXPECT_EQ(convert(kPercentUnit, true, false), std::pair(4.0, -9.0));
  EXPECT_EQ(convert(kPercentUnit, false, false), std::pair(3.0, -7.0));
  EXPECT_EQ(convert("pointsUnit", true, true), std::pair(2.0, 0.0));
  basis.resolution = 72 * kFixedOne;
  EXPECT_EQ(convert("pointsUnit", false, true).first, 1.0);
}

}  // namespace
}  // namespace gvf
