#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "document/layers/layer_types.h"
#include "format/library/cw_exception.h"
#include "format/library/cw_image_format.h"
#include "format/library/cw_read_stream.h"
#include "format/resources/image_resource_set.h"
#include "foundation/blend_mode.h"
#include "foundation/text/string_pair.h"
#include "paths/model/path_ref.h"
#include "streams/memory/vm_buffer.h"

namespace gvf {

class CImage;
class CWDocument;
class CWFastGalvorine;
class CWFastGalvorineWriter;
class LayerComps;
class LayerRecord;
class LProgressScope;
class TiledChannel;
struct ChannelInfo;

namespace Carrowdeane {
class LGalvorineFormat;
}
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

  // --- The document, which is loaded only as far as it is needed
  //
  // Loading fails only with CWException, and then forgets all that was loaded, changes included,
  // so that the next call starts afresh. A bitmap never has a document.

  // The layers without their pixels.
  void EnsureLayers();
  void EnsureDocument(LProgressScope& progress);
  // Unless the stored composite is in use, merges all layers into one. `matte` may be null.
  void EnsureFlattened(const SharedColor* matte);
  int32_t GetLoadedLayerCount();

  // Both finish the load. Null until one of the above, or BeginWrite, has made the document.
  CImage* GetImage();
  Carrowdeane::LGalvorineFormat* GetResourceAccess();
  // Those of the document, once there is one.
  ImageResourceSet& GetResources() { return resources_; }
  void InvalidateAll();

  // --- Layers. Positions count from 0 at the bottom. The document's own failures, as for a bad
  // position, pass as they are.

  // Without a document these answer 0, kNoLayerID, kNoPosition, nothing, kOther and false.
  int32_t GetLayerCount();
  LayerID GetLayerIDAt(int32_t position);
  int32_t GetLayerPosition(LayerID id);
  std::optional<LayerKind> GetLayerKind(int32_t position);
  SectionType GetSectionType(int32_t position);
  bool IsLayerVisibleAt(int32_t position);

  // All others throw CWException without one.
  CLayer& GetLayer(int32_t position);
  LayerID GetLayerID(int32_t position);
  SStringPair GetLayerName(int32_t position);
  SStringPair GetLayerNameByID(LayerID id);
  bool IsAdjustmentLayer(int32_t position);
  bool IsFillLayer(int32_t position);
  bool IsSectionDivider(int32_t position);
  bool IsSettingsQueryFlag(int32_t position);

  bool IsVisible(int32_t position);
  void SetVisible(int32_t position, bool visible, bool notify = true);
  bool IsClipped(int32_t position);
  BlendMode GetBlendMode(int32_t position);
  void SetBlendMode(int32_t position, BlendMode mode);
  uint8_t GetOpacity(int32_t position);
  void SetOpacity(int32_t position, uint8_t opacity);
  bool HasActiveEffects(int32_t position);

  bool IsInGroup(int32_t position) { return GetLayerDepth(position) > 0; }
  // The number of groups around the layer.
  int32_t GetLayerDepth(int32_t position);
  // Of the innermost group; 0 when there is none.
  LayerID GetEnclosingGroupID(int32_t position);

  // Even with its effects.
  bool IsLayerEmpty(int32_t position);
  // The part of the image that content, masks and effects take up; empty for a bad position.
  GRect GetLayerBounds(int32_t position);

  bool HasLayerMask(int32_t position);
  bool IsLayerMaskEnabled(int32_t position);
  void SetLayerMaskEnabled(int32_t position, bool enabled);
  bool IsLayerMaskLinked(int32_t position);
  // Into one plane whose pixels are `columnBytes` and whose rows are `rowBytes` apart.
  void ReadLayerMask(const PlaneReadRequest& request, int32_t position);

  bool HasVectorMask(int32_t position);
  bool IsVectorMaskEnabled(int32_t position);
  void SetVectorMaskEnabled(int32_t position, bool enabled);
  GVPathRef GetVectorMask(int32_t position);
  void SetVectorMask(int32_t position, const GVPathRef& path);

  // The records as the file has them; an empty one past the end.
  int32_t GetLayerRecordCount();
  LayerRecord GetLayerRecord(int32_t index);

  // --- The document's extra channels, from index 0. See CImage.

