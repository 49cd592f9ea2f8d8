// The application segments of the JPEG format: which the decoder keeps, how each is read into the
// format, and how a write lays them out.

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "format/resources/iptc_record.h"
#include "foundation/progress/progress_scope.h"
#include "jpeg/codec/jpeg_codec.h"
#include "jpeg/format/jpeg_format.h"
#include "jpeg/format/jpeg_format_errors.h"
#include "streams/memory/mem_block.h"
#include "streams/ports/mem_block_port.h"
#include "streams/ports/static_ram_file.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr int32_t kAPP0 = 0xE0;
constexpr int32_t kAPP1 = 0xE1;
constexpr int32_t kAPP2 = 0xE2;
constexpr int32_t kAPP3 = 0xE3;
constexpr int32_t kAPP12 = 0xEC;
constexpr int32_t kAPP13 = 0xED;
constexpr int64_t kLargestSegment = 65535;  // the length field counts itself and the payload
constexpr int32_t kSegmentHeader = 4;       // 0xFF, code, 16-bit length

constexpr std::string_view kJFIFIdentifier{"JFIF\0", 5};
constexpr std::string_view kExifIdentifier{"Exif\0\0", 6};
constexpr size_t kEXIFDataAt = kSegmentHeader + kExifIdentifier.size();  // in its segment
constexpr std::string_view kXMPIdentifier{"urn:galvorine:metadata:1.0/x\0", 29};
constexpr std::string_view kICCIdentifier{"ICC_PROFILE\0", 12};
constexpr std::string_view kDuckyIdentifier{"Ducky"};
constexpr std::string_view kResourceIdentifier{"Galvorine 3.0\0", 14};
constexpr std::string_view kResourcePrefix{"Galvorine"};

// A JFIF payload: identifier, version (two bytes), unit, the two 16-bit densities, then the size
// of a thumbnail. A segment that ends after the densities is read as whole.
constexpr uint8_t kJFIFMajorVersion = 1;
constexpr uint8_t kJFIFMinorVersion = 2;
constexpr int32_t kJFIFUnitAt = 7;
constexpr int32_t kJFIFDensitiesEnd = 12;

enum DuckyTag : uint16_t {
  kDuckyEnd = 0,
  kDuckyQuality = 1,
  kDuckyText1 = 2,
  kDuckyText2 = 3,
  kDuckyText3 = 4,
};

constexpr ResourceID kXMPResource = ResourceID::kMetadata;
constexpr ResourceID kEXIFResource = ResourceID::kEXIFData;

bool BeginsWith(const uint8_t* payload, int64_t length, std::string_view identifier) {
  return length >= std::ssize(identifier) &&
         std::memcmp(payload, identifier.data(), identifier.size()) == 0;
}

constexpr int64_t kICCChunkHeader = 2;  // the chunk's number and the count of chunks

// A profile's chunk: its identifier, its number and the count, then its data.
bool IsICCChunk(const uint8_t* payload, int64_t length) {
  return length >= std::ssize(kICCIdentifier) + kICCChunkHeader &&
         BeginsWith(payload, length, kICCIdentifier);
}

// Big-endian numbers from a payload, each read only when its bytes are there.
class PayloadCursor {
 public:
  PayloadCursor(const uint8_t* bytes, int64_t length) : bytes_(bytes), length_(length) {}

  int64_t Position() const { return at_; }
  int64_t Remaining() const { return length_ - at_; }
  bool Has(int64_t count) const { return count >= 0 && count <= Remaining(); }

  std::optional<uint32_t> Number(int size) {
    if (!Has(size)) return std::nullopt;
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | bytes_[at_++];
    return value;
  }
  std::optional<std::span<const uint8_t>> Bytes(int64_t count) {
    if (!Has(count)) return std::nullopt;
    std::span<const uint8_t> bytes(bytes_ + at_, static_cast<size_t>(count));
    at_ += count;
    return bytes;
  }
  bool Skip(int64_t count) { return Bytes(count).has_value(); }

