#pragma once

// The JPEG file format object. One object reads one JPEG stream into a document, or writes one
// document's bottom layer as a JPEG stream. What it holds of a document beside the compressed image
// travels in application segments: the quality block with its texts, the EXIF and metadata blocks,
// the kept image resources and the colour profile in chunks. A damaged segment never fails a read:
// each reader drops what it cannot read and keeps what came before.
//
// Codec failures never leave the object as they are: exhausted memory is std::bad_alloc, anything
// else the format's compression error.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "format/file/file_format.h"
#include "format/resources/image_resource_set.h"
#include "foundation/geometry/rect.h"
#include "foundation/text/unicode_string.h"
#include "jpeg/codec/jpeg_ports.h"
#include "jpeg/format/jpeg_resolution.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "streams/memory/mem_block.h"

namespace gvf {

struct JPEGCodec;
class CFileFormatInfo;
class SWriteStream;

namespace Teluvar {
class PixelLayer;
}  // namespace Teluvar

// Which metadata a format reads or writes; indexes into JPEGMetadataFlags.
enum JPEGMetadataFlag : int {
  kJPEGTextsFlag = 0,
  kJPEGEXIFFlag = 1,
  kJPEGXMPFlag = 2,
  kJPEGSuppressXMPFlag = 5,
  kJPEGImageResourcesFlag = 6,
};
using JPEGMetadataFlags = std::array<uint8_t, 7>;

// How a write codes the image.
enum class JPEGCodingMode : int32_t { kBaseline = 0, kOptimised = 1, kProgressive = 2 };

// What a writing format is built from.
struct JPEGOptions {
  JPEGOptions(int32_t quality, bool progressive, bool optimised, float blurAmount, bool metadata,
              const UnicodeString& text1, const UnicodeString& text2, const UnicodeString& text3,
              const JPEGMetadataFlags& flags)
      : quality(quality),
        progressive(progressive),
        optimised(optimised),
        blurAmount(blurAmount),
        metadata(metadata),
        texts{text1, text2, text3},
        flags(flags) {}

  int32_t quality;  // 0 to 100; others are taken as the nearer end
  bool progressive;
  bool optimised;    // optimised Huffman tables; progressive files always have them
  float blurAmount;  // the radius of a Gaussian blur before writing; 0 for none
  bool metadata;     // write the texts of the quality block
  std::array<UnicodeString, 3> texts;
  JPEGMetadataFlags flags;
  JFIFDensity density;  // what the JFIF segment states
};

// How the decoder's four-component bands become RGB in their first three bytes: k' = (255 - k) *
// 0.4 truncated, each colour 255 - min(255, (255 - ink) + k'); the fourth byte becomes k'.
void ConvertCMYKToRGBRows(uint8_t* pixels, int32_t columns, int32_t rows);
using CMYKToRGBRowsRoutine = void (*)(uint8_t* pixels, int32_t columns, int32_t rows);
// The routine the reader uses; nothing changes it.
extern const CMYKToRGBRowsRoutine CMYKToRGBRowRoutine;
void CallCMYKToRGBRowRoutine(uint8_t* pixels, int32_t columns, int32_t rows);

// Puts raw row `row` (components and extra channels interleaved) into `pixels`.
using JPEGRowReader = std::function<void(int32_t row, uint8_t* pixels)>;

// Hands a whole image's raw rows to a codec whose compression has started, until the stream is
// complete: row after row from the top, and once more from the top when an optimised sequential
// encode cannot keep the blocks of its counting pass. Rows that are dithered as they are made come
// the same both times, as their noise is that of their place. Progress goes with the last feed of
// rows. A stream left without its end is the compression error.
void JPEGEncodeRows(JPEGCodec& codec, const JPEGRowReader& readRow, LProgressScope& progress);
// The same, the rows read from `raw`, which goes back to where it was for a second feed. A short
// read or a failed seek is the compression error.
void JPEGEncodeRawRows(JPEGCodec& codec, JPEGPortPair& raw, LProgressScope& progress);

// What a banded write asks of its picture: the red, green and blue of `rect`, one plane after the
// other, each with rows as wide as the rectangle. The bands come from the top down, and again from
// the top when the encode needs the rows twice: then in the same rectangles, and they must give
// the same pixels.
using JPEGBandSource = std::function<void(const GRect& rect, std::span<uint8_t* const, 3> planes)>;

// The chunks of a colour profile that a read has found, joined once it has seen them all.
class ICCChunkSet;

// The image resources that travel in the resource segment, in the order written: the caption
// record and three more. Built on first use, kept until the process ends.
void InitKeptResourceIDs();
std::vector<ResourceID> GetKeptResourceIDs();
bool IsKeptResourceID(ResourceID id);

// The decoder's marker callback: whether a segment is one that the format reads.
bool KeepJPEGMarker(const uint8_t* payload, int32_t marker, int32_t length);
// The same, in the form of the codec's markerCallback.
int KeepJPEGMarkerCallback(const uint8_t* payload, int32_t marker, int32_t length, void* context);

class CJPEGFormat : public CFileFormat {
 public:
  static constexpr int32_t kDefaultStoredQuality = 60;
  // The data of a profile's chunk as a write lays it out, and the most that a segment holds.
  static constexpr int32_t kICCChunk = 32000;
  static constexpr int32_t kLargestICCChunk = 65519;
  // A chunk's number and count are single bytes, so a write takes a profile of at most this size.
  static constexpr int32_t kMaxICCChunks = 255;
  static constexpr int64_t kMaxICCProfileSize = int64_t{kLargestICCChunk} * kMaxICCChunks;
  // What a segment holds after its length field and its six identifier bytes.
  static constexpr int32_t kMaxEXIFSize = 65527;
  static constexpr int32_t kMaxXMPSize = 65504;
  // The least that a band of decoded or raw rows holds.
  static constexpr int64_t kBandBytes = 147456;

