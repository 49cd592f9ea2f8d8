/*
 * Pins down, case by case, how ColorTableControl edits, stores and applies its locks and shift
 * entries. The cases build controls from a few opaque colours and their transparent twins and
 * compare whole vectors, so the order of locks and entries counts as much as their content.
 * LockAndSetShiftEntries is instead run on random input against OneByOne, a plain search-based
 * model of the same steps. Stored forms are checked as exact bytes and by reading them back, and
 * the last cases run ApplyColorTableControl over small palettes.
 */
#include "color/tables/color_table_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "tests/support/byte_streams.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

constexpr NativeQuad kA = NativeQuad::FromRGB(10, 20, 30);
constexpr NativeQuad kB = NativeQuad::FromRGB(40, 50, 60);
constexpr NativeQuad kC = NativeQuad::FromRGB(70, 80, 90);
// Alpha is part of a colour's identity: these share red, green and blue with kB and kC yet compare
// unequal to them, which lets an entry map a colour to its own transparent twin.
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

  // SetLockedColors takes the list as it is, doubles included, and Unlock drops just the first
  // match, so {kA, kB, kA} becomes {kB, kA} and kA is still locked.
  control.SetLockedColors({kA, kB, kA});
  control.Unlock(kA);
  EXPECT_EQ(control.GetLockedColors(), (std::vector<NativeQuad>{kB, kA}));

  ColorTableControl remap;
  remap.SetShiftEntry(kA, kA, kB);
  // With the entry kA to kB in place, the lock lands on kA rather than kB. IsLocked(kB) then holds
  // by way of that entry, and Unlock(kB) has to take kA off again.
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
  // Both calls match on the target alone. The entries kC to kA and kA to kC first become kC to kB
  // and kA to kC; then the second goes, while the first stays although it starts at kC.
  control.ReplaceRemapColor(kA, kB);
  control.RemoveRemapsTo(kC);
  EXPECT_EQ(control.GetShiftEntries(), (std::vector<ShiftEntry>{{kC, kC, kB}}));
}

// Lock and then SetShiftEntry of each entry, spelt out over plain vectors as they did it one
// entry at a time, each a search of everything so far.
struct OneByOne {
  std::vector<NativeQuad> locked;
  std::vector<ShiftEntry> entries;

  bool IsListed(NativeQuad color) const {
    return std::find(locked.begin(), locked.end(), color) != locked.end();
  }
  // A colour that is the target of an entry is not listed itself; the starts of the entries
  // mapping to it are, in entry order and without repeats. With kA to kB held, Lock(kB) adds kA
  // and leaves kB out.
  void Lock(NativeQuad color) {
    bool remapped = false;
    for (const ShiftEntry& entry : entries) {
      if (entry.remapColor != color) continue;
      remapped = true;
      if (!IsListed(entry.rangeStart)) locked.push_back(entry.rangeStart);
    }
    if (!remapped && !IsListed(color)) locked.push_back(color);
  }
  // Drops just the first entry of the same start, so where two are held the later one survives
  // beside the new one. The break is needed because erase invalidates the iterator that the loop
  // would go on to advance.
  void Set(const ShiftEntry& added) {
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
      if (entry->rangeStart != added.rangeStart) continue;
      entries.erase(entry);
      break;
    }
    entries.push_back(added);
  }
};

