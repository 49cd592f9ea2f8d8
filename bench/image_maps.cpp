// Refitting the image maps that follow one layer: eight maps of one shape and quality against one.

#include <string>

#include "bench/table.h"
#include "tests/support/documents.h"
#include "web/data/image_doc_data.h"
#include "web/imagemaps/image_map_list.h"
#include "web/imagemaps/layer_image_map.h"

namespace gvf::bench {
namespace {

constexpr int kRuns = 25;
constexpr GRect kLayerBounds(0, 0, 250, 500);
constexpr float kQuality = 2.0f;

// A layer of a few blocks, each with a notch, so that the outlines have points to thin.
CLayer& AddBlocksLayer(CImage& document) {
  CLayer& layer = AddPixelLayer(document, kLayerBounds, 0, 255);
  FlatPlane mask(kLayerBounds, 0);
  for (int32_t top = 10; top + 80 <= kLayerBounds.bottom; top += 100) {
    mask.Fill({20, top, 230, top + 80}, 255);
    mask.Fill({100, top, 140, top + 30}, 0);
  }
  GiveLayerMask(layer, mask);
  return layer;
}

const Measurement& AddRefitSide(Group& group, int32_t maps) {
  return group.AddSide("image-maps/refit-" + std::to_string(maps), [maps](Run& run) {
    CImageDocData data;
    data.SetImage(CImage(kLayerBounds.right, kLayerBounds.bottom));
    const auto layer = static_cast<int32_t>(AddBlocksLayer(data.GetDocImage()).GetID());
    CImageMapList list;
    for (int32_t i = 0; i < maps; ++i) {
      CPolygonalImageMap map(layer, kQuality);
      data.GetChangedLayerIDSets().AddImageMap(list.Add(map));
    }
    data.SetImageMapList(list, false);
    run.Time([&] { ChangedLayerIDSets::RefitImageMaps(data); });
    benchmark::DoNotOptimize(data.GetImageMapList());
  });
}

}  // namespace

void AddImageMapRow(Table& table) {
  Group& group = table.AddGroup("image-maps", kRuns);
  const Measurement& eight = AddRefitSide(group, 8);
  const Measurement& one = AddRefitSide(group, 1);
  group.AddRow("refit of 8 polygon maps of one 250 by 500 layer, one shape and quality, against 1",
               {Reach::kAtMost, 2.0}, [&] { return CompareTimes(eight, one); });
}

}  // namespace gvf::bench
