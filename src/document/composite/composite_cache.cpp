/*
 * Keeps a composite in tiles, together with the region where they are out of date, and composites
 * on demand. A read goes through GetCompositeTile to the body's ReadTile, which fills the dirty
 * part from the source, stores it and takes the rest from the tiles. Copies of a cache point to
 * one body; invalidating, flushing and moving call MakeUnique first so as not to disturb the
 * others. Reads and copies of the tiles run under a StKeepFromToss guard, since an allocation
 * might otherwise toss them midway.
 */
#include "document/composite/composite_cache.h"

#include <optional>
#include <utility>

#include "document/composite/cache_sources.h"
#include "foundation/errors/exceptions.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/memory/tossable.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/array/image_tile_array.h"
#include "pixels/storage/grid/tile_grid.h"

namespace gvf::Teluvar {
namespace {

// A more intricate dirty region gives way to its bounds: every invalidation rebuilds the region,
// and that of many small layers grows with the square of their number.
constexpr size_t kMaxDirtySpanBytes = 16 * 1024;

// Keeps an allocation from tossing the pixels while they are in use.
class StKeepFromToss {
 public:
  // The earlier state is restored rather than set to true, so that guards nest: an inner one that
  // ends leaves the object kept for the outer one.
  explicit StKeepFromToss(CTossable& object) : object_(object), wasTossable_(object.IsTossable()) {
    object.SetTossable(false);
  }
  StKeepFromToss(const StKeepFromToss&) = delete;
  StKeepFromToss& operator=(const StKeepFromToss&) = delete;
  ~StKeepFromToss() { object_.SetTossable(wasTossable_); }

 private:
  CTossable& object_;
  bool wasTossable_;
};

// Composites in place the cache tiles that the dirty region touches.
class StGetCacheSource final : public ImageTileProcessor {
 public:
  StGetCacheSource(ImageCacheSource& source, const VRegion& dirty)
      : source_(source), dirty_(dirty) {}

  bool Process(ImageTile& tile) override {
    if (dirty_.Intersects(tile.GetBounds())) source_.GetTile(tile);
    return true;
  }

 private:
  ImageCacheSource& source_;
  const VRegion& dirty_;
};

ImageTileArray ClearTiles(const GRect& bounds, const ColorSpace* space) {
  return {bounds, space, 255, 0, /*hasTransparency=*/true};
}

// Extends `needed` to whole tiles within `dirty`, and on to any edge that is less than a tile away.
GRect GrowToTiles(const GRect& needed, const GRect& dirty) {
  // Steps by whole tiles from the start of the request to past its end. With tiles of 128, 256 to
  // 260 under a limit of 700 ends at 384; 300 to 301 under 520 reaches 428, leaves 92 and so goes
  // on to 520.
  const auto farEdge = [](int64_t start, int64_t extent, int64_t limit) {
    const int64_t edge = start + (extent / kTileSize + 1) * kTileSize;
    return limit - edge < kTileSize ? limit : edge;
  };
  const auto nearEdge = [](int64_t edge, int64_t limit) {
    return edge - limit < kTileSize ? limit : edge;
  };
  return GRect::FromEdges(nearEdge(needed.left, dirty.left), nearEdge(needed.top, dirty.top),
                          farEdge(needed.left, needed.Width(), dirty.right),
                          farEdge(needed.top, needed.Height(), dirty.bottom));
}

// Moves each edge of `old` by whole tiles so that the result covers `wanted`.
GRect CoverOnGridOf(const GRect& old, const GRect& wanted) {
  // Rounds up to whole tiles: with tiles of 128, 129 missing pixels give 256. For a surplus the
  // difference is negative and division cuts toward zero, so -300 gives -128 and the result still
  // covers the wanted edge.
  const auto growth = [](int64_t outer, int64_t inner) {
    return (outer - inner + kTileSize - 1) / kTileSize * kTileSize;
  };
  return GRect::FromEdges(
      old.left - growth(old.left, wanted.left), old.top - growth(old.top, wanted.top),
      old.right + growth(wanted.right, old.right), old.bottom + growth(wanted.bottom, old.bottom));
}

}  // namespace

// Without tiles the dirty region is empty. The tiles always have transparency.
class ImageCompositeCache::Rep final : public CTossable {
 public:
  Rep() { SetTossable(true); }