 private:
  const uint8_t* bytes_;
  int64_t length_;
  int64_t at_ = 0;
};

// One segment in the making; Finish fills in its length and refuses one that cannot hold it.
class SegmentBuilder {
 public:
  explicit SegmentBuilder(int32_t code) {
    bytes_.reserve(kLargestSegment + 2);
    U8(kMarkerPrefix).U8(static_cast<uint32_t>(code)).U16(0);
  }

  SegmentBuilder& U8(uint32_t value) {
    bytes_.push_back(static_cast<uint8_t>(value));
    return *this;
  }
  SegmentBuilder& U16(uint32_t value) { return U8(value >> 8).U8(value); }
  SegmentBuilder& U32(uint32_t value) { return U16(value >> 16).U16(value); }
  SegmentBuilder& Text(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  SegmentBuilder& Bytes(std::span<const uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }

  std::vector<uint8_t> Finish() {
    const int64_t length = std::ssize(bytes_) - 2;
    if (length > kLargestSegment) ThrowJPEGCompressionError();
    bytes_[2] = static_cast<uint8_t>(length >> 8);
    bytes_[3] = static_cast<uint8_t>(length);
    return std::move(bytes_);
  }

 private:
  std::vector<uint8_t> bytes_;
};

std::vector<uint8_t> BytesOf(const ImageResourceData& data, uint32_t count) {
  std::vector<uint8_t> bytes(count);
  data.GetBuffer().Read(0, count, bytes.data());
  return bytes;
}

void StoreResource(ImageResourceSet& resources, ResourceID id, std::span<const uint8_t> bytes) {
  resources.SetResource(id, kEditorSignature, ImageResourceData(bytes));
}

// A caption record is kept only when it reads whole: every save reads it again to put the
// document's caption in, so a damaged one would fail them all.
bool CaptionRecordReads(std::span<const uint8_t> data) {
  try {
    const auto port = NewReadOnlyStaticRamFile(data.data(), static_cast<uint32_t>(data.size()));
    SReadStream stream(*port);
    IPTCCaptionRecord().Read(stream);
    return true;
  } catch (...) {
    return false;
  }
}

std::vector<uint8_t> XMPSegment(const ImageResourceSet& resources) {
  const ImageResourceData& data = resources.GetResourceOrEmpty(kXMPResource);
  if (data.GetSize() < 4) return {};
  const uint32_t size = std::min<uint32_t>(data.GetSize(), CJPEGFormat::kMaxXMPSize);
  return SegmentBuilder(kAPP1).Text(kXMPIdentifier).Bytes(BytesOf(data, size)).Finish();
}

std::vector<uint8_t> ImageResourceSegment(const ImageResourceSet& resources) {
  ImageResourceSet kept;
  for (const ResourceID id : GetKeptResourceIDs())
    if (resources.HasResource(id))
      kept.SetResource(id, kEditorSignature, resources.GetResource(id));
  const MemBlock section = NewMemBlock();
  {
    MemBlockPort port(section, true);
    SWriteStream stream(port);
    LProgressScope progress;
    kept.WriteSection(stream, progress);
    stream.Flush();
  }
  SegmentBuilder segment(kAPP13);
  segment.Text(kResourceIdentifier);
  if (section.GetSize() > 4) {
    const StConstMemBlockLock lock(section);
    segment.Bytes(lock.Bytes().subspan(4));
  }
  return segment.Finish();
}

std::vector<uint8_t> ICCSegments(const MemBlock& profile) {
  const int64_t size = profile.GetSize();
  if (size == 0) return {};
  const std::optional<ICCChunking> chunking = ICCChunkingOf(size);
  if (!chunking) ThrowJPEGCompressionError();
  const StConstMemBlockLock lock(profile);
  const std::span<const uint8_t> bytes = lock.Bytes();
  std::vector<uint8_t> all;
  for (int32_t chunk = 0; chunk < chunking->count; ++chunk) {
    const int64_t start = int64_t{chunk} * chunking->size;
    const int64_t count = std::min<int64_t>(chunking->size, size - start);
    const std::vector<uint8_t> segment =
        SegmentBuilder(kAPP2)
            .Text(kICCIdentifier)
            .U8(static_cast<uint32_t>(chunk + 1))
            .U8(static_cast<uint32_t>(chunking->count))
            .Bytes(bytes.subspan(static_cast<size_t>(start), static_cast<size_t>(count)))
            .Finish();
    all.insert(all.end(), segment.begin(), segment.end());
  }
  return all;
}

void WriteSegment(SWriteStream& stream, const std::vector<uint8_t>& bytes) {
  stream.Write(std::ssize(bytes), bytes.data());
}

void AppendNode(std::vector<JPEGMarkerNode>& nodes, std::vector<uint8_t> bytes) {
  if (!bytes.empty()) nodes.push_back(JPEGMarkerNode{std::move(bytes)});
}

}  // namespace