TEST(ColorTableControl, LockingAndSettingManyEntriesAgreesWithDoingSoOneByOne) {
  // Few colours, so that starts repeat, entries map to colours that are locked or shifted later,
  // chains of remaps form, and the control already holds doubled locks and entries that share a
  // start. The large palette's colours differ from one another in single bytes, high or low, so
  // that every byte of the numbering's sort counts.
  const std::vector<NativeQuad> few = {kA, kB, kC, kClearB, kClearC, NativeQuad::FromRGB(1, 2, 3)};
  std::vector<NativeQuad> bytewise;
  for (const uint32_t high : {0x00u, 0x01u, 0x80u, 0xFFu}) {
    for (const uint32_t low : {0x00u, 0x02u, 0x7Fu, 0xFEu}) {
      for (const uint32_t middle : {0x00u, 0x10u, 0xF0u}) {
        bytewise.push_back(NativeQuad::FromWord(high << 24 | middle << 16 | middle << 8 | low));
        bytewise.push_back(NativeQuad::FromWord(low << 24 | high << 16 | middle << 8 | middle));
      }
    }
  }
  struct Case {
    // A reference, so both colour lists must outlive the loop over the cases.
    const std::vector<NativeQuad>& colors;
    int trials;
    int most;  // entries added, at most; the locks and held entries are a third of that
  };
  for (const Case& c :
       {Case{few, 300, 12}, Case{bytewise, 40, 200}, Case{few, 3, 6000}, Case{bytewise, 3, 6000}}) {
    // The seed depends on the case alone, so a failing trial comes up again on the next run as
    // long as the draws below keep their order.
    Random random(static_cast<uint64_t>(c.most) * c.colors.size());
    for (int trial = 0; trial < c.trials; ++trial) {
      SCOPED_TRACE(testing::Message()
                   << c.colors.size() << " colours, " << c.most << " entries, trial " << trial);
      const auto entry = [&] {
        // Braces fix the order of the three picks from left to right; as plain function arguments
        // they could be evaluated in another order and give other entries.
        return ShiftEntry{random.Pick(c.colors), random.Pick(c.colors), random.Pick(c.colors)};
      };
      OneByOne model;
      for (int i = random.Int(0, c.most / 3); i > 0; --i)
        model.locked.push_back(random.Pick(c.colors));
      for (int i = random.Int(0, c.most / 3); i > 0; --i) model.entries.push_back(entry());
      std::vector<ShiftEntry> added;
      for (int i = random.Int(0, c.most); i > 0; --i) added.push_back(entry());

      ColorTableControl control;
      control.SetLockedColors(model.locked);
      control.SetShiftEntries(model.entries);
      // Taken before the bulk call, this copy shares the control's record, so the call has to
      // detach first; otherwise the added locks and entries would show up here too.
      const ColorTableControl shared = control;
      const OneByOne before = model;
      // Lock comes before Set for each entry in turn, because a lock depends on the entries held
      // at that moment. From an empty model, kB to kC followed by kA to kB locks kB before it
      // becomes a target, giving {kB, kA}; setting both entries first would give {kA}.
      for (const ShiftEntry& each : added) {
        model.Lock(each.rangeStart);
        model.Set(each);
      }
      control.LockAndSetShiftEntries(added);
      ASSERT_EQ(control.GetLockedColors(), model.locked);
      ASSERT_EQ(control.GetShiftEntries(), model.entries);
      ASSERT_EQ(shared.GetLockedColors(), before.locked);
      ASSERT_EQ(shared.GetShiftEntries(), before.entries);
    }
  }
}

TEST(ColorTableControl, TransparentRemapsAreSetAsideAndRestored) {
  ColorTableControl control;
  control.SetShiftEntry(kB, kB, kClearB);
  // Locks kB, the start of the entry to kClearB; the removal below has to take this lock away
  // along with the entry.
  control.Lock(kClearB);
  control.SetShiftEntry(kC, kC, kClearC);
  control.SetShiftEntry(kA, kA, kC);
  ASSERT_TRUE(control.HasTransparentRemap());

  // Setting aside must come first, since it gathers kClearB and kClearC from the very entries that
  // the removal then deletes.
  control.SetAsideTransparentRemaps();
  control.RemoveTransparentRemaps();
  EXPECT_FALSE(control.HasTransparentRemap());
  EXPECT_TRUE(control.GetLockedColors().empty());
  EXPECT_EQ(control.GetShiftEntries(), (std::vector<ShiftEntry>{{kA, kA, kC}}));

  // kClearB comes back as the entry kB to kClearB, behind the one that survived, and kB is locked
  // again.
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
  // The lists part at the second lock, {kA} against {kA, kB}, and the shorter one orders first.
  EXPECT_TRUE(copy < original);
  EXPECT_FALSE(original < copy);

  ColorTableControl asideOnly = copy;
  asideOnly.SetShiftEntry(kB, kB, kClearB);
  ColorTableControl plain = copy;
  plain.SetShiftEntry(kB, kB, kClearB);
  // From here on asideOnly holds a colour set aside that plain lacks, yet the two must compare
  // equal and store the same.
  asideOnly.SetAsideTransparentRemaps();
  EXPECT_EQ(asideOnly, plain);
  EXPECT_EQ(asideOnly.ToDescriptor(), plain.ToDescriptor());
  EXPECT_EQ(StreamOf(asideOnly), StreamOf(plain));
}

