/*
 * Makes one thumbnail resource from a small painted document and wraps its bytes in 2 by 2 RGB
 * files. The same data goes in under ID 1036 and under ID 1033, the latter after a resolution
 * resource, and a third file has the resolution but no thumbnail.
 */
#include <array>
#include <memory>

#include "document/image/image.h"
#include "document/layers/pixel_layer.h"
#include "format/file/file_format.h"
#include "format/resources/thumbnail_service.h"
#include "foundation/progress/progress_scope.h"
#include "fuzz/seeds/seeds.h"
#include "tests/support/byte_streams.h"
#include "tests/support/gvf_builder.h"

namespace gvf::fuzz {
namespace {

// The thumbnail resource of a small striped document.
std::vector<uint8_t> ThumbnailData() {
  constexpr int32_t kColumns = 24;
  constexpr int32_t kRows = 16;
  CImage image(kColumns, kRows);
  auto layer = std::make_unique<Teluvar::PixelLayer>(
      &image, image.GetColorSpace(), LayerName(), image.GetBounds(), 255, 255, image.NewLayerID());
  for (int channel = 0; channel < 3; ++channel) {
    std::vector<uint8_t> plane;
    for (int32_t y = 0; y < kRows; ++y)
      for (int32_t x = 0; x < kColumns; ++x)
        plane.push_back(static_cast<uint8_t>((x + y) * (channel + 3) * 4));
    // The samples wrap at 256: in channel 2 the last pixel, x 23 and y 15, is 38 * 5 * 4 = 760,
    // stored as 248. The planes have to be written before the layer is moved into the image, which
    // leaves this pointer empty.
    layer->WriteTileRect(image.GetBounds(), channel, plane.data(), kColumns, 1);
  }
  image.AddLayer(std::move(layer));
  const ThumbnailService& service = *GetThumbnailService();
  MemBlock data;
  LProgressScope progress;
  service.MakeThumbnail(data, image, progress, *service.NewThumbnailFormat());
  return BytesOf(data);
}

std::vector<uint8_t> FileWith(const std::vector<fixture::Resource>& resources) {
  fixture::File file(fixture::kRGB, 2, 2);
  file.resources = resources;
  // Three planes of four samples, one sample for each pixel of the 2 by 2 file.
  file.merged.assign(3, fixture::Plane(4, 255));
  return file.Build();
}

}  // namespace

Seeds ThumbnailSeeds() {
  const std::vector<uint8_t> data = ThumbnailData();
  return {{"newer", FileWith({{1036, data}})},
          {"older", FileWith({fixture::ResolutionResource(72, 72), {1033, data}})},
          {"none", FileWith({fixture::ResolutionResource(72, 72)})}};
}

}  // namespace gvf::fuzz
