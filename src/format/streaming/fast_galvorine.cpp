#include "format/streaming/fast_galvorine.h"

#include <algorithm>
#include <utility>

#include "format/library/cw_exception.h"
#include "format/library/cw_read_stream.h"

namespace gvf {
namespace {

void RequireReadable(bool readable) {
  if (!readable) throw CWException(CWError::kBadLength);
}

FileHeader ReadStoredHeader(CWReadStream& stream) {
  FileHeader header = stream.ReadHeader();
  if (!header.IsStandardVersion()) throw CWException(CWError::kBadSignature);
  if (!header.HasKnownMode()) throw CWException(CWError::kBadMode);
  CheckImageExtent(header);

  const uint16_t depth = header.depth = stream.GetStoredDepth();
  RequireReadable(header.mode == ImageMode::kBitmap ? depth == 1
                                                    : depth == 8 || depth == 16 || depth == 32);
  return header;
}

std::vector<uint32_t> ReadRowOffsets(SReadStream& stream, int64_t rowCount) {
  RequireReadable(stream.CanRead(rowCount, sizeof(uint16_t)));
  std::vector<uint32_t> offsets(rowCount + 1);
  for (int64_t row = 0; row < rowCount; ++row) {
    // An offset that has stuck at the limit lies beyond the end of any file.
    offsets[row + 1] = std::min<int64_t>(int64_t{offsets[row]} + stream.ReadUInt16(), UINT32_MAX);
  }
  return offsets;
}

}  // namespace

void CheckImageExtent(const FileHeader& header) {
  RequireReadable(header.HasValidSize() &&
                  header.channels >= std::max(header.StoredColorChannels(), 1));
}

void CWFastGalvorine::OpenForRead() {
  CWReadStream stream(port_);
  MergedImageLayout layout{.header = ReadStoredHeader(stream), .rowOffsets = {}};
  const FileHeader& header = layout.header;

  const auto colorModeData = stream.EnterSection();
  if (header.mode == ImageMode::kIndexed) {
    RequireReadable(colorModeData.length == sizeof layout.palette);
    stream.Read(sizeof layout.palette, &layout.palette);
  }

  stream.SetPosition(stream.LocateImageResources().End());
  const auto layers = stream.EnterSection();
  stream.SetPosition(layers.End());

  const ChannelCompression compression{stream.ReadUInt16()};
  if (compression == ChannelCompression::kPackBits) {
    layout.rowOffsets = ReadRowOffsets(stream, int64_t{header.channels} * header.rows);
  } else {
    RequireReadable(compression == ChannelCompression::kRaw);
  }
  layout.dataStart = stream.GetPosition();
  mergedReader_.emplace(port_, std::move(layout));
}

void CWFastGalvorine::FillRequest(const PlaneReadRequest& request) {
  RequireNonNull(mergedReader_);
  mergedReader_->ReadPlanes(request);
}

}  // namespace gvf
