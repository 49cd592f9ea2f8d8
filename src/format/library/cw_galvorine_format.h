#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "format/library/cw_exception.h"
#include "format/library/cw_image_format.h"
#include "format/library/cw_read_stream.h"
#include "streams/memory/vm_buffer.h"

namespace gvf {

class CWFastGalvorine;
class CWFastGalvorineWriter;
class ImageResourceSet;
class PathEnumSink;

// The front of the format library: one layered file, to be read or written. It answers what it can
// from the header and the image resources, and serves bands from the file's stored composite when
// that will do.
//
// Its own refusals are CWExceptions. The failures of the port, and those of the document reader
// while the file is being opened, pass as they are. The core must be running.
class CWGalvorineFormat : public CWImageFormat {
 public:
  // Opens a file for reading; the port must outlive the front. With `fastComposite` the stored
  // composite is used if it is real; bitmap and indexed files always use it. A file of an
  // unsupported mode or depth does open, so that GetHeaderSummary can say what is wrong with it.
  CWGalvorineFormat(FilePort& stream, bool fastComposite);
  // For writing. The resolution is in dots per inch, 16.16.
  CWGalvorineFormat(FilePort& stream, int32_t rows, int32_t columns, int32_t resolution,
                    ImageMode mode);
  ~CWGalvorineFormat() override;

  // Reads the header and the resources again. A stored composite that is in use stays in use.
  void Open();
  // Both open the file again.
  void SetFastComposite(bool fast);
  void SetComputedComposite(bool computed) { SetFastComposite(!computed); }

  FilePort& GetStream() const { return stream_; }
  // For reading any part of the file; its position is free to be changed.
  LazyBufferedReader& GetReader() { return reader_; }

  // --- The image

  // Whether signature, version, mode and depth are all supported. Every output is optional. The
  // flags say how far the test came; `depth` is at most 8. A file of under 30 bytes leaves `depth`
  // and `mode` alone.
  bool GetHeaderSummary(bool* signatureOk, bool* modeOk, bool* depthOk, int32_t* depth,
                        ImageMode* mode);

  int32_t GetRows() const { return header_.rows; }
  int32_t GetColumns() const { return header_.columns; }
  // Dots per inch, 16.16.
  int32_t GetHorizontalResolution() const { return resolution_.horizontal; }
  int32_t GetVerticalResolution() const { return resolution_.vertical; }
  ImageMode GetMode() const { return header_.mode; }
  // The mode of the planes that are served: indexed images arrive as RGB.
  ImageMode GetHostMode() const;
  uint16_t GetStoredDepth() const { return storedDepth_; }

  // All but GetExtraChannelCount throw for an unknown mode. They describe the planes that are
  // served, so a deep sample has 8 bits and an indexed image three colour channels.
  int32_t GetBitsPerSample() const;
  int32_t GetColorChannelCount() const;
  int32_t GetExtraChannelCount() const { return extraChannels_; }
  int32_t GetChannelCount() const { return GetColorChannelCount() + extraChannels_; }
  // What ReadPlanes can fill: every channel of a stored composite, or the colours and the
  // transparency of a computed one.
  int32_t GetPlaneCount() const;
  int32_t GetBytesPerPixel() const;

  bool HasLayers() const { return hasLayers_; }
  // Whether the first extra channel is the stored composite's transparency.
  bool MergedHasTransparency() const { return mergedHasTransparency_; }

  // --- The composite

  bool IsCompositeComputed() const { return !streamingReader_; }
  // Whether the merged image shows the document, rather than being a placeholder. Unless the file
  // says so itself, this is judged by a few of its rows.
  bool IsCompositeReal();
  bool IsStoredCompositeReal() { return fastComposite_ && IsCompositeReal(); }

  // Fills a planar buffer with 8-bit samples, or with bits for a bitmap. CMYK planes arrive with
  // 255 as full ink. Bytes that pad a row are left alone. An area or a plane outside the image, or
  // rows too short for the area, throw CWException.
  void ReadPlanes(const PlaneReadRequest& request, bool matted,
                  AlphaHandling alphaHandling) override;
  // The same from the merged image as it is, even when the composite is computed.
  void ReadStoredPlanesOnce(const PlaneReadRequest& request);

