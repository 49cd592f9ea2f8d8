// Whole layered files with web data, beside the files of the placing target.

#include "document/animation/animation.h"
#include "document/image/image.h"
#include "document/layers/pixel_layer.h"
#include "format/resources/document_resources.h"
#include "format/resources/image_resource_set.h"
#include "fuzz/seeds/seeds.h"
#include "tests/support/document_files.h"
#include "tests/support/documents.h"
#include "web/data/document_web_data.h"
#include "web/data/image_doc_data.h"
#include "web/imagemaps/image_map_list.h"

namespace gvf::fuzz {
namespace {

// Three layers with slices, image maps, frames, texts, guides and links; with `layerIDs` their
// IDs are given by the web data too.
std::vector<uint8_t> DocumentWithWebData(bool layerIDs) {
  CImage document(12, 10);
  AddBackground(document, 200);
  AddPixelLayer(document, GRect(2, 1, 9, 8), 40);
  // This layer reaches from -2 to 13, past the edges of the 12 by 10 document, so its pixels are
  // not all within the canvas.
  AddPixelLayer(document, GRect(-2, 4, 6, 13), 90);
  document.LinkLayers(document.GetLayer(1), document.GetLayer(2));
  // The frame is duplicated before the opacity changes. In the other order the opacity would
  // already be 70 when the second frame is made.
  GetAnimation(document).DuplicateFrame(0, kAppendFrame, kBaseFrameSet);
  document.GetLayer(2).SetOpacity(70);

  CImageDocData webData;
  webData.SetGeneralText(1, UnicodeString("caption"));
  webData.SetGeneralText(2, UnicodeString("notice"));
  // The selection takes slice IDs, given here as plain numbers before the user slices are added
  // rather than taken from the slices themselves.
  webData.SetNamedSliceSelection(UnicodeString("buttons"), {2, 3});
  // The slices are edited in place through this reference. The image maps and guides below are
  // built apart instead, and reach the web data only through their setters.
  SliceList& slices = webData.GetMutableSliceList();
  slices.SetBounds(document.GetBounds());
  slices.NewUserSlice(ESliceType::kImage, GRect(1, 1, 5, 5));
  slices.NewUserSlice(ESliceType::kNoImage, GRect(6, 2, 11, 9));
  CImageMapList maps;
  maps.AddCircle(GEllipse({1, 1, 7, 7}));
  maps.AddPolygon(GPolygon({{0, 0}, {9, 0}, {4, 8}}));
  webData.SetImageMapList(maps, /*broadcast=*/false);
  GuideList guides;
  guides.AddGuide({GuideOrientation::kVertical, 4});
  guides.AddGuide({GuideOrientation::kHorizontal, 7});
  webData.SetGuides(guides);

  ImageResourceSet resources;
  // The resources are written from the state at this point, so the document and the web data must
  // be complete by now. The layer IDs join the same set, which makes them the one difference
  // between the two variants.
  WriteWebDataResources(document, webData, resources);
  if (layerIDs) WriteLayerIDsResource(document, resources);
  return WrittenDocument(document, {}, resources);
}

}  // namespace

Seeds WebDocumentSeeds() {
  Seeds seeds = FileSeeds();
  seeds["web-data"] = DocumentWithWebData(false);
  seeds["web-data-layer-ids"] = DocumentWithWebData(true);
  return seeds;
}

}  // namespace gvf::fuzz
