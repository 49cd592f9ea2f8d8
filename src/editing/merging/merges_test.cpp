/*
 * Builds one document holding the structures a merge has to cope with and runs the ImageEditor
 * merges and Flatten over it. The fixture's Build resets the image to that eleven-layer stack, so
 * a test can call it repeatedly and count positions from a known start. The kMerges table drives
 * two tests: one compares the composite before and after a finished merge, the other cancels the
 * same merges and compares the layers with a copy taken beforehand. The remaining tests look at
 * single merges, with and without deleting the source layers.
 */
#include <gtest/gtest.h>

#include "editing/image_editor.h"
#include "foundation/progress/progress_scope.h"
#include "tests/support/canceller.h"
#include "tests/support/documents.h"

namespace gvf::Teluvar {
namespace {

// From the bottom: 0 the background; 1 and 2 linked layers; 3 to 6 a masked multiply group around 4
// and 5; 7 a half-opaque base and 8 and 9, clipped to it; 10 a hidden layer.
class MergeTest : public DocumentTest {
 protected:
  void Build() {
    image = CImage(40, 30);
    Random random;
    // The rectangles reach beyond the 40 by 30 document at the bottom and sometimes at the top and
    // left, but end at x = 35. Columns 35 to 39 are therefore covered by the background alone,
    // which the flatten test relies on.
    const auto addLayer = [&]() -> CLayer& {
      return AddNoiseLayer(image, {random.Int(-5, 10), random.Int(-5, 10), 35, 33}, random);
    };
    AddBackground(image, 200);
    CLayer& linked = addLayer();
    image.LinkLayers(addLayer(), linked);
    CLayer& group = AddGroup(
        image, [&] { addLayer(), addLayer(); }, BlendMode::kMultiply);
    // Opacity, a shifted mask and the multiply mode affect the composite together, so a merge that
    // lost one of them would show up in the pixel comparison.
    group.SetOpacity(200);
    GiveLayerMask(group, FlatPlane({0, 0, 20, 20}, 90), 255);
    group.SetLayerMaskOffset({4, 3});
    addLayer().SetOpacity(128);
    addLayer().SetClipped(true);
    addLayer().SetClipped(true);
    addLayer().SetVisible(false);
  }

  // Asked of the image on each call, because tests assign a new image to the same member.
  ImageEditor& Editor() { return GetImageEditor(image); }

  FlatPlane Composite(int channel) const {
    return FilledPlane(image.GetBounds(),
                       [&](MaskPlane& plane) { image.GetCompositeChannel(plane, channel); });
  }

