#pragma once

// The JPEG file format object, here with the state that its application segments read and write.
// What it holds of a document beside the compressed image travels in those segments: the quality
// block with its texts, the EXIF and metadata blocks, the kept image resources and the colour
// profile in chunks. A damaged segment never fails a read: each reader drops what it cannot read
// and keeps what came before.

#include <array>
#include <cstdint>
#include <vector>

#include "format/resources/image_resource_set.h"
#include "foundation/text/unicode_string.h"
#include "jpeg/codec/jpeg_ports.h"
#include "streams/memory/mem_block.h"

namespace gvf {

struct JPEGCodec;
class SWriteStream;

// Which metadata a format reads or writes; indexes into JPEGMetadataFlags.
enum JPEGMetadataFlag : int {
  kJPEGTextsFlag = 0,
  kJPEGEXIFFlag = 1,
  kJPEGXMPFlag = 2,
  kJPEGSuppressXMPFlag = 5,
  kJPEGImageResourcesFlag = 6,
};
using JPEGMetadataFlags = std::array<uint8_t, 7>;

// The image resources that travel in the resource segment, in the order written: the caption
// record and three more. Built on first use, kept until the process ends.
void InitKeptResourceIDs();
std::vector<ResourceID> GetKeptResourceIDs();
bool IsKeptResourceID(ResourceID id);

// The decoder's marker callback: whether a segment is one that the format reads.
bool KeepJPEGMarker(const uint8_t* payload, int32_t marker, int32_t length);
// The same, in the form of the codec's markerCallback.
int KeepJPEGMarkerCallback(const uint8_t* payload, int32_t marker, int32_t length, void* context);

class CJPEGFormat {
 public:
  static constexpr int32_t kDefaultStoredQuality = 60;
  static constexpr int32_t kDefaultDensity = 100;
  static constexpr int32_t kMaxICCChunk = 32000;
  static constexpr int32_t kMaxEXIFSize = 65525;
  static constexpr int32_t kMaxXMPSize = 65504;

  // Hands every kept segment of the codec to its reader, then releases them all. A failure in any
  // of them ends the walk and is dropped.
  void ScanSavedMarkers(JPEGCodec& codec);

  // Readers of one segment's payload (identifier included); they never throw.
  void ReadDuckyBlock(const uint8_t* payload, int32_t length);
  void ReadImageResourceBlock(const uint8_t* payload, int32_t length);
  // Chunks join in `accumulator` until the last one; a bad chunk empties it.
  void ReadICCChunk(const uint8_t* payload, int32_t length, std::vector<uint8_t>& accumulator);
  void ReadExifBlock(const uint8_t* payload, int32_t length);
  void ReadXMPBlock(const uint8_t* payload, int32_t length);

  // Writers of complete segments. Content that a 16-bit segment length cannot hold, or a profile
  // of more than 255 chunks, throws the compression error before anything is written.
  void WriteXMPBlock(SWriteStream& stream) const;
  void WriteImageResourceBlock(SWriteStream& stream) const;
  void WriteICCChunks(SWriteStream& stream) const;
  int32_t GetExifSize() const;

  // The segments that a write puts after SOI, in order: JFIF or EXIF, the quality block, then the
  // metadata, the kept resources and the profile when there are any. Resources 1058 and 1060 leave
  // the set when they are copied into segments, so a second write carries JFIF and no metadata.
  std::vector<JPEGMarkerNode> MakeMarkerNodes();

  ImageResourceSet& GetResources() { return resources_; }
  const ImageResourceSet& GetResources() const { return resources_; }
  const MemBlock& GetICCProfile() const { return iccProfile_; }
  void SetICCProfile(const MemBlock& profile) { iccProfile_ = profile; }
  int32_t GetStoredQuality() const { return storedQuality_; }
  void SetQuality(int32_t quality) { quality_ = quality; }
  bool HasMetadata() const { return metadata_; }
  void SetMetadata(bool metadata) { metadata_ = metadata; }
  JPEGMetadataFlags& Flags() { return flags_; }
  const JPEGMetadataFlags& Flags() const { return flags_; }
  const UnicodeString& GetText(int which) const { return texts_.at(static_cast<size_t>(which)); }
  void SetText(int which, const UnicodeString& text) {
    texts_.at(static_cast<size_t>(which)) = text;
  }
  void SetDensity(int32_t density, bool perInch) {
    density_ = density;
    densityUnit_ = perInch;
  }

 private:
  JPEGMarkerNode MakeFirstSegment();
  JPEGMarkerNode MakeQualityBlock() const;

  int32_t quality_ = 0;
  int32_t storedQuality_ = kDefaultStoredQuality;
  MemBlock iccProfile_;
  bool metadata_ = false;
  std::array<UnicodeString, 3> texts_;  // the quality block's texts 1, 2 and 3
  JPEGMetadataFlags flags_{};
  ImageResourceSet resources_;
  int32_t density_ = kDefaultDensity;
  bool densityUnit_ = false;
};

}  // namespace gvf