  void Toss() override {
    tiles.reset();
    dirty = {};
  }

  void RequireTiles(const GRect& bounds, const ColorSpace* space) {
    if (tiles) return;
    tiles = ClearTiles(bounds, space);
    // New tiles are merely clear, so all of them start out dirty.
    dirty = bounds;
  }

  void ReadTile(ImageCacheSource& source, const GRect& bounds, ImageTile& tile) {
    const StKeepFromToss keep(*this);
    RequireTiles(bounds, tile.GetColorSpace());
    // Invalidations may reach beyond the source, where no read would clear them and the cache
    // would not count as up to date again.
    if (!bounds.Encloses(dirty.Bounds())) dirty.Intersect(bounds);
    if (!dirty.Intersects(tile.GetBounds())) return tiles->ReadTile(tile);

    // Taken from the bounds of the region, so it may include valid pixels that lie between dirty
    // ones.
    const GRect needed = dirty.Bounds().Intersect(tile.GetBounds());
    // Counts tiles by size alone: 700 by 7 gives 0 and is grown, 700 by 260 gives 5 times 2 and is
    // composited as asked.
    const int64_t wholeTiles = int64_t{needed.Height() / kTileSize} * (needed.Width() / kTileSize);
    if (wholeTiles <= 1 && needed != dirty.Bounds()) {
      // The neighbours of a small request are likely to be asked for next.
      RefreshInPlace(source, GrowToTiles(needed, dirty.Bounds()));
    } else if (!tile.HasTransparency()) {
      // The cache keeps transparency and the caller's tile has none, so that tile cannot serve as
      // the buffer.
      RefreshThroughScratch(source, needed);
    } else {
      // The caller's tile serves as the buffer: its dirty part is composited there and copied into
      // the cache. If that part is the whole tile, nothing is left to read back.
      ImageTile view(tile, needed);
      source.GetTile(view);
      Store(view);
      if (needed == tile.GetBounds()) return;
    }
    tiles->ReadTile(tile);
  }

  void RefreshInPlace(ImageCacheSource& source, const GRect& rect) {
    // The processor refers to the dirty region itself, so the region is not reduced until all
    // tiles are done.
    StGetCacheSource processor(source, dirty);
    LProgressScope progress;
    try {
      tiles->ProcessTiles(rect, processor, progress);
    } catch (...) {
      // The tile that failed may have had valid pixels too. This takes no memory.
      dirty = dirty.Bounds().GetUnionWith(rect);
      throw;
    }
    dirty.SubtractRect(rect);
  }

  void Store(const ImageTile& tile) {
    tiles->WriteTile(tile);
    dirty.SubtractRect(tile.GetBounds());
  }

  std::optional<ImageTileArray> tiles;
  VRegion dirty;
  // Handles that hold the body, which can be fewer than the references to it.
  int32_t users = 0;

 private:
  void RefreshThroughScratch(ImageCacheSource& source, const GRect& rect) {
    StScratchImageTile scratch(ScratchPieceForPlanes(rect, 1), tiles->GetColorSpace(),
                               /*hasTransparency=*/true);
    const GPoint size = scratch.GetBounds().Size();
    for (const GRect& piece : RectTileIterator(rect, size.x, size.y)) {
      scratch.SetBounds(piece);
      source.GetTile(scratch);
      // Stored piece by piece, so that a later failure leaves the earlier pieces valid.
      Store(scratch);
    }
  }
};

class ImageCompositeCache::CCacheScaleSource final : public ImageTileSource {
 public:
  CCacheScaleSource(ImageCompositeCache& cache, ImageCacheSource& source)
      : cache_(cache), source_(source), bounds_(source.GetBounds()) {}

  void GetTile(ImageTile& tile) override { cache_.GetCompositeTile(source_, tile); }
  GRect GetBounds() const override { return bounds_; }

