// Opening a file, and what the front answers from its header and its resources.

#include "format/library/cw_galvorine_format.h"

#include <algorithm>

#include "format/file/document_header.h"
#include "format/library/cw_document.h"
#include "format/library/path_enumeration.h"
#include "format/streaming/fast_galvorine.h"
#include "format/streaming/fast_galvorine_writer.h"

namespace gvf {
namespace {

// A header and the length of the colour-mode data.
constexpr uint32_t kMinFileSize = FileHeader::kSize + 4;

// Nothing after the header is read of a file in one of these.
bool IsHeaderOnlyMode(ImageMode mode) { return mode == ImageMode{5} || mode == ImageMode{6}; }

// For a header whose depth is given as at most 8.
bool HasSupportedDepth(const FileHeader& header) {
  // A deep file passes as 8 here, its true depth being kept apart in storedDepth_; a bitmap given
  // as 8 bits fails.
  return header.depth == (header.mode == ImageMode::kBitmap ? 1 : 8);
}

template <class Value>
void Report(Value* output, Value value) {
  if (output) *output = value;
}

}  // namespace

CWGalvorineFormat::CWGalvorineFormat(FilePort& stream, bool fastComposite)
    : stream_(stream), reader_(stream), fastComposite_(fastComposite) {
  Open();
}

CWGalvorineFormat::CWGalvorineFormat(FilePort& stream, int32_t rows, int32_t columns,
                                     int32_t resolution, ImageMode mode)
    : stream_(stream),
      reader_(stream),
      header_{.rows = rows, .columns = columns, .mode = mode},
      resolution_{.horizontal = resolution, .vertical = resolution} {
  header_.channels = header_.StoredColorChannels();
}

CWGalvorineFormat::~CWGalvorineFormat() = default;

void CWGalvorineFormat::Open() {
  // Its row table was read from the file as it stood before, so the next ReadStoredPlanesOnce must
  // build a new one.
  storedPlanesReader_.reset();
  CWReadStream& reader = reader_.Ensure();
  const FileHeader header = reader.ReadHeader();
  if (!header.IsStandardVersion()) throw CWException(CWError::kBadSignature);
  const bool supported = header.HasKnownMode() && HasSupportedDepth(header);
  if (supported) CheckImageExtent(header);
  // Stored only after the checks above, so a refused signature leaves the previous header in
  // place.
  header_ = header;
  storedDepth_ = reader.GetStoredDepth();
  if (IsHeaderOnlyMode(header.mode)) return;

  resolution_ = reader.GetResolution();
  duotoneAltColors_ = reader.ReadDuotoneAltColorsResource();
  if (!spotAltColors_.IsLoaded()) spotAltColors_ = reader.ReadSpotAltColors();

  const bool canHaveExtras = header.HasKnownMode() && header.mode != ImageMode::kBitmap;
  // An RGB file with 5 channels has 5 - 3 = 2 extras; a header that gives fewer than the mode
  // needs counts as none.
  extraChannels_ = canHaveExtras ? std::max(header.channels - header.StoredColorChannels(), 0) : 0;
  // Must follow extraChannels_, which decides whether a negative layer count is believed.
  ReadLayerSummary();
  if (supported) ChooseComposite();
}

void CWGalvorineFormat::ReadLayerSummary() {
  CWReadStream& reader = reader_.Ensure();
  // The layer section starts where the image resources end: a section length, then the layer info
  // length, then a signed layer count.
  reader.SetPosition(reader.LocateImageResources().End());
  const uint32_t sectionLength = reader.ReadUInt32();
  // The second length is read only if the section is long enough to hold it; the && keeps an empty
  // section from taking the bytes after it for a length.
  hasLayers_ = sectionLength >= 4 && reader.ReadUInt32() > 0;
  mergedHasTransparency_ = false;
  if (!hasLayers_ || sectionLength < 8) return;

  const int16_t layerCount = reader.ReadInt16();
  hasLayers_ = layerCount != 0;
  // A negative count marks the first extra channel as the composite's transparency: -3 with one
  // extra channel gives true, -3 with none gives false.
  mergedHasTransparency_ = layerCount < 0 && extraChannels_ > 0;
}

void CWGalvorineFormat::SetFastComposite(bool fast) {
  fastComposite_ = fast;
  Open();
}

bool CWGalvorineFormat::GetHeaderSummary(bool* signatureOk, bool* modeOk, bool* depthOk,
                                         int32_t* depth, ImageMode* mode) {
  // Cleared first, so that each early return below leaves the failed test and those after it
  // false.
  for (bool* flag : {signatureOk, modeOk, depthOk}) Report(flag, false);
  if (stream_.GetSize() < kMinFileSize) return false;

  const FileHeader header = reader_.Ensure().ReadHeader();
  Report<int32_t>(depth, header.depth);
  Report(mode, header.mode);
  if (!header.IsStandardVersion()) return false;
  Report(signatureOk, true);
  if (!header.HasKnownMode()) return false;
  Report(modeOk, true);
  if (!HasSupportedDepth(header)) return false;
  Report(depthOk, true);
  return true;
}

ImageMode CWGalvorineFormat::GetHostMode() const {
  return GetMode() == ImageMode::kIndexed ? ImageMode::kRGB : GetMode();
}

int32_t CWGalvorineFormat::GetBitsPerSample() const {
  if (!header_.HasKnownMode()) throw CWException(CWError::kBadMode);
  return GetMode() == ImageMode::kBitmap ? 1 : 8;
}

int32_t CWGalvorineFormat::GetColorChannelCount() const {
  if (!header_.HasKnownMode()) throw CWException(CWError::kBadMode);
  // A header built from the host mode alone: indexed becomes RGB and counts 3, whatever the file
  // stores.
  return FileHeader{.mode = GetHostMode()}.StoredColorChannels();
}

int32_t CWGalvorineFormat::GetPlaneCount() const {
  // For RGB with two extra channels, a computed composite offers 3 + 1 = 4 planes and a stored one
  // 3 + 2 = 5.
  return IsCompositeComputed() ? GetColorChannelCount() + 1 : GetChannelCount();
}

int32_t CWGalvorineFormat::GetBytesPerPixel() const {
  return static_cast<int32_t>(RowBytes(GetColorChannelCount(), GetBitsPerSample()));
}

uint32_t CWGalvorineFormat::GetResourceSize(ResourceID id) {
  CWReadStream& reader = reader_.Ensure();
  // The reader is shared, so the search puts its position back. A missing resource leaves `size`
  // at 0.
  const int64_t position = reader.GetPosition();
  uint32_t size = 0;
  reader.FindResource(id, &size);
  reader.SetPosition(position);
  return size;
}

bool CWGalvorineFormat::ReadResource(ResourceID id, void* buffer, uint32_t count) {
  CWReadStream& reader = reader_.Ensure();
  const int64_t position = reader.GetPosition();
  uint32_t size = 0;
  if (!reader.FindResource(id, &size)) return false;
  // Asking for more than the resource holds reads nothing and throws after the position is
  // restored; asking for less reads its beginning.
  if (count <= size) reader.Read(count, buffer);
  reader.SetPosition(position);
  if (count > size) throw CWException(CWError::kBadLength);
  return true;
}

void CWGalvorineFormat::EnumerateResources(CWResourceFunc& callback) {
  reader_.Ensure().EnumerateImageResources(callback);
}

void CWGalvorineFormat::EnumeratePaths(PathEnumSink& sink, bool clippingPathOnly) {
  gvf::EnumeratePaths(reader_.Ensure(), sink, clippingPathOnly, {0, 0, GetRows(), GetColumns()});
}

uint32_t CWGalvorineFormat::GetICCProfileSize() { return GetResourceSize(ResourceID::kICCProfile); }

bool CWGalvorineFormat::ReadICCProfile(void* buffer, uint32_t count) {
  return ReadResource(ResourceID::kICCProfile, buffer, count);
}

VMBuffer CWGalvorineFormat::GetDocumentResource(ResourceID id) {
  // A loaded document may hold changed resources, so it answers before the file does; without one
  // the section is parsed again on every call.
  if (document_) return document_->GetResource(id);
  return ReadStoredResources().GetResourceOrEmpty(id).GetBuffer();
}

ImageResourceSet CWGalvorineFormat::ReadStoredResources() {
  SReadStream stream(stream_);
  ImageResourceSet resources;
  if (GetMode() == ImageMode::kBitmap) {
    // A bitmap has no colour space, so the document reader would refuse it.
    const auto section = reader_.Ensure().LocateImageResources();
    stream.SetPosition(section.offset);
    resources.ReadSection(section.length, stream, nullptr);
  } else {
    DocumentHeader::Read(stream, resources);
  }
  return resources;
}

}  // namespace gvf