  CImage image;
  LProgressScope progress;
};

struct Merge {
  const char* name;
  std::vector<int32_t> selected;
  void (ImageEditor::*run)(LProgressScope&, bool);
  // Counted from the eleven layers that Build makes. The cancellation test does not read it.
  int32_t layersLeft;
  // May stay null for an entry that the composite test does not run, since that test calls it
  // unchecked.
  bool (ImageEditor::*isPossible)() const = nullptr;
};

// Merging n layers into one removes n - 1. The group takes positions 3 to 6, so 11 - 3 = 8 remain;
// "selected" takes 0 to 6, so 11 - 6 = 5; "visible" takes 0 to 9 and leaves the hidden layer
// beside the result, hence 2.
const Merge kMerges[] = {
    {"down", {2}, &ImageEditor::MergeDown, 10, &ImageEditor::CanMergeDownSelected},
    {"linked", {1}, &ImageEditor::MergeLinked, 10, &ImageEditor::CanMergeLinked},
    {"group", {6}, &ImageEditor::MergeGroup, 8, &ImageEditor::CanMergeGroup},
    {"selected", {6, 0, 1, 2}, &ImageEditor::MergeSelected, 5, &ImageEditor::CanMergeSelected},
    {"clipping", {7}, &ImageEditor::MergeClippingGroup, 9, &ImageEditor::CanMergeClippingGroup},
    {"visible", {2}, &ImageEditor::MergeVisible, 2, &ImageEditor::CanMergeVisible}};

void Select(CImage& image, const std::vector<int32_t>& positions) {
  for (const int32_t at : positions)
    GetImageEditor(image).SelectLayerID(image.GetLayerIDAt(at), true);
}

TEST_F(MergeTest, KeepsTheCompositeWithinRounding) {
  for (const Merge& merge : kMerges) {
    SCOPED_TRACE(merge.name);
    Build();
    Select(image, merge.selected);
    EXPECT_TRUE((Editor().*merge.isPossible)());
    FlatPlane before = Composite(1);
    (Editor().*merge.run)(progress, true);

    EXPECT_EQ(image.GetLayerCount(), merge.layersLeft);
    EXPECT_EQ(Editor().GetSelectedLayerCount(), 1);
    FlatPlane after = Composite(1);
    for (int64_t i = 0; i < image.GetBounds().Area(); ++i) {
      // A tolerance of 2 absorbs the rounding of repeated 8-bit blends. ASSERT leaves the test at
      // the first pixel beyond it, instead of reporting up to 1200 failures.
      ASSERT_NEAR(after.Bytes()[i], before.Bytes()[i], 2) << i;
    }
  }
}

TEST_F(MergeTest, WithoutDeletingAGroupGainsALayerAboveIt) {
  Build();
  const CLayer& group = image.GetLayer(6);
  Select(image, {6});
  Editor().MergeGroup(progress, false);
  // The group object itself must still be at position 6; the merged copy comes in at 7 with the
  // group's blend mode, making 11 + 1 layers.
  EXPECT_EQ(&image.GetLayer(6), &group);
  EXPECT_EQ(image.GetLayer(7).GetBlendMode(), BlendMode::kMultiply);
  EXPECT_EQ(image.GetLayerCount(), 12);
}

TEST_F(MergeTest, MergingTheVisibleLayersDissolvesASelectedGroupOrSparesWhatIsHidden) {
  Build();
  Select(image, {6});
  const CLayer& member = image.GetLayer(5);
  Editor().MergeVisible(progress, false);
  // The group's two dividers go and the merged layer is added: 11 - 2 + 1 = 10. The member
  // survives, but no longer lies in a group.
  EXPECT_EQ(image.GetLayerCount(), 10);
  EXPECT_EQ(image.GetEnclosingGroup(member), nullptr);

  Build();
  Select(image, {1});
  CLayer& hidden = image.GetLayer(4);
  hidden.SetVisible(false);
  Editor().MergeVisible(progress, true);
  // What remains, from the bottom: the merged background, the closing divider, the hidden member,
  // its group at position 3 and the hidden top layer.
  EXPECT_EQ(image.GetLayerCount(), 5);
  EXPECT_EQ(image.GetEnclosingGroup(hidden), &image.GetLayer(3));
  EXPECT_TRUE(image.HasBackground());
}

TEST_F(MergeTest, MergingDownHandsOnTheEffectsAndClippingOfTheLowerLayer) {
  Build();
  CLayerFX effects;
  effects.SetEffectEnabled(EffectIndex::kDropShadow, true);
  image.GetLayer(8).SetEffects(effects);
  // Taken before the merge, while both source layers still have their own bounds.
  const GRect covered = image.GetLayer(8).GetBounds().GetUnionWith(image.GetLayer(9).GetBounds());
  Editor().SelectLayerAt(9);
  Editor().MergeDown(progress, false);

  const CLayer& merged = image.GetLayer(8);
  EXPECT_TRUE(merged.GetEffects() == effects);
  EXPECT_EQ(merged.GetContentBounds(), covered) << "the shadow is not part of the pixels";
  EXPECT_TRUE(merged.IsClipped() && image.GetLayer(9).IsClipped());

  // Nothing lies below position 0, so merging down has to fail with its own message.
  Editor().SelectLayerAt(0);
  EXPECT_EQ(FailureOf([&] { Editor().MergeDown(progress, true); }), "NoMergeDownBottomLayer");
}

TEST_F(MergeTest, FlattenMakesABackgroundOnlyFromOneOrWithAMatte) {
  Build();
  const FlatPlane before = Composite(0);
  // Copied before flattening, so that the two later cases start again from the full stack.
  CImage copy = image;
  Editor().Flatten(progress, nullptr);
  EXPECT_EQ(Composite(0), before);
  EXPECT_FALSE(Editor().CanFlatten());

  // With the background hidden, the columns from 35 on have nothing visible in them, so the result
  // depends on whether a matte is given.
  copy.GetLayer(0).SetVisible(false);
  image = copy;
  Editor().Flatten(progress, nullptr);
  EXPECT_FALSE(image.HasBackground());
  EXPECT_NE(Composite(kTransparencyIndex), FlatPlane(image.GetBounds(), 255));

  image = copy;
  const SharedColor black;
  Editor().Flatten(progress, &black);
  EXPECT_TRUE(image.HasBackground());
  EXPECT_EQ(Composite(kTransparencyIndex), FlatPlane(image.GetBounds(), 255));
  // Byte 39 is the pixel at x = 39 in the top row, which no noise layer reaches, so it shows the
  // bare matte.
  EXPECT_EQ(Composite(0).Bytes()[39], 0);
}

TEST_F(MergeTest, ACancelledMergeChangesNothing) {
  Canceller canceller;
  std::vector<Merge> merges(std::begin(kMerges), std::end(kMerges));
  // Merges 9 into 8, both clipped. The count of 0 is a filler that this test does not check.
  merges.push_back({"down in a clipping group", {9}, &ImageEditor::MergeDown, 0});
  for (const Merge& merge : merges) {
    SCOPED_TRACE(merge.name);
    Build();
    CLayerFX effects;
    effects.SetEffectEnabled(EffectIndex::kDropShadow, true);
    // Effects on a lower merge partner, on the clipping base and on a clipped layer give the
    // settings comparison something to catch if a cancelled merge had already changed them.
    for (const int position : {1, 7, 8}) image.GetLayer(position).SetEffects(effects);
    Select(image, merge.selected);
    const CImage before = image;

    LProgressScope cancelled;
    cancelled.AddListener(&canceller);
    EXPECT_THROW((Editor().*merge.run)(cancelled, true), CancelException);

    // The exception must not leave the image with its broadcasting switched off.
    EXPECT_TRUE(image.IsBroadcasting());
    EXPECT_EQ(Editor().GetLayerState(), GetImageEditor(before).GetLayerState());
    for (int32_t at = 0; at < before.GetLayerCount(); ++at) {
      EXPECT_TRUE(image.GetLayer(at).GetSettings() == before.GetLayer(at).GetSettings()) << at;
      EXPECT_EQ(image.GetLayer(at).IsClipped(), before.GetLayer(at).IsClipped()) << at;
    }
  }
}

}  // namespace
}  // namespace gvf::Teluvar