  // For reading: stored quality 60, texts wanted, everything else empty.
  CJPEGFormat();
  // For writing, from the options.
  explicit CJPEGFormat(const JPEGOptions& options);
  ~CJPEGFormat() override;

  // --- Reading. ReadInfo (which the base calls as ReadHeader) comes first, then at most one of
  // the two decodes, over the same stream.

  void ReadHeader() override { ReadInfo(); }
  // Size, components, coding mode and the kept segments. A stream without an image fails with
  // UnknownException; components other than 1, 3 and 4 with the "BadJPEG" failure.
  void ReadInfo();
  // Into a new pixel layer on top of the document, without a name, in the document's colour
  // space: gray fills red, green and blue alike, CMYK goes through CMYKToRGBRowRoutine. A profile
  // is kept only for three components.
  void ReadImage(CImage& document, LProgressScope& progress) override;
  // The same pixels into the colour channels of a caller's array, which becomes opaque.
  void ReadImageTiles(Teluvar::ImageTileArray& tiles, LProgressScope& progress) override;

  int32_t GetComponents() const { return components_; }
  JPEGCodingMode GetCodingMode() const { return codingMode_; }

  // --- Writing

  // The bottom layer, which must be an RGB pixel layer, as a complete JPEG stream: blurred first
  // when the blur amount is above 0, which changes the layer. The stream is not flushed. Writes
  // once: resources 1058 and 1060 leave the set as they are copied into segments.
  void Write(CImage& document, SWriteStream& stream, LProgressScope& progress) override;
  // A picture of `columns` by `rows` from `source`, as the same stream, byte for byte, as Write
  // makes of a bottom layer of those pixels, blurred likewise when the blur amount is above 0. It
  // holds a band of rows at a time (grown by the blur's margin) beside what the codec keeps, which
  // is every coefficient for a progressive or optimised encode. The stream is not flushed.
  void WriteBands(int32_t columns, int32_t rows, const JPEGBandSource& source, SWriteStream& stream,
                  LProgressScope& progress);
  // Blurs the format's layer inside `rect` with the blur amount as radius.
  void ApplyBlur(const GRect& rect, LProgressScope& progress);
  // Lower quality where `mask` is low, down to `floorPercent` of the quality where it is 0. The
  // rectangle's left and top place the mask in the document.
  void SetZonedQuality(const TiledChannel& mask, int32_t floorPercent, const GRect& rect);

