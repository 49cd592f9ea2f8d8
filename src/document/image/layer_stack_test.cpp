/*
 * Checks edits and look-ups of an image's layers, mostly by writing a stack as a short text,
 * editing it and comparing the text that comes back. Positions in the cases are therefore indexes
 * into the text, brackets included. One test instead makes random edits and compares the look-ups
 * with a plain bracket matcher, which shares none of the stack's stored state, so that stale
 * entries show up as a difference.
 */
#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>

#include "document/image/layer_filter.h"
#include "tests/support/documents.h"

namespace gvf {
namespace {

// A stack as text, bottom first: "(" is a bounding divider, ")" a group layer, a capital a pixel
// layer and a small letter a clipped one.
CImage StackOf(std::string_view text) {
  CImage image(10, 10);
  for (const char letter : text) {
    if (std::isalpha(letter)) {
      CLayer& layer = AddPixelLayer(image, {0, 0, 1, 1});
      layer.SetName(SStringPair(std::string(1, letter)));
      // Set after the layer is on the stack, so its base, the letter before it, is already there.
      layer.SetClipped(std::islower(letter));
    } else {
      image.AddLayer(NewDivider(
          image, letter == '(' ? SectionType::kBoundingDivider : SectionType::kOpenGroup));
    }
  }
  return image;
}

std::string TextOf(const CImage& image) {
  std::string text;
  for (const CLayer* layer : image.GetLayers()) {
    const char letter = layer->GetName().GetKey()[0];
    // The case comes from the clipping state and not from the name, so a layer built as "b" reads
    // "B" once an edit has released it.
    text += layer->IsBoundingDivider() ? '('
            : layer->IsGroupLayer()    ? ')'
            : layer->IsClipped()       ? std::tolower(letter)
                                       : std::toupper(letter);
  }
  return text;
}

using LayerStackTest = DocumentTest;

// The target is counted before the move and names the layer to go beneath, so moving 0 to 1
// changes nothing, and targets beyond either end stop there. A clipping base takes its clipped
// layers along, as in "AbcD", unless the target lies among them: "Abcd" with 0 to 2 gives "BAcd",
// where b is released and the rest stay with A. A layer put between a base and its clipped layers
// becomes clipped itself, while a group put there releases those above it.
TEST_F(LayerStackTest, MovesKeepGroupsAndClippingGroupsTogether) {
  const struct {
    const char* before;
    int32_t from, to;
    const char* after;
  } kCases[] = {
      {"ABC", 0, 99, "BCA"},    {"ABC", 2, -5, "CAB"},      {"ABC", 0, 1, "ABC"},
      {"AbC", 2, 1, "Acb"},     {"AbC", 1, 3, "ACB"},       {"AbcD", 0, 4, "DAbc"},
      {"DAbc", 1, 0, "AbcD"},   {"Abcd", 0, 2, "BAcd"},     {"A(B(C))D", 6, 8, "AD(B(C))"},
      {"A(BC)", 4, 2, "A(BC)"}, {"Abc(D)", 5, 2, "Ab(D)C"}, {"(A)Bc", 4, 1, "(CA)B"},
  };
  for (const auto& [before, from, to, after] : kCases) {
    CImage image = StackOf(before);
    image.MoveLayer(image.GetLayer(from), to);
    EXPECT_EQ(TextOf(image), after) << before << ' ' << from << ' ' << to;
  }
}

TEST_F(LayerStackTest, InsertingAndDeletingRelinkClipping) {
  CImage image = StackOf("Abc");
  image.AddLayer(NewPixelLayer(image, {}), 1);
  // The new layer's name starts with L, and it is clipped because it went in between a base and a
  // clipped layer.
  EXPECT_EQ(TextOf(image), "Albc");
  image.AddLayer(NewDivider(image, SectionType::kBoundingDivider), 3);
  image.AddLayer(NewDivider(image, SectionType::kOpenGroup));
  // The divider separates c from its base, so c is released.
  EXPECT_EQ(TextOf(image), "Alb(C)");
  image.RemoveAndDeleteLayerAt(0);
  // Without their base, both layers that were clipped to it are released.
  EXPECT_EQ(TextOf(image), "LB(C)");
  // Position 4 is the group layer; its divider goes with it.
  image.DissolveGroup(image.GetLayer(4));
  EXPECT_EQ(TextOf(image), "LBC");
}

TEST_F(LayerStackTest, TheLastLayerStays) {
  CImage image = StackOf("(AB)");
  // Position 3 is the group layer, and deleting it would take the whole stack along.
  EXPECT_EQ(FailureOf([&] { image.RemoveAndDeleteLayerAt(3); }), "OnlyOneLayer");
  EXPECT_EQ(FailureOf([&] { image.DeleteLayers(0, 3, false); }), "DeletingAllLayers");
  // The range includes its last position, so 3 is the top of these four layers and 4 is out of
  // range.
  EXPECT_EQ(FailureOf([&] { image.DeleteLayers(0, 4, false); }), "BadLayerPosition");
  EXPECT_EQ(FailureOf([&] { image.AddLayer(nullptr); }), "AddLayerNil");
  image.GetLayer(3).SetProtection({.allLocked = true});
  EXPECT_FALSE(image.CanRemoveLayer(image.GetLayer(1)));
  // The filter matches every layer, so only the layer passed as the third argument is left.
  image.DeleteLayerRange(0, 3, &image.GetLayer(1), CIncludeAll());
  EXPECT_EQ(FailureOf([&] { image.RemoveAndDeleteLayerAt(0); }), "OnlyOneLayer");
  EXPECT_EQ(TextOf(image), "A");
  EXPECT_EQ(image.GetLayerIDAt(1), kNoLayerID);
}

TEST_F(LayerStackTest, AGroupCountsAsOneItem) {
  // The outer group layer stands at 7 and its divider at 1; the inner group layer is at 5, and the
  // empty group takes 8 and 9. At the top level that makes A, 7 and 9.
  const CImage image = StackOf("A(B(C)D)()");
  EXPECT_EQ(image.CountTopLevelLayers(0, 9), 3);
  EXPECT_EQ(&image.GetTopLevelLayerOfDocument(2), &image.GetLayer(9));
  const CLayer& group = image.GetLayer(7);
  // The children are B, the inner group and D; C belongs to the inner group and is not counted.
  ASSERT_EQ(image.GetGroupChildCount(group), 3);
  EXPECT_EQ(image.GetGroupChildPosition(group, 1), 5);
  EXPECT_THROW(image.GetGroupChild(group, 3), Quellmark::AssertionFailedException);
  EXPECT_TRUE(image.IsGroupEmpty(image.GetLayer(9)));
  EXPECT_TRUE(image.IsLowestGroupMember(image.GetLayer(2)));
  EXPECT_TRUE(image.CanNestDeeper(4, 3));
  EXPECT_FALSE(image.CanNestDeeper(4, 4));
}

TEST_F(LayerStackTest, OnlyShowingAndHidingLeaveTheBackgroundWhatItIs) {
  CImage image = StackOf("AB");
  CLayer& bottom = image.GetLayer(0);
  image.SetHasBackground(true);
  EditSettings(bottom, [](LayerSettings& settings) { settings.SetVisible(false); });
  EXPECT_EQ(bottom.GetName().GetKey(), "Background");
  EXPECT_TRUE(bottom.IsProtected(LockKind::kPosition, false));
  // Any opacity but full is something a background cannot have, so the layer becomes an ordinary
  // one with a new name.
  EditSettings(bottom, [](LayerSettings& settings) { settings.SetOpacity(1); });
  EXPECT_EQ(bottom.GetName().GetKey(), "Layer 0");
  image.SetHasBackground(true);
  // Moved above B, the layer is no longer at the bottom.
  image.MoveLayer(bottom, 2);
  EXPECT_FALSE(image.HasBackground());
}

TEST_F(LayerStackTest, LinksTakeTheLowestFreeNumberAndEndWithTheLastPartner) {
  CImage image = StackOf("ABC");
  // Takes number 1, so that the link made next has to get 2. With no partner this layer does not
  // count as linked.
  image.GetLayer(2).SetDragGroup(1);
  image.LinkLayers(image.GetLayer(0), image.GetLayer(1));
  EXPECT_EQ(image.GetLayer(0).GetDragGroup(), 2);
  EXPECT_FALSE(image.HasLinkedLayers(image.GetLayer(2)));
  image.UnlinkLayer(image.GetLayer(0));
  EXPECT_EQ(image.GetLayer(1).GetDragGroup(), 0);
}

// Matches brackets from the bottom up, as a parser would.
LayerList ParentsOf(const LayerList& layers) {
  LayerList parents(layers.size());
  // One list of layers for each group still open, the outermost first; that one is never removed,
  // even when a group layer has no divider.
  std::vector<std::vector<size_t>> open(1);
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layers[i]->IsBoundingDivider()) open.emplace_back();
    if (layers[i]->IsGroupLayer()) {
      // A divider has been put in the list it opened, so it gets the group as its parent as well,
      // just as in the stack's own nesting.
      for (const size_t child : std::exchange(open.back(), {})) parents[child] = layers[i];
      if (open.size() > 1) open.pop_back();
    }
    open.back().push_back(i);
  }
  return parents;
}