TEST(ColorTableControl, PrunesToATable) {
  ColorTableControl control;
  // SetShiftEntries keeps the repeated kA entry; pruning is what reduces it to one. The kC entry
  // goes because its start is not in the table, even though its target kA is.
  control.SetShiftEntries({{kA, kA, kB}, {kA, kA, kB}, {kC, kC, kA}});
  control.SetLockedColors({kA, kC});
  // With kB ahead of kA here, the pruned locks come out in table order, not in the order they were
  // set.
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
  // The entry's target is the transparent kClearC, so the opaque kC matches no target and is
  // locked itself.
  control.Lock(kC);
  const std::vector<uint8_t> bytes = StreamOf(control);
  // Each list is a four-byte count, high byte first, followed by its colours as alpha, red, green,
  // blue. One lock takes 4 + 4 bytes and one entry of start, end and target 4 + 12, which makes
  // 24.
  const std::vector<uint8_t> expected = {0,   0,  0,  1,  255, 70, 80, 90, 0, 0,  0,  1,
                                         255, 10, 20, 30, 255, 40, 50, 60, 0, 70, 80, 90};
  EXPECT_EQ(bytes, expected);
  ByteSource source(bytes);
  EXPECT_EQ(ColorTableControl(source.Stream()), control);
  EXPECT_EQ(ColorTableControl(control.ToDescriptor()), control);

  ColorTableControl appended = control;
  // Reading does not merge: the lock is doubled and two entries share a start, which Lock and
  // SetShiftEntry would have prevented.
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
    // The first input claims 0x7FFFFFFF locks but holds one whole colour, and the second has 4 of
    // an entry's 12 bytes. Appending while reading would leave that one colour behind as a lock,
    // which the checks after the throw would catch.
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
  // At 0 percent kB comes through unsnapped and keeps its place as entry 1.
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
  // 120 lies 18 from the web level 102 and 33 from 153, too far to snap at 20 percent.
  constexpr NativeQuad kGrey = NativeQuad::FromRGB(120, 120, 120);
  const NativeQuad colors[] = {kNearWeb, kLocked, kGrey};
  const ColorTable source(colors);
  ColorTableControl control;
  control.Lock(kLocked);
  ColorTable destination;
  std::vector<uint8_t> indexBytes = {0, 1, 2};
  std::span<uint8_t> indices(indexBytes);
  // Snapping merges the first two colours into (51, 102, 153), so the indices {0, 1, 2} become {0,
  // 0, 1}. Applying the locked colours again afterwards puts kLocked into the merged entry;
  // without that step the web colour would stay, as it does in the unlocked run below.
  ApplyColorTableControl(control, 20, &source, &destination, &indices);
  EXPECT_EQ(std::vector<NativeQuad>(destination.GetColors().begin(), destination.GetColors().end()),
            (std::vector<NativeQuad>{kLocked, kGrey}));
  EXPECT_EQ(indexBytes, (std::vector<uint8_t>{0, 0, 1}));

  ColorTable unlocked;
  // The indices come in as the first run left them, {0, 0, 1}, still within the three entries of
  // the source.
  ApplyColorTableControl(ColorTableControl(), 20, &source, &unlocked, &indices);
  EXPECT_EQ(unlocked.GetEntry(0), NativeQuad::FromRGB(51, 102, 153));
}

}  // namespace
}  // namespace gvf
