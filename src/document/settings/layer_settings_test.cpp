/*
 * Checks the sharing, copying, comparing and descriptor forms of LayerSettings. Changes() supplies
 * a table of single-field changes that several tests run through, so a field added there is at
 * once tested for sharing, for its aspect and for the way through a stored difference. The
 * descriptor tests build their input with With() and read it through the fixture, or write a
 * difference, read it back on the same reference and compare. The last tests cover layer-specific
 * settings, including the handlers that build them.
 */
#include "document/settings/layer_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "color/spaces/cmyk_color_space.h"
#include "color/spaces/gray_color_space.h"
#include "color/spaces/lab_color_space.h"
#include "color/spaces/rgb_color_space.h"
#include "core/core_library.h"
#include "document/settings/layer_specific_settings.h"
#include "streams/descriptors/descriptor_io.h"
#include "streams/descriptors/standard_enumerations.h"
#include "streams/descriptors/units.h"
#include "style/effects/effects_descriptor.h"
#include "tests/support/byte_streams.h"
#include "tests/support/effect_settings.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

using S = LayerSettings;
using Teluvar::LayerSpecificSettings;

// The narrowest group that a change belongs to. The copying methods nest: the blending copy also
// takes the blend options, and the style copy takes both and the effects.
enum class Aspect { kPositions, kSwitches, kBlendOptions, kBlending, kEffects };

// One for each field that a difference holds; each moves it away from its default.
struct Change {
  Aspect aspect;
  // Must give the same result when applied twice, since the sharing test applies it again and
  // expects no change.
  std::function<void(S&)> apply;
};

std::vector<Change> Changes() {
  BlendRangeSet ranges;
  // The first value differs from record to record, so two records that change places are noticed.
  for (uint8_t record = 0; record < 10; ++record) ranges[record] = {record, 20, 200, 220};
  using enum Aspect;
  // The offset entry moves by what is still lacking to (7, -9), so a second call moves by nothing.
  // It uses OffsetBy because CopyPositionsFrom does: with SetOffset the effects' reference point
  // would stay behind and the copy would not equal its source. The ranges are captured by value,
  // as the functions outlive this call.
  return {
      {kPositions, [](S& s) { s.OffsetBy(GPoint(7, -9) - s.GetOffset()); }},
      {kPositions,
       [](S& s) {
         s.SetLayerMaskOffset({-3, 4});
       }},
      {kPositions,
       [](S& s) {
         s.SetVectorMaskOffset({5, 6});
       }},
      {kSwitches, [](S& s) { s.SetVisible(false); }},
      {kSwitches, [](S& s) { s.SetLayerMaskEnabled(false); }},
      {kSwitches, [](S& s) { s.SetLayerMaskLinked(false); }},
      {kSwitches, [](S& s) { s.SetVectorMaskEnabled(false); }},
      {kSwitches, [](S& s) { s.SetVectorMaskLinked(false); }},
      {kSwitches, [](S& s) { s.SetVectorMaskInverted(true); }},
      {kBlendOptions, [=](S& s) { s.SetBlendRanges(ranges); }},
      {kBlendOptions,
       [](S& s) {
         s.SetChannelRestrictions({1, 3});
       }},
      {kBlendOptions, [](S& s) { s.SetFillOpacity(1); }},
      {kBlendOptions, [](S& s) { s.SetKnockout(Knockout::kDeep); }},
      {kBlendOptions, [](S& s) { s.SetKnockoutBlocking(Knockout::kShallow); }},
      {kBlendOptions, [](S& s) { s.SetBlendClipped(false); }},
      {kBlendOptions, [](S& s) { s.SetBlendInterior(true); }},
      {kBlendOptions, [](S& s) { s.SetTransparencyShapesLayer(false); }},
      {kBlendOptions, [](S& s) { s.SetLayerMaskAsGlobalMask(true); }},
      {kBlendOptions, [](S& s) { s.SetVectorMaskAsGlobalMask(true); }},
      {kBlending, [](S& s) { s.SetOpacity(127); }},
      {kBlending, [](S& s) { s.SetBlendMode(BlendMode::kHardMix); }},
      {kEffects, [](S& s) { s.SetEffects(WithEffectOn(EffectIndex::kDropShadow)); }},
      {kEffects,
       [](S& s) {
         // Fractions that a double holds exactly, so a stored value can be compared for equality.
         s.SetFXRefPoint({1.5, -2.25});
       }},
  };
}