void EditAtRandom(CImage& image, Random& random) {
  CLayer& layer = *random.Pick(image.GetLayers());
  const int32_t position = random.Int(0, image.GetLayerCount());
  // Dividers come and go one by one and change their type, so brackets without a partner are part
  // of the test.
  const auto type = static_cast<SectionType>(random.Int(1, 3));
  std::unique_ptr<CLayer> fresh = NewPixelLayer(image, {});
  if (random.Bool()) fresh = NewDivider(image, type);
  switch (random.Int(0, 7)) {
    case 0:
    case 1:
      image.AddLayer(std::move(fresh), position);
      break;
    case 2:
      image.MoveLayer(layer, position);
      break;
    case 3:
    case 4:
      // `position` serves as a die here: small stacks lose layers less often, and one of three or
      // fewer loses none.
      if (image.CanRemoveLayer(layer) && position > 3) image.RemoveAndDeleteLayer(layer);
      break;
    case 5:
      image.ReplaceLayerByID(layer.GetID(), std::move(fresh));
      break;
    case 6:
      layer.SetID(image.NewLayerID());
      layer.SetVisible(!random.OneIn(3));
      break;
    default:
      if (auto* divider = dynamic_cast<Teluvar::SectionDividerLayer*>(&layer)) {
        divider->SetSectionType(type);
      }
  }
}