  // --- Image resources

  // Of the first resource with that id, whatever its signature; 0 when there is none.
  uint32_t GetResourceSize(ResourceID id);
  // Its first `count` bytes, which it must have. False when there is none.
  bool ReadResource(ResourceID id, void* buffer, uint32_t count);
  void EnumerateResources(CWResourceFunc& callback);
  // The saved paths, in the image's pixels.
  void EnumeratePaths(PathEnumSink& sink, bool clippingPathOnly);

  uint32_t GetICCProfileSize() override;
  bool ReadICCProfile(void* buffer, uint32_t count) override;

  // The resource as the document has it: the last with that id and the editor's signature. Empty
  // when there is none.
  VMBuffer GetDocumentResource(ResourceID id);

  const std::optional<DuotoneAltColors>& GetDuotoneAltColors() const { return duotoneAltColors_; }
  const SpotAltColorArray& GetSpotAltColors() const { return spotAltColors_; }

  // --- Writing without a document
  //
  // Every plane is handed to ReadNextPlanes twice, first to be measured and then to be written:
  //
  //   BeginStreamedWrite
  //   for each layer, from the bottom:  AddStreamedLayer
  //   for each layer:  BeginLayerPixels, planes, SelectLayerPlaneWriter, planes, EndLayer
  //   BeginMergedImage, planes, SelectMergedPlaneWriter, planes, EndMergedImage
  //
  // The file is complete, and flushed, when EndMergedImage returns.

  // `profile` may be empty. Bitmap, indexed and multichannel images cannot be written this way.
  void BeginStreamedWrite(std::span<const uint8_t> profile);
  // The layer has the image's colour channels and a transparency.
  void AddStreamedLayer(std::string_view name);
  void BeginLayerPixels(const GRect& rect, std::string_view name);
  void SelectLayerPlaneWriter() { planeOperation_ = PlaneOperation::kWriteLayer; }
  void EndLayer();
  void BeginMergedImage();
  void SelectMergedPlaneWriter() { planeOperation_ = PlaneOperation::kWriteMerged; }
  void EndMergedImage();

  void ReadNextPlanes(const PlaneReadRequest& request) override;

  // The position, from the bottom, of the layer whose pixels are being written.
  int32_t GetCurrentLayerIndex() const { return currentLayer_; }

 private:
  // What ReadNextPlanes does.
  enum class PlaneOperation { kNone, kMeasureLayer, kWriteLayer, kMeasureMerged, kWriteMerged };

  void ReadLayerSummary();
  void ChooseComposite();
  bool IsAlwaysStored() const;
  ImageResourceSet ReadStoredResources();

  CWFastGalvorineWriter& StreamingWriter();
  void RequireCurrentLayerAdded() const;

  FilePort& stream_;
  LazyBufferedReader reader_;
  bool fastComposite_ = false;

  FileHeader header_;
  uint16_t storedDepth_ = 0;
  ResolutionInfo resolution_;
  std::optional<DuotoneAltColors> duotoneAltColors_;
  SpotAltColorArray spotAltColors_;
  int32_t extraChannels_ = 0;
  bool hasLayers_ = false;
  bool mergedHasTransparency_ = false;

  bool versionChecked_ = false;
  std::optional<bool> hasRealMergedData_;             // None when the file does not say.
  std::unique_ptr<CWFastGalvorine> streamingReader_;  // None when the composite is computed.
  // That of ReadStoredPlanesOnce, kept so that the row table is not read again for every band.
  std::unique_ptr<CWFastGalvorine> storedPlanesReader_;

  std::unique_ptr<CWFastGalvorineWriter> streamingWriter_;
  PlaneOperation planeOperation_ = PlaneOperation::kNone;
  int32_t layersAdded_ = 0;
  int32_t currentLayer_ = 0;
};

}  // namespace gvf
