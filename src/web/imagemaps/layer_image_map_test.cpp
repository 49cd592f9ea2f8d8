/*
 * Tests the path from a layer change to a refitted map: marking, the refit, the sharing of fits,
 * and the removal of a layer together with its map. The fixture owns web data around a 40 by 40
 * image. Tests that count messages add their listener only after the maps are in place, so that
 * the counts cover just the step under test.
 */
#include "web/imagemaps/layer_image_map.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "tests/support/documents.h"
#include "web/data/image_doc_data.h"

namespace gvf {
namespace {

class LayerImageMapTest : public DocumentTest {
 protected:
  LayerImageMapTest() { data.SetImage(CImage(40, 40)); }

  // A rectangle map fitted to a new opaque layer.
  int32_t AddFittedLayer(const GRect& bounds) {
    CLayer& layer = AddPixelLayer(data.GetDocImage(), bounds, 0, 255);
    CRectangularImageMap map(static_cast<int32_t>(layer.GetID()));
    CImageMapList list = data.GetImageMapList();
    const int32_t id = list.Add(map);
    data.SetImageMapList(list, false);
    // The list hands out the ID, so the layer can learn it only now. Without this link a change of
    // the layer would find no map to mark.
    GetLayerImageMap(layer)->SetImageMapID(id);
    return id;
  }