  // 0 for a bitmap.
  int32_t GetDocChannelCount();
  uint32_t NewChannelID();
  // A new channel of zeros; an index beyond the last appends it.
  void InsertChannel(int32_t index, const ChannelInfo& info);
  void RemoveChannel(int32_t index);
  SStringPair GetChannelName(int32_t index);
  void SetChannelName(int32_t index, const SStringPair& name);
  ChannelInfo GetChannelInfo(int32_t index);
  void SetChannelInfo(int32_t index, const ChannelInfo& info);
  void ReadChannelPixels(int32_t index, const GRect& rect, uint8_t* destination, ptrdiff_t rowBytes,
                         ptrdiff_t stride);
  void WriteChannelPixels(int32_t index, const GRect& rect, const uint8_t* source,
                          ptrdiff_t rowBytes, ptrdiff_t stride);
  TiledChannel GetChannel(int32_t index);
  void SetChannel(int32_t index, const TiledChannel& channel);
  TiledChannel GetChannelByID(uint32_t id);
  uint32_t GetChannelID(int32_t index);
  // -1 when nothing matches.
  int32_t FindChannelIndex(uint32_t id);
  int32_t FindChannelByName(const SStringPair& name);

  // --- Layer comps. These fail only with CWException. Without a document there are none.

  int32_t GetCompCount();
  int32_t GetCompID(int32_t index);
  UnicodeString GetCompName(int32_t index);
  UnicodeString GetCompComment(int32_t index);
  // An index, or -1.
  int32_t GetLastAppliedComp();
  void ApplyComp(int32_t compID, LProgressScope& progress);
  // Only shows and hides, which is quick however intricate the masks that the comp would move.
  void ApplyCompVisibility(int32_t compID, LProgressScope& progress);

  // --- Writing through a document
  //
  //   BeginWrite
  //   for each layer, from the bottom:  AddLayer, ReadNextPlanes with its pixels,
  //                                     perhaps AddLayerMask and ReadNextPlanes again, EndLayer
  //   WriteDocument
  //
  // The members of a group come after EndGroup, which is its lower end, and before BeginGroup. A
  // request holds the planes one after the other, each with rows of `rowBytes`.

  // Without `useDocument` this is BeginStreamedWrite, and AddLayer is AddStreamedLayer.
  void BeginWrite(bool useDocument, std::span<const uint8_t> profile);
  // A pixel layer, a fill layer or a section divider. Answers its ID, or kNoLayerID when streaming.
  LayerID AddLayer(const GRect& rect, const SStringPair& name, LayerType type);
  LayerID AddLayer(const GRect& rect, std::string_view name, LayerType type);
  void AppendLayer(std::unique_ptr<CLayer> layer);
  void BeginGroup(const GRect& rect, const SStringPair& name, bool closed);
  void EndGroup(const GRect& rect);

  // These concern the current layer. AddLayerMask answers false when there is none.
  CLayer& GetCurrentLayer() { return GetLayer(currentLayer_); }
  bool AddLayerMask(const GRect& rect, uint8_t defaultColor);
  // Laid out as for ReadLayerMask.
  void WriteLayerMask(const PlaneReadRequest& request);
  void SetLayerMaskLinked(bool linked);
  void SetLayerMaskAsGlobalMask(bool isGlobal);

  // Also of a document that was read. They do nothing during a streamed write.
  virtual void WriteDocumentTo(LProgressScope& progress, FilePort& port);
  virtual void WriteDocument(LProgressScope& progress) { WriteDocumentTo(progress, stream_); }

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
  enum class PlaneOperation {
    kNone,
    kDocumentLayer,
    kLayerMask,
    kMeasureLayer,
    kWriteLayer,
    kMeasureMerged,
    kWriteMerged
  };

  void ReadLayerSummary();
  void ChooseComposite();
  bool IsAlwaysStored() const;
  ImageResourceSet ReadStoredResources();

  // For reading; made on first use.
  CWDocument& OpenDocument();
  // These throw when there is no document. The others load it as far as they must.
  CWDocument& Document();
  const CImage& LayerStructure();
  CImage& WholeImage();
  LayerComps& Comps();
  const CLayer& LayerWithoutPixels(int32_t position);
  void ReadComputedPlanes(const PlaneReadRequest& request, bool matted);

  void AddSectionDivider(const GRect& rect, const SStringPair& name, SectionType type);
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

  ImageResourceSet resources_;
  std::unique_ptr<CWDocument> document_;

  std::unique_ptr<CWFastGalvorineWriter> streamingWriter_;
  PlaneOperation planeOperation_ = PlaneOperation::kNone;
  int32_t layersAdded_ = 0;
  int32_t currentLayer_ = 0;
};

}  // namespace gvf
