#include "editing/layers/layer_walks.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "editing/image_editor.h"
#include "editing/layers/layer_visitors.h"
#include "tests/support/documents.h"
#include "tests/support/random.h"

namespace gvf::Teluvar {
namespace {

class CountingEnum final : public LayerEnum {
 public:
  void Visit(CLayer& layer) override { visited.push_back(&layer); }

  LayerList visited;
};

// Appends what a walk offers, as often as it offers it.
class Offered final : public LayerEnum {
 public:
  void Visit(CLayer& layer) override { layers.push_back(&layer); }

  LayerList layers;
};

// The selected layers and all linked with them, each layer walked on its own as the walks define
// it, each group's range taken whole, and every layer searched for in what is already taken.
LayerList CollectedOneByOne(const CImage& image, const LayerState& state, bool groupsWhole) {
  LayerList layers;
  const auto take = [&](const CLayer& layer) {
    Offered offered;
    ForEachLinked(layer, offered, false);
    for (CLayer* one : offered.layers) {
      if (std::find(layers.begin(), layers.end(), one) == layers.end()) layers.push_back(one);
    }
  };
  for (const LayerID id : state.GetIDs()) {
    const CLayer* layer = image.FindLayerByID(id);
    if (!layer) continue;
    if (!layer->IsGroupLayer() || groupsWhole) {
      take(*layer);
      continue;
    }
    for (int32_t p = image.GetLayerPosition(*layer); p >= image.GetGroupEndPosition(*layer); --p) {
      take(image.GetLayer(p));
    }
  }
  return layers;
}

// Groups nested at random, some of them empty, with links among layers and groups.
void AddRandomLayers(CImage& image, Random& random, int32_t depth) {
  for (int32_t count = random.Int(1, 5); count > 0; --count) {
    if (depth < 4 && random.OneIn(3)) {
      AddGroup(image, [&] {
        if (!random.OneIn(4)) AddRandomLayers(image, random, depth + 1);
      });
    } else {
      AddPixelLayer(image, {0, 0, 1, 1});
    }
    if (random.OneIn(3)) image.GetLayer(image.GetLayerCount() - 1).SetDragGroup(random.Int(1, 3));
  }
}

LayerState RandomSelection(const CImage& image, Random& random) {
  std::vector<LayerID> ids;
  for (int32_t count = random.Int(1, 6); count > 0; --count) {
    const LayerID id = image.GetLayerIDAt(random.Int(0, image.GetLayerCount() - 1));
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  if (random.OneIn(4)) ids.push_back(123456);
  return LayerState(std::move(ids));
}

class LayerWalks : public DocumentTest {};

TEST_F(LayerWalks, CollectingOnceAgreesWithWalkingEachLayerOnItsOwn) {
  Random random(75);
  for (int trial = 0; trial < 300; ++trial) {
    CImage image(8, 8);
    AddRandomLayers(image, random, 0);
    const LayerState state = RandomSelection(image, random);
    if (random.OneIn(3)) {
      image.GetLayer(random.Int(0, image.GetLayerCount() - 1)).SetProtection({.allLocked = true});
    }
    for (const bool groupsWhole : {false, true}) {
      LayerList collected;
      GetImageEditor(image).CollectSelectedAndLinked(state, collected, groupsWhole);
      ASSERT_EQ(collected, CollectedOneByOne(image, state, groupsWhole))
          << "trial " << trial << (groupsWhole ? ", groups whole" : "");
    }

    // Each layer once, in the order of its first visit.
    CountingEnum visits;
    ForEachLayerIn(image, state, visits, false);
    LayerList expected;
    Offered offered;
    for (const LayerID id : state.GetIDs()) {
      CLayer* layer = image.FindLayerByID(id);
      if (!layer) continue;
      if (layer->IsGroupLayer()) {
        ForEachInGroup(*layer, offered, GroupWalk::kWholeRange);
      } else {
        offered.Visit(*layer);
      }
    }
    for (CLayer* layer : offered.layers) {
      if (std::find(expected.begin(), expected.end(), layer) == expected.end()) {
        expected.push_back(layer);
      }
    }
    ASSERT_EQ(visits.visited, expected) << "trial " << trial;

    LayerState known = state;
    known.RemoveIf([&](LayerID id) { return !image.HasLayerID(id); });
    const bool anyProtected =
        std::any_of(known.GetIDs().begin(), known.GetIDs().end(), [&](LayerID id) {
          return AnyLinkedLayerProtected(*image.FindLayerByID(id), LockKind::kPosition);
        });
    ASSERT_EQ(AnySelectedLayerProtected(&image, known, LockKind::kPosition), anyProtected)
        << "trial " << trial;
  }
}

class LayerWalkWork : public DocumentTest {
 protected:
  // Groups nested `depth` deep around `layers` layers; answers the groups from the outermost.
  LayerList NestedGroups(int32_t depth, int32_t layers) {
    LayerList groups;
    const auto nest = [&](const auto& self, int32_t level) -> void {
      if (level == depth) {
        for (int32_t i = 0; i < layers; ++i) AddPixelLayer(image, {0, 0, 1, 1});
        return;
      }
      groups.insert(groups.begin(), &AddGroup(image, [&] { self(self, level + 1); }));
    };
    nest(nest, 0);
    return groups;
  }

  static LayerState StateOf(const LayerList& layers) {
    std::vector<LayerID> ids;
    for (const CLayer* layer : layers) ids.push_back(layer->GetID());
    return LayerState(std::move(ids));
  }

  CImage image{8, 8};
};

TEST_F(LayerWalkWork, EachLinkGroupIsWalkedOnce) {
  constexpr int32_t kLayers = 200;
  for (int32_t i = 0; i < kLayers; ++i) AddPixelLayer(image, {0, 0, 1, 1}).SetDragGroup(1);
  LayerList layers;
  GetSelectionLinkedLayersEnum collect(layers);
  ForEachLayerIn(image, StateOf(image.GetLayers()), collect, false);
  EXPECT_EQ(std::ssize(layers), kLayers);
  // A walk of the whole link for each layer would look at kLayers times as many.
  EXPECT_LE(collect.GetLookCount(), 3 * kLayers);
}

TEST_F(LayerWalkWork, NestedGroupsAreWalkedOnceWhicheverComesFirst) {
  constexpr int32_t kDepth = 60;
  constexpr int32_t kLayers = 100;
  const LayerList groups = NestedGroups(kDepth, kLayers);
  const int32_t count = image.GetLayerCount();
  LayerList innermostFirst = groups;
  std::reverse(innermostFirst.begin(), innermostFirst.end());
  for (const LayerList& selected : {LayerList{groups.front()}, groups, innermostFirst}) {
    CountingEnum visits;
    ForEachLayerIn(image, StateOf(selected), visits, false);
    EXPECT_EQ(std::ssize(visits.visited), count);

    LayerList layers;
    GetSelectionLinkedLayersEnum collect(layers);
    ForEachLayerIn(image, StateOf(selected), collect, false);
    EXPECT_EQ(std::ssize(layers), count);
    // Each level's range walked again would look at about kDepth / 2 times as many.
    EXPECT_LE(collect.GetLookCount(), 4 * count);
  }

  // Each group linked on its own: a link's walk does not take a range that is taken already.
  for (int32_t level = 0; level < kDepth; ++level) groups[level]->SetDragGroup(level + 1);
  LayerList layers;
  GetSelectionLinkedLayersEnum collect(layers);
  ForEachLayerIn(image, StateOf(innermostFirst), collect, true);
  EXPECT_EQ(std::ssize(layers), count);
  EXPECT_LE(collect.GetLookCount(), 4 * count);
}

}  // namespace
}  // namespace gvf::Teluvar
