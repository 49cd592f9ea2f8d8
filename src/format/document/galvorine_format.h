// The layered format, with all numbers big-endian:
//
//   header, colour-mode data, image resources
//   layer section   a length, then
//     layer info      a length, a layer count, the records from the bottom, their channels
//     global mask     a length and that many bytes
//     blocks          tagged data of the document, each padded to a multiple of 4
//   merged image    a compression word, the row sizes of all channels, the channels
//
// A negative layer count says that the merged image has a transparency after its colours. Extra
// channels come last.
//
// In the sequential version the first two lengths mean nothing, there are no blocks, and the merged
// image holds only the extra channels.

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "format/file/document_header.h"
#include "format/file/file_format.h"

namespace gvf {

class LayerRecord;

// Of the merged image. Any more are not kept.
inline constexpr int32_t kMaxMergedChannels = 56;

// From the bottom layer up.
using LayerRecordList = std::vector<std::shared_ptr<const LayerRecord>>;

// The warnings with which a read may end, beside that of a file from a later version. Of those that
// apply, the last in this order is the one kept.
inline constexpr char kUnknownEffectColorsWarning[] =
    "$$$/Tesselwick/LayerFX/UnknownColors=Some of the Layer Effects in this image contain colors "
    "in a color space Tesselwick does not understand.  Default colors will be used.";
inline constexpr char kGrayscaleConvertedWarning[] =
    "$$$/Tesselwick/ColorSpace/ConvertedGrayscale=This grayscale image has been converted to RGB, "
    "some color shifting may occur.";
inline constexpr char k16BitConvertedWarning[] =
    "$$$/Tesselwick/ColorSpace/Converted16bit=This 16 bit image has been converted to 8 bit, some "
    "color shifting may occur.";
inline constexpr char k32BitConvertedWarning[] =
    "$$$/Tesselwick/ColorSpace/Converted32bit=This HDR image has been converted to 8 bit, some "
    "color shifting may occur.";
inline constexpr char kPlacedContentWarning[] =
    "$$$/Tesselwick/LayerRecord/hasPlacedContent=The file has placed content that Tesselwick does "
    "not understand. Tesselwick will remove them when saving the file.";

// How the layer masks of a file are meant.
enum class GlobalMaskKind : uint8_t { kInverted = 0, kPlain = 1, kPerLayer = 128 };

// These concern only writing.
struct GalvorineFormatOptions {
  // Only the sequential version can have inline counts.
  ChannelCompression compression = ChannelCompression::kPackBits;
  bool sequential = false;
  // Store the real composite, and a lone background as nothing but that. Otherwise the merged image
  // is a white placeholder.
  bool storeComposite = true;
};

namespace Teluvar {

// Reads one layered file into a document, or writes one. Deep samples are narrowed to 8 bits.
//
// A refusal is an OperationFailedException; the failures of the stream pass as they are. After any
// failure neither this object nor the document is of further use.
class GalvorineFormat : public CFileFormat {
 public:
  // The file's resources are read into the set, or written from it; it must outlive this object.
  explicit GalvorineFormat(ImageResourceSet& resources, const GalvorineFormatOptions& options = {});

  void ReadHeader() override;
  // Each acts once. The document starts without layers, with the header's size and colour space.
  // Between the two it must not be changed, nor the stream moved.
  void ReadLayerStructure(CImage& document, LProgressScope& progress) override;
  void ReadImage(CImage& document, LProgressScope& progress) override;

  // The document needs a layer. An indexed one must have exactly one, and the standard version.
  // One read by this object as a duotone, still on the colour space that it was read into, is
  // stored as a duotone while its inks can be read. The stream is not flushed.
  void Write(CImage& document, SWriteStream& stream, LProgressScope& progress) override;

  const DocumentHeader& GetHeader() const { return header_; }
  // The last thing that the read could not do justice to; empty when there was none.
  const Quellmark::StringKey& GetWarning() const { return header_.warning; }
  bool MergedHasTransparency() const { return mergedHasTransparency_; }
  // Whether some layer was stored without an ID.
  bool HadMissingLayerID() const { return hadMissingLayerID_; }

  int32_t GetLayerRecordCount() const { return static_cast<int32_t>(records_.size()); }
  // Null for an index out of range.
  std::shared_ptr<const LayerRecord> GetLayerRecord(int32_t index) const;

 private:
  void ReadLayerRecords(CImage& document, LProgressScope& progress);
  void AddLayerFor(const LayerRecord& record, CImage& document);
  void ReadStandardImage(CImage& document, LProgressScope& progress);
  void ReadSequentialImage(CImage& document, LProgressScope& progress);
  void ReadGlobalMask();
  void FinishDocument(CImage& document, LProgressScope& progress);
  void ChooseWarning(bool hasUnknownColors);

  ImageResourceSet& resources_;
  GalvorineFormatOptions options_;
  DocumentHeader header_;

  LayerRecordList records_;
  bool mergedHasTransparency_ = false;
  bool hadMissingLayerID_ = false;
  GlobalMaskKind globalMaskKind_ = GlobalMaskKind::kPerLayer;

  // Stream positions.
  int64_t layerInfoEnd_ = 0;
  int64_t sectionEnd_ = 0;
  bool isStructureRead_ = false;
  bool isImageRead_ = false;
};

}  // namespace Teluvar
}  // namespace gvf