// Returns `descriptor` with one more entry. Calls nest to build several: With(a, 1, With(b, 2))
// has both a and b.
TActionDescriptor With(ActionKey key, const auto& value, TActionDescriptor descriptor = {}) {
  descriptor.PutValue(TActionValue(value), key);
  return descriptor;
}

class LayerSettingsTest : public ::testing::Test {
 protected:
  S Read(const TActionDescriptor& descriptor, const S& base = {},
         uint32_t kind = S::kCurrentForm) const {
    return S::ReadDifference(descriptor, base, rgb, kind);
  }

  // Declared first, so it is constructed before the colour spaces are asked for and destroyed
  // after the other members.
  const StCoreLibrary core;
  const Teluvar::ColorSpace* const rgb = Teluvar::RGBColorSpace::Instance();
  const Teluvar::ColorSpace* const cmyk = Teluvar::CMYKColorSpace::Instance();
};

TEST_F(LayerSettingsTest, CopiesShareUntilOneReallyChanges) {
  for (const Change& change : Changes()) {
    // A record of its own, not the shared default one, so that the comparison with S() below is
    // between two records and would show a change leaking into `original`.
    const S original(true);
    S changed = original;
    change.apply(changed);
    EXPECT_NE(changed, original);
    EXPECT_EQ(original, S());

    // Setting the values that are already there must not detach the copy.
    S unchanged = changed;
    change.apply(unchanged);
    EXPECT_TRUE(unchanged.SharesRecordWith(changed));
  }
}

TEST_F(LayerSettingsTest, HidingDefaultSettingsSwitchesBetweenSharedRecords) {
  S first;
  S second;
  first.SetVisible(false);
  second.SetVisible(false);
  EXPECT_FALSE(first.IsVisible());
  // Neither has a record of its own: both have moved to the one for hidden defaults.
  EXPECT_TRUE(first.SharesRecordWith(second));
  first.SetVisible(true);
  EXPECT_TRUE(first.SharesRecordWith(S()));
}

TEST_F(LayerSettingsTest, EachFieldIsCopiedAndComparedWithItsAspect) {
  for (const auto& [aspect, apply] : Changes()) {
    S changed;
    apply(changed);
    // The changed settings differ from the defaults in one aspect, so a copy into defaults equals
    // them just when the method carries that aspect.
    const auto isCopiedBy = [&](void (S::*copyFrom)(const S&)) {
      S copy;
      (copy.*copyFrom)(changed);
      return copy == changed;
    };
    const bool isOption = aspect == Aspect::kBlendOptions;
    const bool isBlending = isOption || aspect == Aspect::kBlending;
    const bool isStyle = isBlending || aspect == Aspect::kEffects;
    EXPECT_EQ(isCopiedBy(&S::CopyPositionsFrom), aspect == Aspect::kPositions);
    EXPECT_EQ(isCopiedBy(&S::CopyVisibilityAndMasksFrom), aspect == Aspect::kSwitches);
    EXPECT_EQ(isCopiedBy(&S::CopyBlendOptionsFrom), isOption);
    EXPECT_EQ(isCopiedBy(&S::CopyBlendingFrom), isBlending);
    EXPECT_EQ(isCopiedBy(&S::CopyStyleFrom), isStyle);
    // EqualVisibilityAndMasks is not among these because it leaves out the mask links, so it would
    // not answer false for each of the switches.
    EXPECT_EQ(changed.EqualPositions({}, true, true), aspect != Aspect::kPositions);
    EXPECT_EQ(changed.EqualBlendOptions({}), !isOption);
    EXPECT_EQ(changed.EqualBlending({}), !isBlending);
    EXPECT_EQ(changed.EqualStyle({}), !isStyle);
  }
}

