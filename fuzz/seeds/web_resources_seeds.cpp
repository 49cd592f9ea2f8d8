/*
 * Writes the web data of a small document of three layers into a resource set and takes the set's
 * blocks as a seed, then adds the layer IDs and takes them again. Both seeds come from one set, so
 * the second also holds what the first does.
 */
#include "document/image/image.h"
#include "document/layers/pixel_layer.h"
#include "format/resources/document_resources.h"
#include "format/resources/image_resource_set.h"
#include "foundation/progress/progress_scope.h"
#include "fuzz/seeds/seeds.h"
#include "tests/support/byte_streams.h"
#include "web/data/document_web_data.h"
#include "web/data/image_doc_data.h"

namespace gvf::fuzz {
namespace {

constexpr int32_t kLengthSize = 4;

// The blocks of the section, without the length before them.
std::vector<uint8_t> SectionOf(const ImageResourceSet& resources) {
  const std::vector<uint8_t> bytes = WrittenBytes([&](SWriteStream& out) {
    LProgressScope progress;
    resources.WriteSection(out, progress);
  });
  // WriteSection puts a length of four bytes first, which is skipped here. The bytes must number
  // at least four for this range to be valid.
  return {bytes.begin() + kLengthSize, bytes.end()};
}

}  // namespace

Seeds WebResourceSeeds() {
  Seeds seeds;
  CImage document(8, 8);
  for (int32_t i = 0; i < 3; ++i) {
    document.AddLayer(std::make_unique<Teluvar::PixelLayer>(&document, document.GetColorSpace(),
                                                            LayerName(), document.GetBounds(), 0,
                                                            255, document.NewLayerID()));
  }
  // Two of the three layers are linked and the last is left out, so linked and unlinked layers
  // both occur.
  document.LinkLayers(document.GetLayer(0), document.GetLayer(1));
  CImageDocData webData;
  webData.SetGeneralText(1, UnicodeString("caption"));
  webData.SetNamedSliceSelection(UnicodeString("buttons"), {2, 3});
  webData.GetMutableSliceList().SetBounds(document.GetBounds());
  webData.GetMutableSliceList().NewUserSlice(ESliceType::kImage, GRect(1, 1, 5, 5));
  GuideList guides;
  guides.AddGuide({GuideOrientation::kVertical, 4});
  webData.SetGuides(guides);

  ImageResourceSet resources;
  WriteWebDataResources(document, webData, resources);
  // This copy has to be taken before the layer IDs are written, or the two seeds would be the
  // same.
  seeds["web-data"] = SectionOf(resources);
  // The IDs of layers whose records had none.
  WriteLayerIDsResource(document, resources);
  seeds["web-data-layer-ids"] = SectionOf(resources);
  return seeds;
}

}  // namespace gvf::fuzz