// --- The kept resources

namespace {
std::vector<ResourceID>& KeptResourceIDs() {
  static std::vector<ResourceID> ids;
  return ids;
}
}  // namespace

void InitKeptResourceIDs() {
  std::vector<ResourceID>& ids = KeptResourceIDs();
  if (!ids.empty()) return;
  // The caption record first, then three resources known only by number.
  ids = {ResourceID::kCaptionRecord, static_cast<ResourceID>(1061), static_cast<ResourceID>(1035),
         static_cast<ResourceID>(1034)};
}

std::vector<ResourceID> GetKeptResourceIDs() {
  InitKeptResourceIDs();
  return KeptResourceIDs();
}

bool IsKeptResourceID(ResourceID id) {
  InitKeptResourceIDs();
  const std::vector<ResourceID>& ids = KeptResourceIDs();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// --- The profile's chunks

// The chunks of a colour profile as a file holds them, in whatever order they stand. They make a
// profile only as a whole set: each number from 1 to the count once, and every chunk stating the
// same count. Their data is then joined in the order of the numbers.
class ICCChunkSet {
 public:
  // One chunk's number, count and data, the identifier skipped, of a payload that IsICCChunk takes.
  void Add(std::span<const uint8_t> chunk);
  // The profile's bytes; none where the chunks make no whole set, or hold no data.
  std::vector<uint8_t> Join() const;

 private:
  int32_t count_ = 0;  // the count that the first chunk states; 0 before any
  bool broken_ = false;
  std::array<std::optional<std::vector<uint8_t>>, CJPEGFormat::kMaxICCChunks + 1>
      data_;  // by number
};

void ICCChunkSet::Add(std::span<const uint8_t> chunk) {
  const int32_t number = chunk[0];
  const int32_t count = chunk[1];
  if (count_ == 0) count_ = count;
  if (count != count_ || number == 0 || number > count_ || data_[number]) broken_ = true;
  if (broken_) return;
  broken_ = true;  // until the data is held, so that a chunk lost to memory spoils the set
  data_[number].emplace(chunk.begin() + 2, chunk.end());
  broken_ = false;
}

std::vector<uint8_t> ICCChunkSet::Join() const {
  if (broken_ || count_ == 0) return {};
  size_t size = 0;
  for (int32_t number = 1; number <= count_; ++number) {
    if (!data_[number]) return {};
    size += data_[number]->size();
  }
  std::vector<uint8_t> profile;
  profile.reserve(size);
  for (int32_t number = 1; number <= count_; ++number)
    profile.insert(profile.end(), data_[number]->begin(), data_[number]->end());
  return profile;
}

std::optional<ICCChunking> ICCChunkingOf(int64_t profileSize) {
  if (profileSize <= 0 || profileSize > CJPEGFormat::kMaxICCProfileSize) return std::nullopt;
  const auto chunksOf = [&](int32_t size) {
    return static_cast<int32_t>((profileSize + size - 1) / size);
  };
  if (chunksOf(CJPEGFormat::kICCChunk) <= CJPEGFormat::kMaxICCChunks)
    return ICCChunking{CJPEGFormat::kICCChunk, chunksOf(CJPEGFormat::kICCChunk)};
  return ICCChunking{CJPEGFormat::kLargestICCChunk, chunksOf(CJPEGFormat::kLargestICCChunk)};
}

// --- Reading

bool KeepJPEGMarker(const uint8_t* payload, int32_t marker, int32_t length) {
  if (payload == nullptr || length <= 0) return false;
  switch (marker) {
    case kAPP0:
      return length >= kJFIFDensitiesEnd && BeginsWith(payload, length, kJFIFIdentifier);
    case kAPP12:
      return length >= 9 && BeginsWith(payload, length, kDuckyIdentifier);
    case kAPP13:
      return (length >= 15 && BeginsWith(payload, length, kResourcePrefix)) ||
             BeginsWith(payload, length, kResourceIdentifier);
    case kAPP2:
      return IsICCChunk(payload, length);
    case kAPP1:
      if (length >= 30 && BeginsWith(payload, length, kXMPIdentifier)) return true;
      [[fallthrough]];
    case kAPP3:
      return length > 6 && BeginsWith(payload, length, kExifIdentifier);
    default:
      return false;
  }
}

int KeepJPEGMarkerCallback(const uint8_t* payload, int32_t marker, int32_t length, void*) {
  return KeepJPEGMarker(payload, marker, length) ? 1 : 0;
}

void CJPEGFormat::ScanSavedMarkers(JPEGCodec& codec) {
  ICCChunkSet chunks;
  // The first APP1 segment's EXIF data, or where none holds any, the first APP3 segment's, as
  // other readers take it.
  const JPEGMarkerNode* exif = nullptr;
  try {
    for (const JPEGMarkerNode& node : codec.savedMarkers) {
      if (std::ssize(node.bytes) < kSegmentHeader) continue;
      const uint8_t* payload = node.bytes.data() + kSegmentHeader;
      const int32_t n = static_cast<int32_t>(std::ssize(node.bytes) - kSegmentHeader);
      const int32_t code = node.bytes[1];
      if (code == kAPP0 && n >= kJFIFDensitiesEnd && BeginsWith(payload, n, kJFIFIdentifier))
        ReadJFIFBlock(payload, n);
      else if (code == kAPP12 && n >= 9 && BeginsWith(payload, n, kDuckyIdentifier))
        ReadDuckyBlock(payload, n);
      else if (code == kAPP13 && n >= 15 && BeginsWith(payload, n, kResourcePrefix))
        ReadImageResourceBlock(payload, n);
      else if (code == kAPP2)
        ReadICCChunk(payload, n, chunks);
      else if ((code == kAPP1 || code == kAPP3) && n > 6 &&
               BeginsWith(payload, n, kExifIdentifier)) {
        if (exif == nullptr || (code == kAPP1 && exif->bytes[1] == kAPP3)) exif = &node;
      } else if (code == kAPP1 && n >= 30 && BeginsWith(payload, n, kXMPIdentifier))
        ReadXMPBlock(payload, n);
    }
    if (exif != nullptr)
      ReadExifBlock(exif->bytes.data() + kSegmentHeader,
                    static_cast<int32_t>(std::ssize(exif->bytes) - kSegmentHeader));
    // The chunks may stand in any order, so the profile waits for the last segment.
    if (const std::vector<uint8_t> profile = chunks.Join(); !profile.empty())
      iccProfile_ = NewMemBlockFromBytes(static_cast<uint32_t>(profile.size()), profile.data());
  } catch (...) {
    // Damaged metadata never fails a read.
  }
  std::vector<JPEGMarkerNode>().swap(codec.savedMarkers);
}

void CJPEGFormat::ReadDuckyBlock(const uint8_t* payload, int32_t length) {
  if (!BeginsWith(payload, length, kDuckyIdentifier)) return;
  PayloadCursor cursor(payload + kDuckyIdentifier.size(), length - std::ssize(kDuckyIdentifier));
  try {
    while (const std::optional<uint32_t> tag = cursor.Number(2)) {
      if (*tag == kDuckyEnd) return;
      const std::optional<uint32_t> recordLength = cursor.Number(2);
      if (!recordLength) return;
      if (*tag == kDuckyQuality) {
        const std::optional<uint32_t> quality = cursor.Number(4);
        if (!quality) return;
        storedQuality_ = static_cast<int32_t>(*quality);
      } else if (*tag == kDuckyText1 || *tag == kDuckyText2) {
        metadata_ = true;
        flags_[kJPEGTextsFlag] = 1;
        if (!cursor.Has(*recordLength)) continue;  // the text is left out, the records go on
        const int64_t end = cursor.Position() + *recordLength;
        const std::optional<uint32_t> count = cursor.Number(4);
        // The units must lie within their record.
        if (!count || int64_t{*count} * 2 > end - cursor.Position()) return;
        const std::span<const uint8_t> units = *cursor.Bytes(int64_t{*count} * 2);
        std::u16string text(*count, u'\0');
        for (size_t i = 0; i < text.size(); ++i)
          text[i] = static_cast<char16_t>(units[2 * i] << 8 | units[2 * i + 1]);
        // The next tag follows the units, even where the record claims more.
        texts_[*tag == kDuckyText1 ? 0 : 1] = UnicodeString(std::u16string_view(text));
      } else if (!cursor.Skip(*recordLength)) {
        return;
      }
    }
  } catch (...) {
  }
}

void CJPEGFormat::ReadImageResourceBlock(const uint8_t* payload, int32_t length) {
  try {
    const uint8_t* terminator = static_cast<const uint8_t*>(
        std::memchr(payload, 0, static_cast<size_t>(std::max(length, 0))));
    if (terminator == nullptr) return;
    PayloadCursor cursor(payload, length);
    cursor.Skip(terminator - payload + 1);
    while (cursor.Position() + 7 < length) {
      cursor.Number(4);  // the signature: any is accepted
      const ResourceID id = static_cast<ResourceID>(static_cast<int16_t>(*cursor.Number(2)));
      const int64_t nameLength = payload[cursor.Position()];
      if (nameLength + cursor.Position() + 4 > length) return;
      if (!cursor.Skip((nameLength + 2) & ~int64_t{1})) return;
      const std::optional<uint32_t> size = cursor.Number(4);
      if (!size) return;
      const std::optional<std::span<const uint8_t>> data = cursor.Bytes(*size);
      if (!data) return;
      if (IsKeptResourceID(id) && (id != ResourceID::kCaptionRecord || CaptionRecordReads(*data)))
        StoreResource(resources_, id, *data);
      if (*size % 2 != 0) cursor.Skip(1);
    }
  } catch (...) {
  }
}

void CJPEGFormat::ReadICCChunk(const uint8_t* payload, int32_t length, ICCChunkSet& chunks) {
  if (!IsICCChunk(payload, length)) return;
  const size_t skip = kICCIdentifier.size();
  try {
    chunks.Add(std::span(payload + skip, static_cast<size_t>(length) - skip));
  } catch (...) {
  }
}

void CJPEGFormat::ReadExifBlock(const uint8_t* payload, int32_t length) {
  try {
    if (resources_.HasResource(kEXIFResource) || !BeginsWith(payload, length, kExifIdentifier))
      return;
    const int64_t skip = std::ssize(kExifIdentifier);
    StoreResource(resources_, kEXIFResource,
                  std::span(payload + skip, static_cast<size_t>(length - skip)));
    metadata_ = true;
    flags_[kJPEGEXIFFlag] = 1;
  } catch (...) {
  }
}

std::optional<ResolutionInfo> CJPEGFormat::GetResolution() const {
  const ImageResourceData& exif = resources_.GetResourceOrEmpty(kEXIFResource);
  return ReadJPEGResolution(density_, BytesOf(exif, exif.GetSize()));
}

void CJPEGFormat::SetResolution(const ResolutionInfo& resolution) {
  density_ = JFIFDensity::PerInch(resolution);
  writtenResolution_ = resolution;
}

void CJPEGFormat::ReadJFIFBlock(const uint8_t* payload, int32_t length) {
  if (length < kJFIFDensitiesEnd || !BeginsWith(payload, length, kJFIFIdentifier)) return;
  PayloadCursor cursor(payload + kJFIFUnitAt, length - kJFIFUnitAt);
  density_.unit = static_cast<uint8_t>(*cursor.Number(1));
  density_.horizontal = static_cast<uint16_t>(*cursor.Number(2));
  density_.vertical = static_cast<uint16_t>(*cursor.Number(2));
}

void CJPEGFormat::ReadXMPBlock(const uint8_t* payload, int32_t length) {
  try {
    if (!BeginsWith(payload, length, kXMPIdentifier)) return;
    const int64_t skip = std::ssize(kXMPIdentifier);
    StoreResource(resources_, kXMPResource,
                  std::span(payload + skip, static_cast<size_t>(length - skip)));
    metadata_ = true;
    flags_[kJPEGXMPFlag] = 1;
  } catch (...) {
  }
}

// --- Writing

int32_t CJPEGFormat::GetExifSize() const {
  const int64_t size = resources_.GetResourceOrEmpty(kEXIFResource).GetSize();
  return static_cast<int32_t>(std::min<int64_t>(size, kMaxEXIFSize));
}

void CJPEGFormat::WriteXMPBlock(SWriteStream& stream) const {
  WriteSegment(stream, XMPSegment(resources_));
}

void CJPEGFormat::WriteImageResourceBlock(SWriteStream& stream) const {
  WriteSegment(stream, ImageResourceSegment(resources_));
}

void CJPEGFormat::WriteICCChunks(SWriteStream& stream) const {
  WriteSegment(stream, ICCSegments(iccProfile_));
}

JPEGMarkerNode CJPEGFormat::MakeJFIFSegment() const {
  return {SegmentBuilder(kAPP0)
              .Text(kJFIFIdentifier)
              .U8(kJFIFMajorVersion)
              .U8(kJFIFMinorVersion)
              .U8(density_.unit)
              .U16(density_.horizontal)
              .U16(density_.vertical)
              .U8(0)
              .U8(0)
              .Finish()};
}

namespace {

// Whether EXIF data that states `stated` states `written` already, so that it may go as it was
// read: the same both ways, or none where the document has none. Data that reaches the most that
// a document holds may state more, which opens at that most, so it never does.
bool StatesAsWritten(const std::optional<ResolutionInfo>& stated, const ResolutionInfo& written) {
  if (written.horizontal <= 0 || written.vertical <= 0) return !stated;
  return stated && stated->horizontal == written.horizontal &&
         stated->vertical == written.vertical && stated->horizontal < kLargestResolution &&
         stated->vertical < kLargestResolution;
}

}  // namespace

// EXIF data that states the resolution written goes as it was read, and so does all of it where
// no resolution is written; other data, and a unit that stands alone, which some readers measure
// the JFIF segment's densities by, unless it is the segment's unit already, state the JFIF
// segment's where their entries can.
std::vector<uint8_t> CJPEGFormat::MakeEXIFSegment(EXIFRestatement& restatement) const {
  std::vector<uint8_t> exif =
      BytesOf(resources_.GetResource(kEXIFResource), static_cast<uint32_t>(GetExifSize()));
  restatement = EXIFRestatement::kNothingToRestate;
  const auto restates = [&](const ResolutionInfo& written) {
    return HasLoneEXIFUnit(exif) ? ReadLoneEXIFUnit(exif) != EXIFUnitOf(density_)
                                 : !StatesAsWritten(ReadEXIFResolution(exif), written);
  };
  if (writtenResolution_ && restates(*writtenResolution_))
    restatement = WriteEXIFResolution(exif, density_);
  return SegmentBuilder(kAPP1).Text(kExifIdentifier).Bytes(exif).Finish();
}

JPEGMarkerNode CJPEGFormat::MakeQualityBlock() const {
  SegmentBuilder block(kAPP12);
  block.Text(kDuckyIdentifier).U16(kDuckyQuality).U16(4).U32(static_cast<uint32_t>(quality_));
  const bool texts = metadata_ && flags_[kJPEGTextsFlag];
  for (const auto& [tag, text] : {std::pair{kDuckyText1, &texts_[0]}, {kDuckyText2, &texts_[1]}}) {
    if (!texts || text->UTF16View().empty()) continue;
    const std::u16string_view units = text->UTF16View();
    const int64_t recordLength = 4 + 2 * std::ssize(units);
    if (recordLength > kLargestSegment) ThrowJPEGCompressionError();
    block.U16(tag)
        .U16(static_cast<uint32_t>(recordLength))
        .U32(static_cast<uint32_t>(units.size()));
    for (const char16_t unit : units) block.U16(unit);
  }
  if (const std::string_view utf8 = texts_[2].UTF8View(); !utf8.empty()) {
    const int64_t recordLength = 4 + std::ssize(utf8);
    if (recordLength > kLargestSegment) ThrowJPEGCompressionError();
    block.U16(kDuckyText3)
        .U16(static_cast<uint32_t>(recordLength))
        .U32(static_cast<uint32_t>(utf8.size()));
    block.Text(utf8);
  }
  block.U16(kDuckyEnd);
  return {block.Finish()};
}

std::vector<JPEGMarkerNode> CJPEGFormat::MakeMarkerNodes() {
  // Everything that can fail is made before resources leave the set.
  JPEGMarkerNode quality = MakeQualityBlock();
  const bool xmp = metadata_ && flags_[kJPEGXMPFlag] && !flags_[kJPEGSuppressXMPFlag] &&
                   resources_.HasResource(kXMPResource);
  std::vector<uint8_t> metadata = xmp ? XMPSegment(resources_) : std::vector<uint8_t>{};
  std::vector<uint8_t> kept =
      flags_[kJPEGImageResourcesFlag] ? ImageResourceSegment(resources_) : std::vector<uint8_t>{};
  std::vector<uint8_t> profile = ICCSegments(iccProfile_);
  const bool exif = flags_[kJPEGEXIFFlag] && resources_.HasResource(kEXIFResource);
  EXIFRestatement restatement = EXIFRestatement::kNothingToRestate;
  std::vector<uint8_t> exifSegment = exif ? MakeEXIFSegment(restatement) : std::vector<uint8_t>{};
  exifResolutionKept_ = restatement == EXIFRestatement::kUnchanged;
  writtenEXIF_ = exif ? std::vector<uint8_t>(exifSegment.begin() + kEXIFDataAt, exifSegment.end())
                      : std::vector<uint8_t>();
  writtenEXIFResolution_ = exif ? ReadEXIFResolution(writtenEXIF_) : std::nullopt;

  // JFIF first and EXIF right after it, where every reader looks for them.
  std::vector<JPEGMarkerNode> nodes;
  nodes.push_back(MakeJFIFSegment());
  if (exif) resources_.RemoveResource(kEXIFResource);
  AppendNode(nodes, std::move(exifSegment));
  nodes.push_back(std::move(quality));
  if (xmp) resources_.RemoveResource(kXMPResource);
  AppendNode(nodes, std::move(metadata));
  AppendNode(nodes, std::move(kept));
  AppendNode(nodes, std::move(profile));
  return nodes;
}

}  // namespace gvf
