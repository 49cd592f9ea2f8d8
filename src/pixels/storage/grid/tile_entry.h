#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "pixels/routines/native_quad.h"
#include "pixels/storage/grid/constant_pages.h"
#include "pixels/storage/grid/tile_grid.h"

namespace gvf {

inline constexpr ptrdiff_t kQuadTileRowBytes = kTileSize * sizeof(NativeQuad);

// The distance between the rows in the page of `piece`'s tile. A page of bytes holds only what is
// inside the bounds, as documents may have thousands of small layers; so only whole tiles may pass
// from one grid to another.
template <class Pixel>
constexpr ptrdiff_t PageRowBytes(const TilePiece& piece) {
  return std::is_same_v<Pixel, NativeQuad> ? kQuadTileRowBytes : piece.tileSize.x;
}

template <class Pixel>
class StTileReadLock;
template <class Pixel>
class StTileWriteLock;

// One tile of bytes or quads: either a constant, or written pixels in a page that copies of the
// entry share until one of them writes. A written tile never turns constant by its contents.
template <class Pixel>
class TileEntry {
 public:
  explicit TileEntry(Pixel value) : value_(value) {
    if (const CVMPage* shared = FindSharedPage(value)) page_ = *shared;
  }

  void MakeConstant(Pixel value) { *this = TileEntry(value); }

  bool IsConstant() const { return isConstant_; }
  // Meaningful only for a constant tile.
  Pixel Value() const { return value_; }
  bool Holds(Pixel value) const { return isConstant_ && value_ == value; }

  // Whether the two are equal for a reason that needs no look at their pixels.
  bool IsSameAs(const TileEntry& other) const {
    if (isConstant_ || other.isConstant_) return isConstant_ && other.Holds(value_);
    return page_->IsSamePage(*other.page_);
  }

  // The top-left pixel of `piece`.
  Pixel PixelAt(const TilePiece& piece) const {
    return isConstant_ ? value_ : *StTileReadLock<Pixel>(*this, piece).Pixels();
  }

 private:
  friend class StTileReadLock<Pixel>;
  friend class StTileWriteLock<Pixel>;

  // A constant tile has none unless its value has a shared page, so that no stored form can claim
  // much memory with a few bytes for each tile.
  std::optional<CVMPage> page_;
  Pixel value_;
  bool isConstant_ = true;
};

using ChannelTileEntry = TileEntry<uint8_t>;
using NativeQuadTileEntry = TileEntry<NativeQuad>;

// The distance from the start of a tile's page to the top-left pixel of `piece`.
template <class Pixel>
constexpr ptrdiff_t OffsetInPage(const TilePiece& piece) {
  return piece.offset.y * PageRowBytes<Pixel>(piece) + piece.offset.x * ptrdiff_t{sizeof(Pixel)};
}

// The pixels of a piece of any tile, for reading; rows are PageRowBytes apart. Both kinds of lock
// have a handle of their own on the page, so the bytes outlive any change to the tile.
template <class Pixel>
class StTileReadLock {
 public:
  StTileReadLock(const TileEntry<Pixel>& entry, const TilePiece& piece)
      : page_(entry.page_ ? *entry.page_ : MakeConstantPage(entry.value_)),
        bytes_(page_.LockRead() + OffsetInPage<Pixel>(piece)) {}
  StTileReadLock(const StTileReadLock&) = delete;
  StTileReadLock& operator=(const StTileReadLock&) = delete;
  ~StTileReadLock() { page_.Unlock(); }

  const uint8_t* Bytes() const { return bytes_; }
  const Pixel* Pixels() const { return reinterpret_cast<const Pixel*>(bytes_); }

 private:
  CVMPage page_;
  const uint8_t* bytes_;
};

// Whether a writer needs the present pixels of its piece.
enum class TileAccess { kUpdate, kReplace };

// The same for writing. The tile becomes a written one with a page of its own.
template <class Pixel>
class StTileWriteLock {
 public:
  StTileWriteLock(TileEntry<Pixel>& entry, const TilePiece& piece,
                  TileAccess access = TileAccess::kUpdate)
      : bytes_(PreparePage(entry, piece, access).LockWrite() + OffsetInPage<Pixel>(piece)),
        page_(*entry.page_) {}
  StTileWriteLock(const StTileWriteLock&) = delete;
  StTileWriteLock& operator=(const StTileWriteLock&) = delete;
  ~StTileWriteLock() { page_.Unlock(); }

  uint8_t* Bytes() const { return bytes_; }
  Pixel* Pixels() const { return reinterpret_cast<Pixel*>(bytes_); }

 private:
  static CVMPage& PreparePage(TileEntry<Pixel>& entry, const TilePiece& piece, TileAccess access) {
    if (!entry.isConstant_) return *entry.page_;
    if constexpr (std::is_same_v<Pixel, NativeQuad>) {
      // The stored form holds whole tiles, so every byte must have a value.
      entry.page_ = MakeConstantPage(entry.value_);
    } else if (access == TileAccess::kReplace && piece.coversTile) {
      entry.page_ = CVMPage(piece.tileSize.x * piece.tileSize.y);
    } else {
      entry.page_ = MakeConstantPage(entry.value_, piece.tileSize);
    }
    entry.isConstant_ = false;
    return *entry.page_;
  }

  uint8_t* bytes_;
  CVMPage page_;  // Taken after the lock, which would otherwise copy the page as a shared one.
};

}  // namespace gvf
