// A file format of bare RGB rows, for the tests of what hands documents to a format of flat images
// without caring how it codes them: it keeps every byte, so pixels can be compared exactly.

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/image/image.h"
#include "document/layers/pixel_layer.h"
#include "format/file/file_format.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/array/image_tile_array.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {

class RawRGBFormat final : public CFileFormat {
 public:
  static constexpr int kChannels = 3;

  // Columns and rows, then the composite's red, green and blue planes.
  void Write(CImage& document, SWriteStream& stream, LProgressScope& progress) override {
    ++writes;
    Teluvar::ImageTileArray composite(document.GetColorSpace());
    document.GetComposite(composite, progress);
    const GRect bounds = composite.GetBounds();
    stream.WriteInt32(bounds.Width());
    stream.WriteInt32(bounds.Height());
    std::vector<uint8_t> plane(static_cast<size_t>(bounds.Width()) * bounds.Height());
    for (int channel = 0; channel < kChannels; ++channel) {
      composite.ReadChannelPixels(bounds, plane.data(), bounds.Width(), 1, channel);
      stream.Write(static_cast<int64_t>(plane.size()), plane.data());
    }
  }

  void ReadHeader() override {
    const int32_t columns = Stream().ReadInt32();
    const int32_t rows = Stream().ReadInt32();
    SetDimensions(rows, columns, 8);
  }

  void ReadImage(CImage& document, LProgressScope&) override {
    const GRect bounds = document.GetBounds();
    auto layer = std::make_unique<Teluvar::PixelLayer>(
        &document, document.GetColorSpace(), LayerName(), bounds, 255, 255, document.NewLayerID());
    std::vector<uint8_t> plane(static_cast<size_t>(bounds.Width()) * bounds.Height());
    for (int channel = 0; channel < kChannels; ++channel) {
      Stream().Read(static_cast<int64_t>(plane.size()), plane.data());
      layer->WriteTileRect(bounds, channel, plane.data(), bounds.Width(), 1);
    }
    document.AddLayer(std::move(layer));
  }

  int writes = 0;
};

}  // namespace gvf