  CImageDocData data;
};

TEST_F(LayerImageMapTest, ChangesMarkTheMapUnlessSuspended) {
  const int32_t id = AddFittedLayer({2, 2, 10, 10});
  CLayer& layer = data.GetDocImage().GetLayer(0);
  CLayerImageMap& extension = *GetLayerImageMap(layer);
  ChangedLayerIDSets& sets = data.GetChangedLayerIDSets();
  // Building the fixture may have marked the map already; the counts below need an empty set.
  sets.ClearImageMaps();

  extension.PixelsChanged(false);
  {
    StSuspendImageMapRefit suspension;
    extension.PixelsChanged(true);
  }
  // Covers both calls above: one reported no pixel change, the other came during a suspension.
  EXPECT_EQ(data.GetChangedLayerIDSets().ImageMapCount(), 0);
  extension.PixelsChanged(true);
  extension.SettingsChanged(layer.GetSettings(), layer.GetSettings());
  // Two changes leave one entry, since the set holds each ID once.
  EXPECT_EQ(data.GetChangedLayerIDSets().imageMaps, (std::set<int32_t>{id}));

  // Without a map nothing is marked.
  CLayer& plain = AddPixelLayer(data.GetDocImage(), {0, 0, 4, 4});
  data.GetChangedLayerIDSets().ClearImageMaps();
  GetLayerImageMap(plain)->PixelsChanged(true);
  EXPECT_EQ(data.GetChangedLayerIDSets().ImageMapCount(), 0);
}

TEST_F(LayerImageMapTest, ARefitCoversTheLayerAndMarksNothingItself) {
  const int32_t id = AddFittedLayer({2, 3, 12, 9});
  // Marked by hand, so the test does not depend on which layer changes mark.
  data.GetChangedLayerIDSets().AddImageMap(id);
  ChangedLayerIDSets::RefitImageMaps(data);
  EXPECT_EQ(data.GetChangedLayerIDSets().ImageMapCount(), 0);
  GRect bounds;
  data.GetImageMapList().GetMap(id)->GetBounds(bounds);
  EXPECT_EQ(bounds.TopLeft(), GPoint(2, 3));
  // The layer's last column is 11 and its last row 8. The comparisons accept bounds that end there
  // or one further, so they hold for inclusive and exclusive edges alike.
  EXPECT_GE(bounds.right, 11);
  EXPECT_GE(bounds.bottom, 8);
}

TEST_F(LayerImageMapTest, MapsOfOneLayerShapeAndQualityShareAFit) {
  CImage& document = data.GetDocImage();
  CLayer& layer = AddPixelLayer(document, {3, 4, 30, 25}, 0, 255);
  CLayer& other = AddPixelLayer(document, {1, 1, 9, 9}, 0, 255);
  const auto layerID = static_cast<int32_t>(layer.GetID());
  // A notch, so that the outline has more than ten points to thin.
  FlatPlane mask({3, 4, 30, 25}, 255);
  // Cuts columns 10 to 13 out of the layer from its top edge down to row 11.
  mask.Fill({10, 4, 14, 12}, 0);
  GiveLayerMask(layer, mask);

  CImageMapList list = data.GetImageMapList();
  std::set<int32_t> ids;
  std::vector<std::pair<int32_t, std::unique_ptr<CLayerBasedImageMap>>> lone;
  const auto add = [&](std::unique_ptr<CLayerBasedImageMap> map) {
    const int32_t id = list.Add(*map);
    ids.insert(id);
    // Keeps the unfitted original beside its ID, to be fitted alone later and compared with the
    // shared result.
    lone.emplace_back(id, std::move(map));
  };
  for (int i = 0; i < 8; ++i) add(std::make_unique<CPolygonalImageMap>(layerID, 2.0f));
  add(std::make_unique<CPolygonalImageMap>(layerID, 100.0f));
  add(std::make_unique<CRectangularImageMap>(layerID));
  add(std::make_unique<CRectangularImageMap>(static_cast<int32_t>(other.GetID())));
  data.SetImageMapList(list, false);

  // The eight thinned polygons, the whole one, and a rectangle on each layer: eleven maps stored in
  // one change of the list, where a change for each would announce each.
  struct Log : SListener {
    void ListenToMessage(MessageID id, void*) override { ++counts[id]; }
    std::map<MessageID, int32_t> counts;
  } log;
  data.AddListener(&log);
  // One fit for the eight polygons of quality 2, one for the polygon of quality 100, and one for
  // the rectangle on each of the two layers: 1 + 1 + 2 = 4.
  EXPECT_EQ(RefitLayerBasedImageMaps(data, ids, document), 4);
  EXPECT_EQ(log.counts[ImageMapListChangedMessage()], 1);
  for (auto& [id, map] : lone) {
    // Fits the map by itself, without sharing, so that a shared fit is held against an independent
    // one.
    map->UpdateShapesFromLayer(&document);
    const CImageMap& refitted = *data.GetImageMapList().GetMap(id);
    EXPECT_TRUE(refitted.GetShapes().IsEqual(map->GetShapes())) << id;
    EXPECT_GT(refitted.GetShapeCount(), 0) << id;
  }
  // Reads `list` by reference, so it sees the refitted maps only once `list` is fetched again
  // below.
  const auto piecesOf = [&](int32_t index) {
    return dynamic_cast<const CImageMapPolyShapes&>(list.GetAt(index)->GetShapes()).GetPieces();
  };
  list = data.GetImageMapList();
  EXPECT_NE(piecesOf(0), piecesOf(8));  // Thinned and whole.

  // One list of pieces in memory for each fit.
  std::set<const CImageMapShapes*> held;
  // Compares addresses and not contents: eleven maps must lead to just four shape objects.
  for (const ImageMapRef& map : list) held.insert(&map->GetShapes());
  EXPECT_EQ(held.size(), 4u);
  CImageMap copy(*list.GetAt(1));
  EXPECT_TRUE(copy.SharesShapesWith(*list.GetAt(1)));
  EXPECT_TRUE(list.GetAt(0)->SharesShapesWith(*list.GetAt(1)));
  EXPECT_TRUE(list.GetAt(1)->GetShapes().IsEqual(lone[1].second->GetShapes()));
}

// Two maps that share one fit, and a copy of the list such as an undo keeps: a move of the layer
// refits the map that it marks, and neither the other map nor the copy sees the change.
TEST_F(LayerImageMapTest, ARefitAfterAMoveChangesOnlyTheMapRefitted) {
  // The layer's extension names only this first map; the twin follows the same layer but is not
  // linked back from it.
  const int32_t first = AddFittedLayer({2, 3, 12, 9});
  CLayer& layer = data.GetDocImage().GetLayer(0);
  CRectangularImageMap twin(static_cast<int32_t>(layer.GetID()));
  CImageMapList list = data.GetImageMapList();
  const int32_t second = list.Add(twin);
  data.SetImageMapList(list, false);
  RefitLayerBasedImageMaps(data, {first, second}, data.GetDocImage());
  // A copy by value, which must outlive the next refit unchanged; `now` below refers to the
  // current list instead.
  const CImageMapList kept = data.GetImageMapList();
  ASSERT_TRUE(kept.GetMap(first)->SharesShapesWith(*kept.GetMap(second)));
  const auto boundsOf = [](const CImageMapList& maps, int32_t id) {
    GRect bounds;
    maps.GetMap(id)->GetBounds(bounds);
    return bounds;
  };
  const GRect before = boundsOf(kept, first);
  // The top left corner goes from (2, 3) to (12, 23).
  GRect moved = before;
  moved.Offset(10, 20);

  layer.MoveBy({10, 20});
  RefitLayerBasedImageMap(data, first, data.GetDocImage());
  const CImageMapList& now = data.GetImageMapList();
  EXPECT_EQ(boundsOf(now, first), moved);
  EXPECT_EQ(boundsOf(now, second), before);
  EXPECT_EQ(boundsOf(kept, first), before);
  EXPECT_EQ(boundsOf(kept, second), before);
  // The new fit has shapes of its own. Writing into the shared ones would have moved the twin and
  // the kept copy too.
  EXPECT_FALSE(now.GetMap(first)->SharesShapesWith(*now.GetMap(second)));
}

TEST_F(LayerImageMapTest, ARemovedLayerTakesItsMapAlong) {
  struct Log : SListener {
    void ListenToMessage(MessageID id, void*) override { ++counts[id]; }
    std::map<MessageID, int32_t> counts;
  } log;
  const int32_t id = AddFittedLayer({2, 2, 10, 10});
  CImage& document = data.GetDocImage();
  CLayer& layer = document.GetLayer(0);
  CLayer& other = AddPixelLayer(document, {0, 0, 4, 4});
  // Both layers now name the same map, yet the removal of one is enough to take it out of the
  // list.
  GetLayerImageMap(other)->CopyFrom(*GetLayerImageMap(layer));
  EXPECT_EQ(GetLayerImageMap(other)->GetImageMapID(), id);

  data.AddListener(&log);
  // The returned pointer keeps the removed layer alive, so its extension can still be examined.
  const std::unique_ptr<CLayer> removed = document.RemoveLayer(layer);
  EXPECT_FALSE(data.GetImageMapList().HasMap(id));
  EXPECT_FALSE(GetLayerImageMap(*removed)->HasImageMap());
  EXPECT_EQ(log.counts[ImageMapListChangedMessage()], 1);

  // A map whose layer is gone refits to nothing.
  CRectangularImageMap orphan(12345);
  CImageMapList list = data.GetImageMapList();
  const int32_t orphanID = list.Add(orphan);
  data.SetImageMapList(list, false);
  RefitLayerBasedImageMap(data, orphanID, document);
  // Still one: the refit passes over the map because no layer has its ID, and with nothing
  // refitted it stores no list.
  EXPECT_EQ(log.counts[ImageMapListChangedMessage()], 1);
}

}  // namespace
}  // namespace gvf
