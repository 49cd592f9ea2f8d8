#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "format/document/galvorine_format.h"
#include "format/layers/channel_rows.h"
#include "pixels/storage/array/image_tile_array.h"
#include "style/toning/float_toning.h"

namespace gvf {

class CLayer;
class LayerChannelData;

// Reads the pixels of a layered file into its document, as 8-bit samples. It needs no more memory
// than a few scratch blocks beside that of the result, and changes each layer only once.
class PixelReader {
 public:
  PixelReader(SReadStream& stream, const DocumentHeader& header, CImage& document)
      : stream_(stream), header_(header), document_(document) {}

  // The document has a layer for each record. The channels must end by the stream position `end`.
  // Also gives the layers their vector masks, and new IDs to those that share one.
  void ReadLayerChannelData(const LayerRecordList& records, int64_t end, LProgressScope& progress);

  // Adds the extra channels, and the colours as the background if the document has no layers.
  void ReadMergedImage(const ImageResourceSet& resources, bool hasTransparency,
                       LProgressScope& progress);

 private:
  // The float channels of red, green and blue, which are toned together once all have been found.
  using FloatChannels = std::array<std::optional<ChannelRows>, 3>;

  bool IsFloatRGB() const;

  void ReadLayer(const LayerRecord& record, int64_t end, CLayer& layer);
  std::optional<ChannelRows> OpenLayerChannel(const LayerRecord& record,
                                              const LayerChannelData& channel, bool isWanted,
                                              int64_t end);
  void ReadColorChannel(ChannelRows rows, int32_t index, Teluvar::ImageTileArray& tiles,
                        FloatChannels* deferred);
  void ReadChannelRowsInto(ChannelRows rows, TiledChannel& channel,
                           const ToningOptions* toning = nullptr);
  void ToneFloatChannels(FloatChannels& channels, Teluvar::ImageTileArray& tiles);

  class MergedChannels;
  void ReadBackground(MergedChannels& channels);
  void ReadIndexedBackground(MergedChannels& channels);

  SReadStream& stream_;
  const DocumentHeader& header_;
  CImage& document_;
  std::optional<LuminanceWeights> weights_;
};

}  // namespace gvf
