// Files from the document model and its writer, which alone know how frames and comps are stored.

#include "color/spaces/registry.h"
#include "document/animation/animation.h"
#include "document/layers/indexed_layer.h"
#include "format/comps/comps_resource.h"
#include "fuzz/seeds/seeds.h"
#include "fuzz/seeds/styles.h"
#include "tests/support/document_files.h"
#include "tests/support/effect_layers.h"

namespace gvf::fuzz {
namespace {

// A masked shape in a group, over a background. The first comp changes all of their settings.
std::vector<uint8_t> DocumentWithComps(ImageMode mode, const GalvorineFormatOptions& options) {
  CImage image(16, 16, FindColorSpace(mode, 8));
  AddBackground(image);
  AddGroup(image, [&] {
    CLayer& shape = AddShapeLayer(image, Disc({7, 7}, 3));
    GiveLayerMask(shape, Disc({8, 8}, 2), 255);
    shape.SetVectorMask(SeedPaths().at("box"));
  });

  Teluvar::Animation& animation = GetAnimation(image);
  const int32_t changed = animation.NewCompState();
  const int32_t plain = animation.NewCompState();
  for (const int32_t position : {2, 3}) {
    const CLayer& layer = image.GetLayer(position);
    animation.SetCompLayerSettings(ChangedSettings(layer.GetSettings()), layer.GetID(), changed);
  }
  animation.DuplicateFrame(0, kAppendFrame, kBaseFrameSet);
  image.GetLayer(2).SetOpacity(99);

  Korr::CompList comps;
  comps.InsertComp({.name = u"Changed", .capturedInfo = kEveryAspect, .id = changed}, -1);
  comps.InsertComp({.name = u"Plain", .capturedInfo = kEveryAspect, .id = plain}, -1);
  comps.SetLastAppliedID(plain);
  ImageResourceSet resources;
  WriteCompsResource(comps, image, resources);
  return WrittenDocument(image, options, resources);
}

// An indexed document is stored as its indexes: the reader makes them its background again.
std::vector<uint8_t> IndexedDocument() {
  CImage image(16, 16);
  const NativeQuad colors[] = {NativeQuad::FromRGB(7, 8, 9), NativeQuad::FromRGB(200, 100, 0),
                               NativeQuad::FromRGB(1, 1, 1, 0)};
  AddOnTop(image, std::make_unique<Teluvar::IndexedLayer>(&image, DefaultLayerName(1), true,
                                                          image.GetBounds(), BlendMode::kNormal,
                                                          255, ColorTable(colors), 0, 2))
      .FillRect({2, 3, 12, 9}, 1);
  return WrittenDocument(image);
}

}  // namespace

void AddWrittenFiles(Seeds& seeds) {
  seeds["comps-rgb"] = DocumentWithComps(ImageMode::kRGB, {});
  seeds["comps-gray"] = DocumentWithComps(ImageMode::kGray, {.storeComposite = false});
  seeds["sequential-rgb"] = DocumentWithComps(ImageMode::kRGB, {.sequential = true});
  seeds["sequential-inline-counts"] = DocumentWithComps(
      ImageMode::kGray,
      {.compression = ChannelCompression::kPackBitsInlineCounts, .sequential = true});
  seeds["indexed-background"] = IndexedDocument();
}

}  // namespace gvf::fuzz