TEST_F(LayerSettingsTest, TheEffectsReferencePointStaysWithItsLayer) {
  S moved;
  moved.OffsetBy({3, -2});
  // GPoint takes the horizontal value first and DoublePoint the vertical one, so a move by {3, -2}
  // shows here as (-2, 3).
  EXPECT_EQ(moved.GetFXRefPoint(), DoublePoint(-2, 3));
  EXPECT_EQ(moved.GetLayerMaskOffset(), GPoint());

  S styled;
  styled.SetFXRefPoint({10, 20});
  moved.CopyStyleFrom(styled);
  // The point was at (10, 20) from an offset of zero. This layer lies 3 to the right and 2 up, so
  // it becomes (10 - 2, 20 + 3).
  EXPECT_EQ(moved.GetFXRefPoint(), DoublePoint(8, 23));

  // The missing vertical value reads as 0, not as the -2 of the base. The layer thus moves by 2
  // both ways, and the reference point goes with it from (8, 23) to (10, 25).
  const S read = Read(With("_Ofst", With("_Hrzn", 5)), moved);
  EXPECT_EQ(read.GetOffset(), GPoint(5, 0));
  EXPECT_EQ(read.GetFXRefPoint(), DoublePoint(10, 25));
}

TEST_F(LayerSettingsTest, DisplayEqualityIgnoresWhatCannotBeSeen) {
  S a;
  S b;
  b.SetLayerMaskOffset({1, 1});
  b.SetVectorMaskInverted(true);
  // The offset and the inversion count only for a layer that has the mask in question.
  EXPECT_TRUE(a.EqualForDisplay(b, false, false));
  EXPECT_FALSE(a.EqualForDisplay(b, true, false));
  EXPECT_FALSE(a.EqualForDisplay(b, false, true));
  // Once the vector masks are off, their inversion no longer matters.
  for (S* settings : {&a, &b}) settings->SetVectorMaskEnabled(false);
  EXPECT_TRUE(a.EqualForDisplay(b, false, true));

  b.SetBlendMode(BlendMode::kScreen);
  EXPECT_FALSE(a.EqualForDisplay(b, false, false));
  for (S* settings : {&a, &b}) settings->SetOpacity(0);
  // The blend mode and the layer mask offset still differ, but nothing of either layer shows.
  EXPECT_TRUE(a.EqualForDisplay(b, true, true));

  // The opacities now differ as well, 0 against 9, and being hidden has to outweigh that.
  b.SetOpacity(9);
  for (S* settings : {&a, &b}) settings->SetVisible(false);
  EXPECT_TRUE(a.EqualForDisplay(b, true, true));
}

TEST_F(LayerSettingsTest, AStoredDifferenceRestoresRandomSettings) {
  Random random;
  const std::vector<Change> changes = Changes();
  const auto draw = [&] {
    S settings;
    for (const Change& change : changes) {
      if (random.OneIn(3)) change.apply(settings);
    }
    if (random.Bool()) settings.SetOpacity(random.Byte());
    // SetOffset leaves the reference point where it is, so the distance between the two varies
    // from draw to draw.
    if (random.Bool()) settings.SetOffset(random.PointIn({-99, -99, 99, 99}));
    return settings;
  };
  for (int round = 0; round < 400; ++round) {
    const S settings = draw();
    // Drawn on its own, so a field may have to go back to its default from the reference as well
    // as away from it.
    const S reference = draw();
    // CMYK names four channels, which the ranges in Changes() need: records 8 and 9 belong to
    // channel 3, and RGB has no name for it. Odd rounds write long keys, even ones short keys.
    const TActionValue difference(S::WriteDifference(settings, reference, cmyk, round % 2));
    ByteSource stored(
        WrittenBytes([&](SWriteStream& out) { WriteActionDescriptorValue(out, difference); }));
    const TActionDescriptor read = ReadActionDescriptorValue(stored.stream).GetDescriptor();
    ASSERT_EQ(S::ReadDifference(read, reference, cmyk, S::kCurrentForm), settings) << round;
  }
}

