/*
 * Checks that comps store, apply and capture layer settings by aspect, and that these settings
 * survive being written and read. The tests edit live layers through the fixture's image, call the
 * animation, and then compare resolved settings or the messages sent since TakeMessages was last
 * called. The reading tests feed descriptors or written bytes through ReadComps. Order matters
 * throughout, since a comp holds the layers as they were when it was made or last captured.
 */
#include <gtest/gtest.h>

#include "tests/support/animations.h"
#include "tests/support/byte_streams.h"
#include "tests/support/comp_builder.h"
#include "tests/support/effect_settings.h"

namespace gvf {
namespace {

class CompStatesTest : public AnimationTest {
 protected:
  // Returns the layer ID found in the item, or kNoLayerID if the item has no list of settings. The
  // point is an output and is cleared when the item carries none.
  static LayerID ReadComps(CImage& into, const fixture::Bytes& item,
                           std::optional<DoublePoint>& point) {
    return GetAnimation(into).ReadLayerSettingsList(
        ByteSource(item).Stream(), *into.GetColorSpace(), point, LayerSettings::kCurrentForm);
  }

  CLayer& layer = AddPixelLayer(image, {0, 0, 4, 4});
};

TEST_F(CompStatesTest, OnlyVisibilityHidesWhatACompDoesNotKnowAndShowsItsDividers) {
  // Made before the group exists, so this comp knows `layer` but neither the group nor its member.
  const int32_t compID = animation.NewCompState();
  CLayer* member = nullptr;
  CLayer& group = AddGroup(image, [&] { member = &AddPixelLayer(image, {0, 0, 1, 1}); });
  group.SetVisible(false);
  // Unify flags are for frames alone.
  layer.SetUnifyFlags(15);
  layer.MoveBy({2, 2});

  animation.ApplyCompState(compID + 1, kWholeSettings);
  EXPECT_EQ(TakeMessages(), "");
  EXPECT_FALSE(animation.HasCompState(compID + 1));
  EXPECT_EQ(layer.GetOffset(), GPoint(2, 2));

  // Position alone brings `layer` back from (2, 2) to the origin. The unknown member stays visible
  // and the group stays hidden, because visibility was not asked for.
  animation.ApplyCompState(compID, kAspectPosition);
  EXPECT_EQ(TakeMessages(), "3");
  EXPECT_EQ(layer.GetOffset(), GPoint());
  EXPECT_TRUE(member->IsVisible() && !group.IsVisible());

  animation.ApplyCompState(compID, kAspectVisibility);
  EXPECT_TRUE(layer.IsVisible() && !member->IsVisible() && group.IsVisible());
}

TEST_F(CompStatesTest, CapturesTheAspectsAskedFor) {
  // Capturing into the unknown comp 5 creates nothing, whereas capturing into 0 creates it.
  animation.CaptureComp(5, kSet, 0, kWholeSettings);
  animation.CaptureComp(0, kSet, 0, kWholeSettings);
  EXPECT_FALSE(animation.HasCompState(5));
  // Copied before the edits below, so it shows later that capturing into comp 0 leaves its
  // duplicate alone.
  const int32_t copy = animation.DuplicateCompState(0);

  layer.SetOpacity(1);
  layer.MoveBy({1, 1});
  animation.CaptureLayerIntoComp(layer.GetID(), 0, kSet, 0, kAspectStyle, true);
  EXPECT_EQ(TakeMessages(), "7");
  // Opacity 1 went into comp 0 with the style, but the move by (1, 1) did not, so the position now
  // differs.
  EXPECT_TRUE(animation.IsCompStateCurrent(kAspectStyle | kAspectVisibility, 0, 0, kSet));
  EXPECT_FALSE(animation.IsCompStateCurrent(kAspectPosition, 0, 0, kSet));
  EXPECT_FALSE(animation.IsCompStateCurrent(kAspectStyle, copy, 0, kSet));
  layer.SetLayerMaskLinked(false);
  EXPECT_FALSE(animation.IsCompStateCurrent(kAspectVisibility, 0, 0, kSet));
}

TEST_F(CompStatesTest, EachStoredStateInheritsFromTheOneBefore) {
  using fixture::Descriptor;
  // The first state moves the layer for comp 1, the second hides it for no comp, and the third
  // sets opacity for comps 2 and 3. The last two comps must therefore show all three changes.
  const Descriptor item = fixture::CompStates(
      layer.GetID(),
      {fixture::StateIn({1}).Object("_Ofst", fixture::Offset(4, 5)),
       Descriptor().Boolean("_enab", false),  // In no comp, but in the chain.
       fixture::StateIn({2, 3}).Object("blendOptions", Descriptor().Percent("_Opct", 20))});
  // Starts with a value, so that the empty point checked below proves that reading cleared it.
  std::optional<DoublePoint> point = DoublePoint();
  EXPECT_EQ(ReadComps(image, item.Build(), point), layer.GetID());
  EXPECT_FALSE(point);

  LayerSettings expected = layer.GetSettings();
  expected.OffsetBy({4, 5});
  EXPECT_EQ(animation.GetCompLayerSettings(1, layer.GetID()), expected);
  expected.SetVisible(false);
  // 20 percent of 255 is 51.
  expected.SetOpacity(51);
  EXPECT_EQ(animation.GetCompLayerSettings(2, layer.GetID()), expected);
  EXPECT_EQ(animation.GetCompLayerSettings(3, layer.GetID()), expected);

  // An ID without a settings list is not accepted, but an empty list is enough for it to be
  // returned.
  Descriptor spelledOut = Descriptor().Integer("layerID", 8);
  EXPECT_EQ(ReadComps(image, spelledOut.Build(), point), kNoLayerID);
  EXPECT_EQ(ReadComps(image, spelledOut.Objects("layerSettings", {}).Build(), point), 8u);
}

TEST_F(CompStatesTest, StatesInFramesAndCompsSurviveAFile) {
  const LayerID id = layer.GetID();
  const Teluvar::GVPatternRef pattern = FlatPattern(9);
  CLayerFX effects = WithEffectOn(EffectIndex::kPatternFill);
  effects.SetPatternFillPattern(pattern);
  const int32_t plainComp = animation.NewCompState();
  AppendFrame();
  layer.MoveBy({3, -2});
  layer.SetBlendMode(BlendMode::kMultiply);
  layer.SetEffects(effects);
  const int32_t styledComp = animation.NewCompState();
  // The live layer no longer uses the pattern, so the count of one below shows that patterns are
  // also gathered from stored states.
  layer.SetEffects({});

  CImage read(16, 16);
  Teluvar::Animation& readAnimation = GetAnimation(read);
  animation.SaveLayerPatterns(layer, read.GetPatternList());
  EXPECT_EQ(read.GetPatternList().GetCount(), 1);

  std::optional<DoublePoint> point;
  const auto comps = WrittenBytes([&](auto& out) { animation.WriteLayerSettingsList(out, layer); });
  EXPECT_EQ(ReadComps(read, comps, point), id);
  // The move by {3, -2} comes back with its two coordinates in the other order.
  EXPECT_EQ(point, DoublePoint(-2, 3));
  // Has to run after the pattern list was filled and before the comparison, since states that were
  // read can still hold unresolved patterns.
  readAnimation.ResolveCompStatePatterns();
  for (const int32_t compID : {plainComp, styledComp}) {
    EXPECT_EQ(readAnimation.GetCompLayerSettings(compID, id),
              animation.GetCompLayerSettings(compID, id));
  }

  const auto frames = WrittenBytes([&](auto& out) { animation.WriteLayerFrameStates(out, layer); });
  EXPECT_EQ(readAnimation.ReadLayerFrameStates(ByteSource(frames).Stream(), *read.GetColorSpace(),
                                               LayerSettings::kCurrentForm),
            id);
  for (const int32_t position : {0, 1}) {
    const int32_t frameID = animation.GetFrame(position, kSet).GetID();
    EXPECT_EQ(readAnimation.GetPendingLayerStates().at(frameID).GetLayerSettings(id),
              StateIn(position, layer));
  }
  // States that still wait for their frames are written as they were read.
  EXPECT_EQ(WrittenBytes([&](auto& out) { readAnimation.WriteLayerFrameStates(out, layer); }),
            frames);
}

}  // namespace
}  // namespace gvf
