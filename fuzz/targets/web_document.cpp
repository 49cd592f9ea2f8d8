/*
 * Builds a small image with two pixel layers, slices and an image map, and carries its frames,
 * rollovers and layer states to a stored form and back. Store and Load are the two directions.
 * CheckRoundTrip runs both twice and compares the results as flat bytes, ending the program when
 * they differ.
 */
#include "fuzz/targets/web_document.h"

#include <cstdlib>
#include <memory>

#include "document/layers/pixel_layer.h"
#include "foundation/progress/progress_scope.h"
#include "tests/support/byte_streams.h"
#include "web/data/web_data_resources.h"
#include "web/imagemaps/image_map_list.h"
#include "web/slices/slice_list.h"

namespace gvf::fuzz {
namespace {

CLayer& AddLayer(CImage& image, const GRect& bounds) {
  return image.AddLayer(std::make_unique<Teluvar::PixelLayer>(
      &image, image.GetColorSpace(), DefaultLayerName(1), bounds, 0, 255, image.NewLayerID()));
}

std::vector<uint8_t> SectionOf(const ImageResourceSet& resources) {
  LProgressScope progress;
  return WrittenBytes([&](SWriteStream& stream) { resources.WriteSection(stream, progress); });
}

}  // namespace

CImageDocData SmallWebData() {
  CImageDocData webData;
  // This is a copy, so the slices added to it reach the web data only through SetSliceList.
  SliceList slices = webData.GetSliceList();
  slices.SetBounds({0, 0, 16, 16});
  slices.NewUserSlice(ESliceType::kImage, {0, 0, 8, 8});
  slices.NewUserSlice(ESliceType::kNoImage, {8, 8, 16, 16});
  webData.SetSliceList(slices, false);
  CImageMapList maps;
  maps.AddRectangle({1, 1, 9, 9});
  webData.SetImageMapList(maps, false);
  return webData;
}

// Members are initialised in the order of their declaration, so the image exists before the first
// layer is added and bound to the reference; the second layer follows in the body.
WebDocument::WebDocument() : layer(AddLayer(image, {0, 0, 8, 8})) {
  AddLayer(image, {4, 4, 16, 16});
}

WebDocument::Stored WebDocument::Store() {
  Stored stored;
  WriteFrameResources(image, webData, stored.resources);
  stored.layerStates =
      WrittenBytes([&](SWriteStream& stream) { animation.WriteLayerFrameStates(stream, layer); });
  return stored;
}

std::vector<uint8_t> WebDocument::StoredBytes() {
  const Stored stored = Store();
  std::vector<uint8_t> bytes = SectionOf(stored.resources);
  bytes.insert(bytes.end(), stored.layerStates.begin(), stored.layerStates.end());
  return bytes;
}

void WebDocument::Load(const Stored& stored) {
  animation.ResetFrames();
  webData = SmallWebData();
  animation.ReadLayerFrameStates(ByteSource(stored.layerStates).Stream(), *image.GetColorSpace(),
                                 LayerSettings::kCurrentForm);
  ReadFrameResources(stored.resources, image, webData, /*keepVisible=*/false);
}

void WebDocument::CheckRoundTrip() {
  // The first load may still change the form, so the comparison starts from the bytes stored after
  // it.
  Load(Store());
  const std::vector<uint8_t> first = StoredBytes();
  Load(Store());
  if (StoredBytes() != first) std::abort();
}

}  // namespace gvf::fuzz
