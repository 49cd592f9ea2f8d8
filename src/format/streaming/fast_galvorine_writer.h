#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "format/library/cw_write_stream.h"
#include "format/streaming/packed_row_table.h"

namespace gvf {

// The streaming writer: it writes an 8-bit layered file without building a document, and without
// keeping any pixels. For that it sees every row twice, to measure and then to write it:
//
//   BeginWrite
//   for each layer, from the bottom:  AddLayerRecord
//   for each layer:  BeginLayerPixels, MeasureLayerPlane..., WriteLayerPlane..., EndLayer
//   BeginMergedImage, MeasureMergedPlane..., WriteMergedPlane..., EndMergedImage
//
// A request gives whole rows of one plane, counted from the first of the layer or the image. With
// its alpha flag, plane 0 is the transparency and the colours follow. A plane for which there is no
// channel is passed over.
class CWFastGalvorineWriter {
 public:
  // The port must outlive the writer. The resolution is in dots per inch, 16.16. A mode without
  // 8-bit colour channels, or whose file needs colour-mode data (indexed, duotone), throws
  // CWException, as does a size that files may not have.
  CWFastGalvorineWriter(FilePort& port, int32_t rows, int32_t columns, int32_t resolution,
                        ImageMode mode, uint16_t channels);

  // `profile` may be empty.
  void BeginWrite(std::span<const uint8_t> profile);

  // A layer with one channel more than the image has a transparency. Names are cut to 255 bytes.
  void AddLayerRecord(std::string_view name, uint16_t channelCount);

  // Name and channel count are those of the layer's record.
  void BeginLayerPixels(const GRect& rect, std::string_view name, uint16_t channelCount);
  void MeasureLayerPlane(const PlaneReadRequest& request);
  void WriteLayerPlane(const PlaneReadRequest& request);
  void EndLayer();

  // Throws CWException while a layer that was added has not ended.
  void BeginMergedImage();
  void MeasureMergedPlane(const PlaneReadRequest& request);
  void WriteMergedPlane(const PlaneReadRequest& request);
  // Completes and flushes the file.
  void EndMergedImage();

 private:
  void WriteResources(std::span<const uint8_t> profile);
  void WriteRecord(const GRect& rect, std::string_view name, uint16_t channelCount);
  void WriteLayerSectionLengths();

  std::optional<int32_t> LayerChannelOf(const PlaneReadRequest& request) const;
  std::optional<int32_t> MergedChannelOf(const PlaneReadRequest& request) const;
  int64_t LayerChannelPosition(int32_t channel);
  void SeekGrowingPort(int64_t position);

  CWWriteStream stream_;
  FileHeader header_;
  int32_t resolution_;

  int64_t layerSectionStart_ = 0;
  // Where each record begins, and then where the last one ends.
  std::vector<int64_t> recordPositions_;
  // Of the records and the finished layers' channel data: where the current layer's data begins.
  int64_t layerInfoEnd_ = 0;
  int32_t layersAdded_ = 0;
  int32_t layersWritten_ = 0;
  std::optional<PackedRowTable> layerRows_;

  int64_t mergedTablePosition_ = 0;
  std::optional<PackedRowTable> mergedRows_;
};

}  // namespace gvf