TEST_F(LayerSettingsTest, ADifferenceHoldsVisibilityAndOnlyWhatDiffers) {
  S reference;
  reference.SetLayerMaskOffset({10, 10});
  reference.SetVectorMaskOffset({10, 10});
  // Visibility is written only beside a real difference; equal settings give an empty descriptor.
  EXPECT_EQ(S::WriteDifference(reference, reference, rgb, true).GetCount(), 0u);

  S settings = reference;
  settings.SetLayerMaskOffset({11, 12});
  settings.SetVectorMaskOffset({11, 12});
  const auto offset = [](int x, int y) {
    return With("_Ofst", With("_Hrzn", x, With("_Vrtc", y)));
  };
  const TActionDescriptor shown = With("_enab", true);
  // The layer mask offset is stored as it is, (11, 12), but that of the vector mask relative to
  // the reference: (11 - 10, 12 - 10). Of the keys here, only the names of the two masks depend on
  // the long form.
  EXPECT_EQ(S::WriteDifference(settings, reference, rgb, true),
            With("imageMask", offset(11, 12), With("vectorMask", offset(1, 2), shown)));
  EXPECT_EQ(S::WriteDifference(settings, reference, rgb, false),
            With("_IMsk", offset(11, 12), With("_VMsk", offset(1, 2), shown)));
}

TEST_F(LayerSettingsTest, RangesOfChannelsThatTheSpaceCannotNameDifferFromNothing) {
  const Teluvar::ColorSpace* const gray = Teluvar::GrayColorSpace::Instance();
  const Teluvar::ColorSpace* const lab = Teluvar::LabColorSpace::Instance();
  struct Case {
    const Teluvar::ColorSpace* space;
    int unnamed;  // A record of a channel that the space's list form cannot name.
  };
  // Record r belongs to channel (r - 2) / 2, rounded down. So 8 and 9 are channel 3, which RGB and
  // Lab lack, and 5 is channel 1, which gray lacks. Records 0 and 1 are the composite, which has
  // no name in the gray and Lab lists.
  for (const auto& [space, unnamed] :
       {Case{rgb, 8}, Case{rgb, 9}, Case{gray, 0}, Case{gray, 5}, Case{lab, 1}, Case{lab, 8}}) {
    SCOPED_TRACE(testing::Message() << space->GetChannelCount() << " channels, record " << unnamed);
    S reference;
    // Not the default, so a reader that began from defaults instead of the reference would lose
    // it, and the second difference would not match.
    reference.SetOpacity(90);
    BlendRangeSet ranges;
    ranges[unnamed] = {0xFF, 0x0A, 0xFF, 0xFF};
    S settings = reference;
    settings.SetBlendRanges(ranges);
    EXPECT_EQ(S::WriteDifference(settings, reference, space, true).GetCount(), 0u);

    // Beside a range that is listed, what is read writes what was written.
    ranges[BlendRangeSet::SourceRecord(0)] = {1, 2, 3, 4};
    settings.SetBlendRanges(ranges);
    const TActionDescriptor written = S::WriteDifference(settings, reference, space, true);
    const S read = S::ReadDifference(written, reference, space, S::kCurrentForm);
    EXPECT_EQ(read.GetBlendRanges()[BlendRangeSet::SourceRecord(0)], ranges[2]);
    // The range that could not be written is not in the descriptor, so the record keeps the
    // default of the reference.
    EXPECT_TRUE(read.GetBlendRanges()[unnamed].IsDefault());
    EXPECT_EQ(S::WriteDifference(read, reference, space, true), written);
  }
}

