#include "format/library/cw_read_stream.h"

#include <algorithm>

#include "format/library/cw_exception.h"
#include "format/resources/resource_block.h"

namespace gvf {

bool CFindResource::Visit(CWReadStream&, uint32_t, ResourceID id, std::string_view name,
                          uint32_t size) {
  if (id != wantedID_) return true;
  found_ = true;
  if (sizeOut_) *sizeOut_ = size;
  if (nameOut_) *nameOut_ = name;
  return false;
}

FileHeader CWReadStream::ReadHeader() {
  SetPosition(0);
  FileHeader header = FileHeader::Read(*this);
  storedDepth_ = header.depth;
  header.depth = std::min<uint16_t>(header.depth, 8);
  return header;
}

CWReadStream::Section CWReadStream::EnterSection() {
  const int32_t length = ReadInt32();
  if (!CanRead(length)) throw CWException(CWError::kBadLength);
  return {GetPosition(), static_cast<uint32_t>(length)};
}

CWReadStream::Section CWReadStream::LocateImageResources() {
  if (!resources_) {
    SetPosition(FileHeader::kSize);
    const Section colorModeData = EnterSection();
    SetPosition(colorModeData.End());
    resources_ = EnterSection();
  }
  return *resources_;
}

void CWReadStream::EnumerateImageResources(CWResourceFunc& callback) {
  const int64_t original = GetPosition();
  const Section section = LocateImageResources();
  for (int64_t position = section.offset; position < section.End();) {
    SetPosition(position);
    const auto block = ResourceBlockHeader::Read(*this);
    // The pad byte of the last block need not be counted in the section.
    if (GetPosition() + block.dataSize > section.End()) throw CWException(CWError::kBadLength);
    position = GetPosition() + block.PaddedDataSize();
    if (!callback.Visit(*this, block.signature, block.id, block.name, block.dataSize)) return;
  }
  SetPosition(original);
}

bool CWReadStream::FindResource(ResourceID id, uint32_t* sizeOut, std::string* nameOut) {
  CFindResource finder(id, sizeOut, nameOut);
  EnumerateImageResources(finder);
  return finder.Found();
}

ResolutionInfo CWReadStream::GetResolution() {
  uint32_t size = 0;
  if (!FindResource(ResourceID::kResolution, &size)) return {};
  return ReadResolutionInfo(size);
}

std::optional<DuotoneAltColors> CWReadStream::ReadDuotoneAltColorsResource() {
  uint32_t size = 0;
  if (!FindResource(ResourceID::kDuotoneAltColors, &size)) return std::nullopt;
  return ReadDuotoneAltColors(size);
}

SpotAltColorArray CWReadStream::ReadSpotAltColors() {
  uint32_t size = 0;
  if (!FindResource(ResourceID::kSpotAltColors, &size)) return {};
  return SpotAltColorArray(*this, size);
}

}  // namespace gvf
