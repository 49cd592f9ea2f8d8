/*
 * Checks the blend loop table slot by slot, the suite and curves that startup publishes, the
 * routine sets built per mode, and the composite switches. Slot numbers are written out as
 * expected values, so moving a table member fails these tests even if the blending stays the same.
 */
#include "pixels/blend/blend_loop_table.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>

#include "foundation/bytes/four_cc.h"
#include "pixels/blend/blend_curves.h"
#include "pixels/blend/blend_routine_set.h"
#include "pixels/blend/composite_options.h"
#include "pixels/blend/startup.h"
#include "pixels/routines/environment/gestalt.h"

namespace gvf {
namespace {

using enum BlendMode;

template <class T>
const T* Ask(uint32_t creator, uint32_t selector) {
  // Starts at zero, so a query that stores nothing comes back as a null pointer. The result of the
  // call itself is not looked at.
  uintptr_t answer = 0;
  Gestalt(creator, selector, &answer);
  return reinterpret_cast<const T*>(answer);
}

uintptr_t Slot(size_t number) {
  // The cast compiles only while the table is trivially copyable and exactly as large as this
  // array of words. A number past the end throws from at().
  return std::bit_cast<std::array<uintptr_t, kSlotCount<BlendLoopTable>>>(kBlendLoops).at(number);
}

TEST(BlendLoopTable, HasNoEmptySlot) {
  for (size_t number = 0; number < kSlotCount<BlendLoopTable>; ++number)
    EXPECT_NE(Slot(number), 0) << number;
  EXPECT_EQ(kBlendLoops.blendLoopTableVersion(), 1024);
}

TEST(BlendLoopTable, IsPublishedWithItsCurves) {
  // Has to come before the queries. The object is a temporary that is gone after this statement,
  // so what it publishes must outlive it.
  SSetupBlendLoops().Initialize();
  const auto* suite = Ask<BottleneckSuite>(FourCC("8BXM"), FourCC("blnd"));
  ASSERT_NE(suite, nullptr);
  EXPECT_EQ(suite->version, 3);
  EXPECT_EQ(suite->count, kSlotCount<BlendLoopTable>);
  // Compares addresses, as do the curve checks below: a copy with equal contents would fail.
  EXPECT_EQ(suite->entries, &kBlendLoops);
  EXPECT_EQ(Ask<uint16_t>(FourCC("8BIM"), FourCC("dbsl")), kDodgeGainTable.data());
  EXPECT_EQ(Ask<uint8_t>(FourCC("8BIM"), FourCC("dmid")), kSoftLightLiftCurve.data());
  EXPECT_EQ(Ask<uint8_t>(FourCC("8BIM"), FourCC("bmid")), kMidtoneCurve.data());
}

TEST(BlendRoutineSet, GivesEachPlaneTheModesDriver) {
  constexpr uint16_t kNone = BlendRoutineSet::kNoNeutralValue;
  const struct {
    BlendMode mode;
    size_t slot;
    uint16_t neutral;
    bool usesTransparency;
  } kCases[] = {
      {kNormal, 77, kNone, false},       {kHue, 77, kNone, true},
      {kMaskedCopy, 77, kNone, true},    {kDissolve, 86, kNone, false},
      {kExclusion, 110, 0, true},        {kDodgeShadows, 89, 0, false},
      {kBurnHighlights, 90, 255, false}, {kPinLight, 137, 128, true},
      {kHardMix, 155, kNone, true},
  };
  for (const auto& [mode, slot, neutral, usesTransparency] : kCases) {
    // Three planes out of four, so the last entry shows that an unused plane keeps its null driver
    // and 0xFFFF.
    const BlendRoutineSet set = BuildBlendRoutineSet(mode, 3);
    const auto driver = reinterpret_cast<BlockLoop>(Slot(slot));
    EXPECT_EQ(set.drivers, (std::array<BlockLoop, 4>{driver, driver, driver, nullptr}));
    EXPECT_EQ(set.neutralValues, (std::array{neutral, neutral, neutral, kNone}));
    EXPECT_EQ(set.usesTransparency, usesTransparency);
    EXPECT_FALSE(set.blendedBySpace);
  }
  // None of these has a driver, and the count of 9, above the four planes, must not write past the
  // arrays.
  for (const BlendMode mode : {kUnknown, kPassThrough, BlendMode{12029}}) {
    EXPECT_EQ(BuildBlendRoutineSet(mode, 9).drivers, BlendRoutineSet().drivers);
  }
}

TEST(CompositeOptions, StartOnSwitchSeparatelyAndReset) {
  using State = std::array<int, 5>;
  const auto state = [] {
    return State{GetCompositeLayerMasks(), GetCompositeVectorMasks(), GetCompositeOpacity(),
                 GetCompositeOpacityWithFill(), GetCompositeOptionByte()};
  };
  // Same order as the values in `state`, because index i selects both the switch to turn off and
  // the value expected to become 0.
  void (*const setters[])(bool) = {SetCompositeLayerMasks, SetCompositeVectorMasks,
                                   SetCompositeOpacity, SetCompositeOpacityWithFill,
                                   [](bool on) { SetCompositeOptionByte(on); }};
  for (size_t i = 0; i < std::size(setters); ++i) {
    State expected = {1, 1, 1, 1, 1};
    // The first pass checks the starting values; each later pass checks that the reset restored
    // the switch turned off before it.
    EXPECT_EQ(state(), expected);
    setters[i](false);
    expected[i] = 0;
    EXPECT_EQ(state(), expected);
    ResetCompositeOptions();
  }
}

}  // namespace
}  // namespace gvf
