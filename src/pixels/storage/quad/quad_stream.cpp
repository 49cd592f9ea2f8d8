// The stored form of a buffer of quads:
//
//   version (1), left, top, right, bottom, the number of tiles, the tiles in row order.
//
// A tile is its kind, then either its value or its red, green, blue and alpha planes, then the
// length of extra data and that data. A plane is its kind, its length and the bytes of the whole
// tile, raw or as one PackBits row. All of these numbers have 32 bits.

#include "foundation/errors/exceptions.h"
#include "foundation/memory/scratch_buffer.h"
#include "pixels/routines/routine_table.h"
#include "pixels/storage/quad/native_quad_tile_buffer.h"
#include "pixels/storage/quad/quad_store.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

constexpr int32_t kVersion = 1;

constexpr int32_t kConstantTile = 1;
constexpr int32_t kPixelTile = 2;
constexpr int32_t kPackedPlane = 3;
constexpr int32_t kRawPlane = 4;

constexpr int32_t kPlaneBytes = kTileSize * kTileSize;
constexpr int32_t kShortestTileRecord = 12;
constexpr int kStoredChannels[] = {0, 1, 2, -1};

// Where a page starts.
constexpr TilePiece kWholeTile{};

[[noreturn]] void ThrowBadTileBuffer() {
  ThrowOperationFailed(
      "$$$/Err/Tesselwick/BadNativeQuadTileBufferVersion=The tile buffer is in a format that this "
      "version of Tesselwick does not understand.");
}

void Check(bool isReadable) {
  if (!isReadable) ThrowBadTileBuffer();
}

int32_t ReadField(SReadStream& stream) {
  Check(stream.CanRead(sizeof(int32_t)));
  return stream.ReadInt32();
}

// `channelBytes` is the channel's byte in the first pixel of a page.
void WriteQuadPlaneRecord(SWriteStream& stream, const uint8_t* channelBytes) {
  const StScratchBuffer plane(kPlaneBytes);
  kPixelRoutines.copyPlaneStrided(channelBytes, plane.Data(), kTileSize, kTileSize,
                                  kQuadTileRowBytes, kTileSize, sizeof(NativeQuad), 1);
  uint32_t packedBytes = 0;
  kPixelRoutines.packBitsRowSizes(plane.Data(), &packedBytes, 1, kPlaneBytes, kPlaneBytes);

  const auto writeRecord = [&](int32_t kind, int32_t length, const uint8_t* bytes) {
    stream.WriteInt32(kind);
    stream.WriteInt32(length);
    stream.Write(length, bytes);
  };
  if (packedBytes >= kPlaneBytes) return writeRecord(kRawPlane, kPlaneBytes, plane.Data());

  const StScratchBuffer packed(kPlaneBytes);
  uint8_t* end = packed.Data();
  kPixelRoutines.packBitsEncodeRows(plane.Data(), &end, 1, kPlaneBytes, kPlaneBytes);
  writeRecord(kPackedPlane, packedBytes, packed.Data());
}

void ReadQuadPlaneRecord(SReadStream& stream, uint8_t* channelBytes) {
  const int32_t kind = ReadField(stream);
  const int32_t length = ReadField(stream);
  Check(length <= kPlaneBytes && stream.CanRead(length));

  const StScratchBuffer plane(kPlaneBytes);
  if (kind == kPackedPlane) {
    const StScratchBuffer packed(kPlaneBytes);
    stream.Read(length, packed.Data());
    const uint8_t* start = packed.Data();
    Check(kPixelRoutines.packBitsDecodeRows(&start, plane.Data(), 1, kPlaneBytes, kPlaneBytes,
                                            packed.Data() + length));
  } else {
    Check(kind == kRawPlane && length == kPlaneBytes);
    stream.Read(length, plane.Data());
  }
  kPixelRoutines.copyPlaneStrided(plane.Data(), channelBytes, kTileSize, kTileSize, kTileSize,
                                  kQuadTileRowBytes, 1, sizeof(NativeQuad));
}

void WriteTileRecord(SWriteStream& stream, const NativeQuadTileEntry& entry) {
  stream.WriteInt32(entry.IsConstant() ? kConstantTile : kPixelTile);
  if (entry.IsConstant()) {
    stream.WriteOSType(entry.Value().Word());
  } else {
    const StTileReadLock lock(entry, kWholeTile);
    for (const int channel : kStoredChannels) {
      WriteQuadPlaneRecord(stream, NativeQuadChannelByte(lock.Bytes(), channel));
    }
  }
  stream.WriteInt32(0);
}

void ReadTileRecord(SReadStream& stream, NativeQuadTileEntry& entry) {
  const int32_t kind = ReadField(stream);
  if (kind == kConstantTile) {
    Check(stream.CanRead(sizeof(NativeQuad)));
    entry.MakeConstant(NativeQuad::FromWord(stream.ReadOSType()));
  } else {
    Check(kind == kPixelTile);
    const StTileWriteLock lock(entry, kWholeTile);
    for (const int channel : kStoredChannels) {
      ReadQuadPlaneRecord(stream, NativeQuadChannelByte(lock.Bytes(), channel));
    }
  }
  const int32_t extraBytes = ReadField(stream);
  Check(stream.CanRead(extraBytes));
  stream.Skip(extraBytes);
}

}  // namespace

void NativeQuadTileBuffer::Write(SWriteStream& stream) const {
  for (const int32_t field : {kVersion, bounds_.left, bounds_.top, bounds_.right, bounds_.bottom,
                              static_cast<int32_t>(rep_->tiles.size())}) {
    stream.WriteInt32(field);
  }
  for (const NativeQuadTileEntry& entry : rep_->tiles) WriteTileRecord(stream, entry);
}

void NativeQuadTileBuffer::Read(SReadStream& stream) {
  Check(ReadField(stream) == kVersion);
  const GRect bounds{ReadField(stream), ReadField(stream), ReadField(stream), ReadField(stream)};
  const int32_t tileCount = ReadField(stream);
  Check(FitsTileGrid(bounds) && tileCount == CountGridTiles(bounds) &&
        stream.CanRead(tileCount, kShortestTileRecord));

  NativeQuadTileBuffer buffer(bounds, kTransparentWhite);
  for (NativeQuadTileEntry& entry : buffer.rep_->tiles) ReadTileRecord(stream, entry);
  buffer.rep_->ForgetAlpha();
  *this = buffer;
}

}  // namespace gvf