// A file may hold a blend mode or a knockout that has no name. The difference cannot write them, so
// they differ from nothing: a state that differs only in them would read back as another.
TEST_F(LayerSettingsTest, ValuesOfNoNameDifferFromNothing) {
  // Casts to the type of its argument, so one lambda serves both enumerations.
  const auto unnamed = [](auto code) { return static_cast<decltype(code)>(172); };
  const std::function<void(S&)> changes[] = {
      [&](S& s) { s.SetBlendMode(unnamed(BlendMode::kNormal)); },
      [&](S& s) { s.SetKnockout(unnamed(Knockout::kNone)); },
      [&](S& s) { s.SetKnockoutBlocking(unnamed(Knockout::kNone)); },
  };
  for (const auto& change : changes) {
    S reference;
    reference.SetOpacity(90);
    S settings = reference;
    change(settings);
    // operator== still sees the value; only the written difference passes over it.
    ASSERT_NE(settings, reference);
    EXPECT_EQ(S::WriteDifference(settings, reference, rgb, true).GetCount(), 0u);
    // Beside what can be written, the rest still reads back as it was written.
    settings.SetOpacity(40);
    const TActionDescriptor written = S::WriteDifference(settings, reference, rgb, true);
    const S read = S::ReadDifference(written, reference, rgb, S::kCurrentForm);
    EXPECT_EQ(read.GetOpacity(), 40);
    EXPECT_EQ(S::WriteDifference(read, reference, rgb, true), written);
  }
}

TEST_F(LayerSettingsTest, BlendOptionsListTheChannelsThatBlendAndPinOpacities) {
  TActionList channels;
  // The list names the channels that do blend, so the restriction is the one left out: green,
  // index 1. Gray is no channel of RGB and has no effect.
  for (const char* name : {"_Rd__", "_Bl__", "_Gry_"}) channels.AppendEnumerated("_Chnl", name);
  TActionDescriptor options = With("channelRestrictions", channels);
  // The percentages lie just outside 0 to 100 and are pinned to 255 and 0.
  options.PutValue(TActionValue(101.0, kPercentUnit), "_Opct");
  options.PutValue(TActionValue(-1.0, kPercentUnit), "fillOpacity");

  const S settings = Read(With("blendOptions", options));
  EXPECT_EQ(settings.GetChannelRestrictions(), ChannelBitSet{1});
  EXPECT_EQ(settings.GetOpacity(), 255);
  EXPECT_EQ(settings.GetFillOpacity(), 0);
  // For any kind but the two known forms the blend options are passed over, which leaves the
  // defaults.
  EXPECT_EQ(Read(With("blendOptions", options), {}, FourCC("cmls")), S());
  // An integer is not taken for a boolean, even when it is 1.
  EXPECT_THROW(Read(With("_enab", 1)), Quellmark::AssertionFailedException);
}

