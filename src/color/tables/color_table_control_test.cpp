#include "color/tables/color_table_control.h"

#include <gtest/gtest.h>

#include "foundation/errors/exceptions.h"
#include "tests/support/byte_streams.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

constexpr NativeQuad kA = NativeQuad::FromRGB(10, 20, 30);
constexpr NativeQuad kB = NativeQuad::FromRGB(40, 50, 60);
constexpr NativeQuad kC = NativeQuad::FromRGB(70, 80, 90);
constexpr NativeQuad kClearB = NativeQuad::FromRGB(40, 50, 60, 0);
constexpr NativeQuad kClearC = NativeQuad::FromRGB(70, 80, 90, 0);

std::vector<uint8_t> StreamOf(const ColorTableControl& control) {
  return WrittenBytes([&](SWriteStream& stream) { control.WriteToStream(stream); });
}

TEST(ColorTableControl, LocksFollowRemaps) {
  ColorTableControl control;
  control.Lock(kA);
  control.Lock(kA);
  EXPECT_EQ(control.GetLockedColors(), std::vector<NativeQuad>{kA});

  control.SetLockedColors({kA, kB, kA});
  control.Unlock(kA);
  EXPECT_EQ(control.GetLockedColors(), (std::vector<NativeQuad>{kB, kA}));

  ColorTableControl remap;
  remap.SetShiftEntry(kA, kA, kB);
  remap.Lock(kB);
  EXPECT_EQ(remap.GetLockedColors(), std::vector<NativeQuad>{kA});
  EXPECT_TRUE(remap.IsLocked(kB));
  EXPECT_TRUE(remap.IsRemapTarget(kB));
  EXPECT_EQ(remap.GetRemapSource(kB), kA);
  EXPECT_EQ(remap.GetRemapSource(kC), NativeQuad());
  remap.Unlock(kB);
  EXPECT_TRUE(remap.GetLockedColors().empty());
  EXPECT_FALSE(remap.IsLocked(kB));
}

TEST(ColorTableControl, AShiftEntryReplacesTheOneOfItsStartAtTheEnd) {
  ColorTableControl control;
  control.SetShiftEntry(kA, kA, kB);
  control.SetShiftEntry(kC, kC, kA);
  control.SetShiftEntry(kA, kA, kC);
  EXPECT_EQ(control.GetShiftEntries(), (std::vector<ShiftEntry>{{kC, kC, kA}, {kA, kA, kC}}));
  control.ReplaceRemapColor(kA, kB);
  control.RemoveRemapsTo(kC);
  EXPECT_EQ(control.GetShiftEntries(), (std::vector<ShiftEntry>{{kC, kC, kB}}));
}

TEST(ColorTableControl, LockingAndSettingManyEntriesAgreesWithDoingSoOneByOne) {
  // Few colours, so that starts repeat, entries map to colours that are locked or shifted later,
  // and the control already holds doubled locks and entries that share a start.
  const NativeQuad colors[] = {kA, kB, kC, kClearB, kClearC, NativeQuad::FromRGB(1, 2, 3)};
  Random random(7);
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<NativeQuad> locked;
    std::vector<ShiftEntry> held;
    std::vector<ShiftEntry> added;
    for (int i = random.Int(0, 4); i > 0; --i) locked.push_back(random.Pick(colors));
    for (int i = random.Int(0, 4); i > 0; --i) {
      held.push_back({random.Pick(colors), random.Pick(colors), random.Pick(colors)});
    }
    for (int i = random.Int(0, 12); i > 0; --i) {
      added.push_back({random.Pick(colors), random.Pick(colors), random.Pick(colors)});
    }
    ColorTableControl model;
    model.SetLockedColors(locked);
    model.SetShiftEntries(held);
    const ColorTableControl shared = model;
    ColorTableControl control = model;
    for (const ShiftEntry& entry : added) {
      model.Lock(entry.rangeStart);
      model.SetShiftEntry(entry.rangeStart, entry.rangeEnd, entry.remapColor);
    }
    control.LockAndSetShiftEntries(added);
    ASSERT_EQ(control.GetLockedColors(), model.GetLockedColors()) << "trial " << trial;
    ASSERT_EQ(control.GetShiftEntries(), model.GetShiftEntries()) << "trial " << trial;
    ASSERT_EQ(shared.GetLockedColors(), locked);
    ASSERT_EQ(shared.GetShiftEntries(), held);
  }
}

TEST(ColorTableControl, TransparentRemapsAreSetAsideAndRestored) {
  ColorTableControl control;
  control.SetShiftEntry(kB, kB, kClearB);
  control.Lock(kClearB);
  control.SetShiftEntry(kC, kC, kClearC);
  control.SetShiftEntry(kA, kA, kC);
  ASSERT_TRUE(control.HasTransparentRemap());

  control.SetAsideTransparentRemaps();
  control.RemoveTransparentRemaps();
  EXPECT_FALSE(control.HasTransparentRemap());
  EXPECT_TRUE(control.GetLockedColors().empty());
  EXPECT_EQ(control.GetShiftEntries(), (std::vector<ShiftEntry>{{kA, kA, kC}}));

  control.RestoreTransparentRemaps();
  // kC is already the target of an entry, so its transparent twin stays away.
  EXPECT_EQ(control.GetShiftEntries(), (std::vector<ShiftEntry>{{kA, kA, kC}, {kB, kB, kClearB}}));
  EXPECT_EQ(control.GetLockedColors(), std::vector<NativeQuad>{kB});
}