TEST_F(LayerStackTest, LookUpsAgreeWithATreeUnderRandomEdits) {
  Random random;
  CImage image = StackOf("A(B(C))D");
  for (int step = 0; step < 3000; ++step) {
    EditAtRandom(image, random);
    // Now and then several edits pass without a look-up.
    if (random.OneIn(4)) continue;
    const LayerList& layers = image.GetLayers();
    const LayerList parents = ParentsOf(layers);
    // Null stands for the top level. Going from the top down, a group is decided before its
    // members are.
    std::set<const CLayer*> shown = {nullptr};
    for (int32_t i = image.GetLayerCount() - 1; i >= 0; --i) {
      if (layers[i]->IsVisible() && shown.contains(parents[i])) shown.insert(layers[i]);
      ASSERT_EQ(image.GetLayerPositionByID(layers[i]->GetID()), i) << step;
      ASSERT_EQ(image.GetEnclosingGroup(*layers[i]), parents[i]) << step;
      ASSERT_EQ(image.IsEffectivelyVisible(*layers[i]), shown.contains(layers[i])) << step;
      ASSERT_EQ(image.CountEnclosingGroups(*layers[i]),
                parents[i] ? image.CountEnclosingGroups(*parents[i]) + 1 : 0)
          << step;
      if (layers[i]->IsGroupLayer()) {
        // A group without a divider reaches down to 0. For one at the very bottom `end` starts at
        // -1, which the maximum raises to 0.
        int32_t end = i - 1;
        while (end > 0 && !(layers[end]->IsBoundingDivider() && parents[end] == layers[i])) --end;
        ASSERT_EQ(image.GetGroupEndPosition(*layers[i]), std::max(end, 0)) << step;
      }
    }
  }
}

TEST_F(LayerStackTest, ARepeatedIDFindsItsLowestBearer) {
  CImage image = StackOf("ABC");
  // The order matters: B bears the ID first, C joins above it, and A then takes over as the
  // lowest. Moving A to the top makes B the lowest again.
  for (const int32_t position : {1, 2, 0}) image.GetLayer(position).SetID(5);
  image.MoveLayer(image.GetLayer(0), 3);
  for (const char* expected : {"B", "C", "A"}) {
    EXPECT_EQ(image.GetLayerByID(5).GetName().GetKey(), expected);
    // Taking the ID from the lowest bearer must bring up the next one above it.
    image.GetLayerByID(5).SetID(image.NewLayerID());
  }
  EXPECT_FALSE(image.HasLayerID(5));
}

TEST_F(LayerStackTest, VeryDeepGroupsAreWalkedInALoop) {
  constexpr int32_t kDepth = 16000;
  const CImage image = StackOf(std::string(kDepth, '(') + "Ab" + std::string(kDepth, ')'));
  const CLayer& clipped = image.GetLayer(kDepth + 1);
  // The top layer is the outermost group, so its lock and flag reach the clipped layer only
  // through all 16000 levels.
  image.GetLayers().back()->SetProtection({.allLocked = true});
  image.GetLayers().back()->SetUnifyFlags(kUnifyStyle);
  EXPECT_EQ(image.CountEnclosingGroups(clipped), kDepth);
  EXPECT_TRUE(clipped.IsProtected(LockKind::kPixels, true));
  EXPECT_FALSE(clipped.IsProtected(LockKind::kPixels, false));
  EXPECT_TRUE(clipped.IsUnified(kUnifyStyle, true));
  EXPECT_TRUE(image.IsEffectivelyVisible(clipped));
  // This is the base of the clipped layer, which cannot show without it.
  image.GetLayer(kDepth).SetVisible(false);
  EXPECT_FALSE(image.IsEffectivelyVisible(clipped));
}

}  // namespace
}  // namespace gvf