TEST_F(LayerSettingsTest, TheLegacyFormHasKeysOfItsOwn) {
  S expected;
  BlendRangeSet ranges;
  ranges[2] = {1, 2, 3, 4};
  expected.SetBlendRanges(ranges);
  expected.SetEffects(WithEffectOn(EffectIndex::kDropShadow));
  expected.SetOpacity(128);
  expected.SetBlendMode(BlendMode::kScreen);
  expected.SetChannelRestrictions({2});
  expected.SetFillOpacity(44);
  expected.SetBlendClipped(false);
  expected.SetBlendInterior(true);
  expected.SetKnockout(Knockout::kDeep);

  TActionList restricted;
  // Unlike the current form, this one lists the restricted channels themselves, by index. Of
  // these, only 2 is kept; -1 and 64 are dropped.
  for (const int32_t index : {2, -1, 64}) restricted.AppendInteger(index);
  // The fill opacity is a plain integer here and keeps its low byte: 300 - 256 = 44. It is not
  // pinned.
  TActionDescriptor options = With("_Bclp", false, With("_BiFX", true, With("_IOpc", 300)));
  options = With("_RChn", restricted, With("_BRng", ranges.ToList({}), options));
  options.PutValue(MakeBlendModeEnum(BlendMode::kScreen), "_Md__");
  options.PutValue(MakeEnumeratedValue("_BkDp", "_Glob"), "_BkDp");
  TActionDescriptor descriptor =
      With("_LaBl", options, With("_LaFX", LayerEffectsToDescriptor(expected.GetEffects())));
  // Opacity stands beside the blending descriptor, not inside it. 50 percent of 255 is 127.5,
  // which rounds up to 128.
  descriptor.PutValue(TActionValue(50.0, kPercentUnit), "_Opct");

  EXPECT_EQ(Read(descriptor, {}, S::kLegacyForm), expected);
  // Read as the current form, none of these keys is taken up.
  EXPECT_EQ(Read(descriptor), S());
}

TEST_F(LayerSettingsTest, UnrecognisedLayerSpecificSettingsAreKeptButEqualNothing) {
  const TActionDescriptor content = With("depth", 3, TActionDescriptor("unknownKind"));
  for (const char* key : {"layerSpecific", "_LSpc", "_LSpec"}) {
    const S settings = Read(With(key, content));
    S copy;
    // Stores a clone in a separate record, so operator== cannot stop at a shared record and has to
    // compare the contents.
    copy.CopyLayerSpecific(settings);
    EXPECT_NE(copy, settings);
    EXPECT_FALSE(S().EqualLayerSpecific(settings));
    // As the two count as different, the whole content is written, even against the settings it
    // was copied from.
    EXPECT_EQ(S::WriteDifference(copy, settings, rgb, false).GetValue("_LSpc"),
              TActionValue(content));
    // A descriptor with no entries removes the settings that the base had; operator== would tell
    // an empty object from none.
    EXPECT_EQ(Read(With(key, TActionDescriptor("unknownKind")), settings), S());
  }
}

TEST_F(LayerSettingsTest, TheFirstHandlerThatAnswersBuildsLayerSpecificSettings) {
  struct Handler final : LayerSpecificSettings::Handler {
    explicit Handler(int answer) : answer(answer) {}
    std::unique_ptr<LayerSpecificSettings> Create(const TActionDescriptor&,
                                                  const LayerSpecificSettings*) const override {
      // A handler with answer 0 returns null, which passes the question on; the others leave their
      // number in the settings.
      return answer ? std::make_unique<DictLayerSpecificSettings>(With("by", answer)) : nullptr;
    }
    int answer;
  };
  // Reads an empty descriptor and writes the result against nothing, so the number of the handler
  // that built the settings appears under "by".
  const auto builder = [&] {
    const S settings = Read(With("_LSpc", TActionDescriptor()));
    return LayerSpecificSettings::WriteLayerSpecificDifference(settings.GetLayerSpecific(),
                                                               nullptr);
  };
  // Local objects, so they have to be unregistered before the test ends.
  const Handler handlers[] = {Handler(0), Handler(1), Handler(2)};
  for (const Handler& handler : handlers) LayerSpecificSettings::RegisterHandler(handler);
  EXPECT_EQ(builder(), With("by", 1));
  LayerSpecificSettings::UnregisterHandler(handlers[1]);
  EXPECT_EQ(builder(), With("by", 2));
  // The middle one is unregistered a second time here, which has to do no harm.
  for (const Handler& handler : handlers) LayerSpecificSettings::UnregisterHandler(handler);
  EXPECT_EQ(builder(), TActionDescriptor());
}

}  // namespace
}  // namespace gvf