TEST(ColorTableControl, CopiesShareUntilOneChanges) {
  ColorTableControl original;
  original.Lock(kA);
  const ColorTableControl copy = original;
  original.Lock(kB);
  EXPECT_EQ(copy.GetLockedColors(), std::vector<NativeQuad>{kA});
  EXPECT_NE(copy, original);
  EXPECT_TRUE(copy < original);
  EXPECT_FALSE(original < copy);

  ColorTableControl asideOnly = copy;
  asideOnly.SetShiftEntry(kB, kB, kClearB);
  ColorTableControl plain = copy;
  plain.SetShiftEntry(kB, kB, kClearB);
  asideOnly.SetAsideTransparentRemaps();
  EXPECT_EQ(asideOnly, plain);
  EXPECT_EQ(asideOnly.ToDescriptor(), plain.ToDescriptor());
  EXPECT_EQ(StreamOf(asideOnly), StreamOf(plain));
}

TEST(ColorTableControl, PrunesToATable) {
  ColorTableControl control;
  control.SetShiftEntries({{kA, kA, kB}, {kA, kA, kB}, {kC, kC, kA}});
  control.SetLockedColors({kA, kC});
  const NativeQuad colors[] = {kB, kA};
  control.PruneToColorTable(ColorTable(colors));
  EXPECT_EQ(control.GetShiftEntries(), (std::vector<ShiftEntry>{{kA, kA, kB}}));
  // kB is locked as the target of kA.
  EXPECT_EQ(control.GetLockedColors(), (std::vector<NativeQuad>{kB, kA}));
  control.PruneToColorTable(ColorTable());
  EXPECT_TRUE(control.GetShiftEntries().empty());
  EXPECT_TRUE(control.GetLockedColors().empty());
}

TEST(ColorTableControl, StoredFormsRoundTripAndAppend) {
  ColorTableControl control;
  control.SetShiftEntry(kA, kB, kClearC);
  control.Lock(kC);
  const std::vector<uint8_t> bytes = StreamOf(control);
  const std::vector<uint8_t> expected = {0,   0,  0,  1,  255, 70, 80, 90, 0, 0,  0,  1,
                                         255, 10, 20, 30, 255, 40, 50, 60, 0, 70, 80, 90};
  EXPECT_EQ(bytes, expected);
  ByteSource source(bytes);
  EXPECT_EQ(ColorTableControl(source.Stream()), control);
  EXPECT_EQ(ColorTableControl(control.ToDescriptor()), control);

  ColorTableControl appended = control;
  appended.ReadDescriptor(control.ToDescriptor());
  EXPECT_EQ(appended.GetLockedColors(), (std::vector<NativeQuad>{kC, kC}));
  EXPECT_EQ(appended.GetShiftEntries().size(), 2U);
}

TEST(ColorTableControl, RefusesWhatCannotBeReadAndKeepsWhatItHad) {
  ColorTableControl control;
  control.Lock(kA);
  // A count beyond the bytes, and a cut entry.
  for (const std::vector<uint8_t>& bytes :
       {std::vector<uint8_t>{0x7F, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4},
        std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 1, 255, 1, 2, 3}}) {
    ByteSource source(bytes);
    EXPECT_ANY_THROW(control.ReadFromStream(source.Stream()));
    EXPECT_EQ(control.GetLockedColors(), std::vector<NativeQuad>{kA});
    EXPECT_TRUE(control.GetShiftEntries().empty());
  }
  TActionDescriptor missing(ActionKey("ColorTableControl"));
  missing.PutList("lockedColors", TActionList());
  EXPECT_THROW(control.ReadDescriptor(missing), Quellmark::AssertionFailedException);
}

TEST(ColorTableControl, SteersAReducedPalette) {
  ColorTableControl control;
  control.SetShiftEntry(kA, kA, kC);
  const NativeQuad colors[] = {kA, kB};
  const ColorTable source(colors);
  ColorTable destination;
  std::vector<uint8_t> indexBytes = {0, 1};
  std::span<uint8_t> indices(indexBytes);
  ApplyColorTableControl(control, 0, &source, &destination, &indices);
  // kA is shifted onto kC, which joins the palette once.
  EXPECT_EQ(std::vector<NativeQuad>(destination.GetColors().begin(), destination.GetColors().end()),
            (std::vector<NativeQuad>{kC, kB}));
  EXPECT_THROW(ApplyColorTableControl(control, 0, &source, nullptr, &indices),
               Quellmark::NullPointerException);
}

TEST(ColorTableControl, LockedColoursOutlastWebSnapping) {
  // Within 5 of web levels (20 percent), the first two snap to one web colour; the grey does not.
  constexpr NativeQuad kNearWeb = NativeQuad::FromRGB(50, 101, 152);
  constexpr NativeQuad kLocked = NativeQuad::FromRGB(52, 103, 154);
  constexpr NativeQuad kGrey = NativeQuad::FromRGB(120, 120, 120);
  const NativeQuad colors[] = {kNearWeb, kLocked, kGrey};
  const ColorTable source(colors);
  ColorTableControl control;
  control.Lock(kLocked);
  ColorTable destination;
  std::vector<uint8_t> indexBytes = {0, 1, 2};
  std::span<uint8_t> indices(indexBytes);
  ApplyColorTableControl(control, 20, &source, &destination, &indices);
  EXPECT_EQ(std::vector<NativeQuad>(destination.GetColors().begin(), destination.GetColors().end()),
            (std::vector<NativeQuad>{kLocked, kGrey}));
  EXPECT_EQ(indexBytes, (std::vector<uint8_t>{0, 0, 1}));

  ColorTable unlocked;
  ApplyColorTableControl(ColorTableControl(), 20, &source, &unlocked, &indices);
  EXPECT_EQ(unlocked.GetEntry(0), NativeQuad::FromRGB(51, 102, 153));
}

}  // namespace
}  // namespace gvf