  int32_t GetQuality() const { return quality_; }
  int32_t GetScanCount() const { return scanCount_; }
  float GetBlurAmount() const { return blurAmount_; }

  // --- What travels beside the image. The first block is the ICC profile.

  bool HasFirstBlock() const override { return HasICCProfile(); }
  MemBlock GetFirstBlock() const override { return iccProfile_; }
  void SetFirstBlock(const MemBlock& profile) override { SetICCProfile(profile); }
  bool HasImageResources() const override { return true; }
  ImageResourceSet GetImageResources() const override { return resources_; }
  void SetImageResources(const ImageResourceSet& resources) override { resources_ = resources; }

  // How this format would write, for the caller to keep: the stored quality, the coding flags,
  // the texts and whether a profile is held.
  std::unique_ptr<CFileFormatInfo> GetFormatInfo() const;

  // --- The application segments

  // Hands every kept segment of the codec to its reader, then releases them all. A failure in any
  // of them ends the walk and is dropped.
  void ScanSavedMarkers(JPEGCodec& codec);
  // Readers of one segment's payload (identifier included); they never throw.
  void ReadDuckyBlock(const uint8_t* payload, int32_t length);
  void ReadImageResourceBlock(const uint8_t* payload, int32_t length);
  // Puts the chunk into `chunks`, where the payload is one; the scan makes the profile of them once
  // it has seen them all.
  void ReadICCChunk(const uint8_t* payload, int32_t length, ICCChunkSet& chunks);
  // The first EXIF segment's bytes after its identifier, all of them: a write puts them back as
  // they are, so that every segment, whatever wrote it, comes back byte for byte.
  void ReadExifBlock(const uint8_t* payload, int32_t length);
  // The densities and their unit, whatever they say; the thumbnail and the version are passed
  // over.
  void ReadJFIFBlock(const uint8_t* payload, int32_t length);
  void ReadXMPBlock(const uint8_t* payload, int32_t length);

  // Writers of complete segments. Content that a 16-bit segment length cannot hold, or a profile
  // larger than kMaxICCProfileSize, throws the compression error before anything is written.
  void WriteXMPBlock(SWriteStream& stream) const;
  void WriteImageResourceBlock(SWriteStream& stream) const;
  void WriteICCChunks(SWriteStream& stream) const;
  int32_t GetExifSize() const;

  // The segments that a write puts after SOI, in order: JFIF, EXIF when there is any, the quality
  // block, then the metadata, the kept resources and the profile when there are any. Resources
  // 1058 and 1060 leave the set when they are copied into segments, so a second write carries no
  // EXIF data and no metadata.
  std::vector<JPEGMarkerNode> MakeMarkerNodes();

  ImageResourceSet& GetResources() { return resources_; }
  const ImageResourceSet& GetResources() const { return resources_; }
  bool HasICCProfile() const { return iccProfile_.GetSize() != 0; }
  const MemBlock& GetICCProfile() const { return iccProfile_; }
  void SetICCProfile(const MemBlock& profile) { iccProfile_ = profile; }
  int32_t GetStoredQuality() const { return storedQuality_; }
  // Clamped to 0 to 100.
  void SetQuality(int32_t quality);
  bool HasMetadata() const { return metadata_; }
  void SetMetadata(bool metadata) { metadata_ = metadata; }
  JPEGMetadataFlags& Flags() { return flags_; }
  const JPEGMetadataFlags& Flags() const { return flags_; }
  const UnicodeString& GetText(int which) const { return texts_.at(static_cast<size_t>(which)); }
  void SetText(int which, const UnicodeString& text) {
    texts_.at(static_cast<size_t>(which)) = text;
  }
  // What a read found in the JFIF segment (the defaults without one), or what a write states.
  const JFIFDensity& GetDensity() const { return density_; }
  void SetDensity(const JFIFDensity& density) { density_ = density; }
  // The resolution that a read file states: its JFIF segment's, or where that states none or
  // states the EXIF data's rounded to whole numbers, its EXIF data's (ReadJPEGResolution).
  std::optional<ResolutionInfo> GetResolution() const;
  // What a write states: `resolution` in the JFIF segment, in whole dots per inch, and the same
  // in the resolution entries of EXIF data that states another one, where they can state it.
  // Without it, EXIF data is written as it was read.
  void SetResolution(const ResolutionInfo& resolution);
  // Whether the last write carried EXIF data whose resolution entries could not state the
  // resolution written, so that they state what they were read with.
  bool KeptEXIFResolution() const { return exifResolutionKept_; }
  // What the EXIF data of the last write states, as a read takes it; none where it states none or
  // the write carried none.
  const std::optional<ResolutionInfo>& GetWrittenEXIFResolution() const {
    return writtenEXIFResolution_;
  }
  // The EXIF data of the last write, as its segment carries it; empty where it carried none.
  std::span<const uint8_t> GetWrittenEXIFData() const { return writtenEXIF_; }