 private:
  ImageCompositeCache& cache_;
  ImageCacheSource& source_;
  GRect bounds_;
};

// --- Sharing

ImageCompositeCache::ImageCompositeCache() : rep_(Quellmark::MakeRef<Rep>()) { Hold(); }

// The handle starts without a body or a hold, so the Release inside the assignment returns at
// once.
ImageCompositeCache::ImageCompositeCache(const ImageCompositeCache& other) { *this = other; }

ImageCompositeCache& ImageCompositeCache::operator=(const ImageCompositeCache& other) {
  useCache_ = other.useCache_;
  TakeBody(other.rep_, other.isHeld_);
  return *this;
}

ImageCompositeCache::~ImageCompositeCache() { Release(); }

// The new hold comes first, lest a body that is assigned to its only user lose its pixels.
void ImageCompositeCache::TakeBody(Quellmark::auto_ref<Rep> rep, bool held) {
  // With one user, releasing first would take the count from 1 to 0 and toss the pixels; this way
  // it goes to 2 and back to 1.
  if (held) ++rep->users;
  Release();
  rep_ = std::move(rep);
  isHeld_ = held;
}

void ImageCompositeCache::Hold() {
  if (!std::exchange(isHeld_, true)) ++rep_->users;
}

void ImageCompositeCache::Release() {
  if (!std::exchange(isHeld_, false)) return;
  if (--rep_->users == 0 && rep_->IsTossable()) rep_->Toss();
}

void ImageCompositeCache::MakeUnique() {
  if (rep_.IsUnique()) return;
  auto copy = Quellmark::MakeRef<Rep>();
  copy->SetTossable(rep_->IsTossable());
  {
    // Copying may allocate, and a toss of either body would leave tiles and region at odds. The
    // guards end before TakeBody, so that it can toss the old body if this was its last user.
    const StKeepFromToss keepOld(*rep_);
    const StKeepFromToss keepNew(*copy);
    copy->tiles = rep_->tiles;
    copy->dirty = rep_->dirty;
  }
  TakeBody(std::move(copy), isHeld_);
}

// --- What is cached

bool ImageCompositeCache::IsUpToDate() const { return rep_->tiles && rep_->dirty.IsEmpty(); }

const ImageTileArray* ImageCompositeCache::GetCachedTiles() const {
  return rep_->tiles ? &*rep_->tiles : nullptr;
}

void ImageCompositeCache::SetCachedTiles(const ImageTileArray& tiles) {
  const StKeepFromToss keep(*rep_);
  // Every sharer sees the new pixels, as no separate body is made first.
  rep_->tiles = ImageTileArray(tiles);
  rep_->dirty = {};
}

VRegion ImageCompositeCache::GetDirtyRegion(const VRegion& whole) const {
  return rep_->tiles ? rep_->dirty : whole;
}

void ImageCompositeCache::InvalidateRegion(const VRegion& region) {
  try {
    MakeUnique();
    const StKeepFromToss keep(*rep_);
    if (!rep_->tiles || region.IsEmpty()) return;
    rep_->dirty.Union(region);
    if (rep_->dirty.SpanArraySize() > kMaxDirtySpanBytes) rep_->dirty = rep_->dirty.Bounds();
  } catch (...) {
    // Stale pixels must not pass for valid ones.
    rep_->Toss();
    throw;
  }
}

void ImageCompositeCache::Flush() {
  MakeUnique();
  rep_->Toss();
}

void ImageCompositeCache::Offset(GPoint delta) {
  // Comes before MakeUnique, so that a move by nothing keeps the body shared.
  if (delta == GPoint()) return;
  MakeUnique();
  if (!rep_->tiles) return;
  rep_->tiles->MoveTo(rep_->tiles->GetBounds().TopLeft() + delta);
  rep_->dirty.Offset(delta);
}

void ImageCompositeCache::MoveTo(GPoint topLeft) {
  if (rep_->tiles) Offset(topLeft - rep_->tiles->GetBounds().TopLeft());
}

void ImageCompositeCache::SetBounds(const GRect& bounds) {
  if (!rep_->tiles || rep_->tiles->GetBounds() == bounds) return;
  const StKeepFromToss keep(*rep_);
  const GRect oldBounds = rep_->tiles->GetBounds();
  const GRect newBounds = CoverOnGridOf(oldBounds, bounds);

  ImageTileArray resized = ClearTiles(newBounds, rep_->tiles->GetColorSpace());
  const GRect common = newBounds & oldBounds;
  resized.CopyRect(*rep_->tiles, common, common);
  // Precedes the replacement: if this fails, the old tiles stay, rather than clear new area
  // passing for valid.
  rep_->dirty.Union(VRegion(newBounds) - oldBounds);
  rep_->tiles = std::move(resized);
}

// --- Reading

bool ImageCompositeCache::IsBypassedFor(const ImageCacheSource& source) const {
  return !source.ShouldCache() || !useCache_;
}

void ImageCompositeCache::GetCompositeTile(ImageCacheSource& source, ImageTile& tile) {
  if (IsBypassedFor(source)) return source.GetTile(tile);
  const GRect bounds = source.GetBounds();
  // Returns before tiles are made, so a request wholly outside leaves an empty cache empty.
  if (!RectsOverlap(bounds, tile.GetBounds())) return tile.FillTransparent();

  try {
    rep_->ReadTile(source, bounds, tile);
  } catch (const CancelException&) {
    throw;
  } catch (...) {
    // Composites the whole tile again, over whatever the failed attempt left in it. A second
    // failure goes to the caller.
    source.GetTile(tile);
  }
}

void ImageCompositeCache::GetCompositeChannel(ImageCacheSource& source, MaskPlane& plane,
                                              int channel, const ColorSpace* space) {
  if (IsBypassedFor(source)) return source.GetChannel(plane, channel);
  const GRect& rect = plane.GetBounds();
  const uint8_t clearWhite = channel == kTransparencyIndex ? 0 : 255;

  if (!RectsOverlap(source.GetBounds(), rect)) {
    plane.SetConstant(clearWhite);
  } else if (rep_->tiles && !rep_->dirty.Intersects(rect)) {
    const StKeepFromToss keep(*rep_);
    rep_->tiles->ReadChannelIntoMask(plane, channel, EdgeMode::kFill, clearWhite);
  } else {
    // Goes through a full tile, so that the cache is filled for the other channels as well.
    StScratchImageTile tile(rect, space, /*hasTransparency=*/true);
    GetCompositeTile(source, tile);
    tile.GetPlaneAsMask(plane, channel);
  }
}

void ImageCompositeCache::GetScaledCompositeTile(ImageCacheSource& source, ImageTile& tile,
                                                 double scale, LProgressScope& progress) {
  CCacheScaleSource cached(*this, source);
  tile.ScaleFrom(scale, scale, cached, progress);
}

void ImageCompositeCache::GetComposite(ImageCacheSource& source, ImageTileArray& tiles) {
  const StKeepFromToss keep(*rep_);
  if (!IsUpToDate()) {
    const GRect bounds = source.GetBounds();
    rep_->RequireTiles(bounds, tiles.GetColorSpace());
    // Unlike a tile read this has no fallback: a failure goes to the caller.
    rep_->RefreshInPlace(source, bounds);
  }
  tiles = *rep_->tiles;
}

ImageCompositeCache::StKeepPixels::StKeepPixels(ImageCompositeCache& cache,
                                                const ImageCacheSource& source) {
  if (cache.IsBypassedFor(source)) return;
  // The reference keeps the body alive even if the cache takes another, but it is no hold.
  rep_ = cache.rep_;
  wasTossable_ = rep_->IsTossable();
  rep_->SetTossable(false);
}

ImageCompositeCache::StKeepPixels::~StKeepPixels() {
  if (rep_) rep_->SetTossable(wasTossable_);
}

void ImageCompositeCache::StoreTile(const ImageCacheSource& source, const ImageTile& tile) {
  const StKeepFromToss keep(*rep_);
  // If this creates the tiles, all but the stored part stays dirty for later reads.
  rep_->RequireTiles(source.GetBounds(), tile.GetColorSpace());
  rep_->Store(tile);
}

}  // namespace gvf::Teluvar