 private:
  JPEGMarkerNode MakeJFIFSegment() const;
  std::vector<uint8_t> MakeEXIFSegment(EXIFRestatement& restatement) const;
  JPEGMarkerNode MakeQualityBlock() const;

  // Steps of a read.
  JPEGCodec& RequireCodec() const;
  template <class BandSink>
  void DecodeBands(LProgressScope& progress, const BandSink& sink);
  std::unique_ptr<Teluvar::PixelLayer> NewPixelLayer(CImage& document) const;

  // Steps of a write.
  Teluvar::PixelLayer& BottomRGBLayer(CImage& document) const;
  void WritePixelRows(FilePort& port) const;
  // Starts the codec over `output` with the segments, lets `encode` hand it the rows, and ends
  // with the codec's streams released, whatever happens. Codec failures become the format's.
  void Compress(SReadStream* raw, SWriteStream& output, const std::function<void()>& encode);
  void StartEncoder(SReadStream* raw, SWriteStream& output);
  void ApplyEncoderSettings();

  bool progressive_ = false;
  bool optimised_ = false;
  CImage* image_ = nullptr;
  Teluvar::PixelLayer* layer_ = nullptr;
  int32_t components_ = 0;
  std::unique_ptr<JPEGCodec> codec_;
  // Reading: the compressed side. Writing: the raw side.
  std::unique_ptr<JPEGPortPair> firstPorts_;
  // Writing: the compressed side.
  std::unique_ptr<JPEGPortPair> secondPorts_;
  int32_t quality_ = 0;
  int32_t floorQuality_ = 0;
  int32_t floorPercentCopy_ = 0;
  JPEGCodingMode codingMode_ = JPEGCodingMode::kBaseline;
  int32_t scanCount_ = 0;
  bool ownsSavedMarkers_ = true;
  int32_t storedQuality_ = kDefaultStoredQuality;
  float blurAmount_ = 0;
  bool zoned_ = false;
  TiledChannel zonedMask_;
  int32_t zonedFloorPercent_ = 0;
  GRect zonedRect_;
  MemBlock iccProfile_;
  bool metadata_ = false;
  std::array<UnicodeString, 3> texts_;  // the quality block's texts 1, 2 and 3
  JPEGMetadataFlags flags_{};
  ImageResourceSet resources_;
  JFIFDensity density_;
  std::optional<ResolutionInfo> writtenResolution_;
  bool exifResolutionKept_ = false;
  std::vector<uint8_t> writtenEXIF_;
  std::optional<ResolutionInfo> writtenEXIFResolution_;
};

// How a write divides a colour profile: chunks of `size` bytes from its start, the last of them
// holding what remains.
struct ICCChunking {
  int32_t size;
  int32_t count;

  friend bool operator==(const ICCChunking&, const ICCChunking&) = default;
};
// Chunks of kICCChunk bytes wherever kMaxICCChunks of them hold the profile, else the fewest that
// hold it, of kLargestICCChunk bytes; none for an empty profile or one larger than
// kMaxICCProfileSize.
std::optional<ICCChunking> ICCChunkingOf(int64_t profileSize);

}  // namespace gvf
