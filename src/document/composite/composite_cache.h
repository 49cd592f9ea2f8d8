#pragma once

#include "foundation/geometry/rect.h"
#include "foundation/geometry/region.h"
#include "foundation/memory/auto_ref.h"

namespace gvf {

class LProgressScope;
class MaskPlane;

namespace Teluvar {

class ColorSpace;
class ImageCacheSource;
class ImageTile;
class ImageTileArray;

// The merged image of a document, brought up to date as its pixels are asked for.
//
// Copies share a body, and what one of them composites serves all; one that is invalidated, flushed
// or moved first gets a body of its own. The pixels are dropped when the last user lets go of the
// body, and may be dropped by any failing allocation outside these operations.
class ImageCompositeCache {
  class Rep;

 public:
  // Empty, in use and held.
  ImageCompositeCache();
  // A copy is in use and held if the other is. There are no moves, so there is always a body.
  ImageCompositeCache(const ImageCompositeCache& other);
  ImageCompositeCache& operator=(const ImageCompositeCache& other);
  ~ImageCompositeCache();

  // A cache that is not in use hands every request straight to the source.
  void SetUseCache(bool useCache) { useCache_ = useCache; }
  bool IsInUse() const { return useCache_; }

  // Whether this handle counts as a user of the body. Holds do not nest.
  void Hold();
  void Release();

  void MakeUnique();
  bool SharesBodyWith(const ImageCompositeCache& other) const { return rep_ == other.rep_; }

  // --- What is cached

  bool IsUpToDate() const;
  // Null when there are none. Copy them through GetComposite: the allocations of a plain copy may
  // toss them.
  const ImageTileArray* GetCachedTiles() const;
  // All of them count as valid.
  void SetCachedTiles(const ImageTileArray& tiles);
  // Where the cached pixels are not valid; `whole` when nothing is cached.
  VRegion GetDirtyRegion(const VRegion& whole) const;

  // After very many scattered invalidations, what lies between them counts as invalid too.
  void InvalidateRect(const GRect& rect) { InvalidateRegion(rect); }
  void InvalidateRegion(const VRegion& region);
  void Flush();

  void Offset(GPoint delta);
  void MoveTo(GPoint topLeft);
  // Crops or extends the pixels, by whole tiles, for all who share the body. New area is dirty.
  void SetBounds(const GRect& bounds);

  // --- Reading. Through the cache, all beyond the source's bounds is clear white.

  // If anything fails while the cache is filled or read, the source is asked directly.
  void GetCompositeTile(ImageCacheSource& source, ImageTile& tile);
  // `channel` may be kTransparencyIndex; `space` is that of the source's pixels.
  void GetCompositeChannel(ImageCacheSource& source, MaskPlane& plane, int channel,
                           const ColorSpace* space);
  // The tile is a window on the composite magnified by `scale`.
  void GetScaledCompositeTile(ImageCacheSource& source, ImageTile& tile, double scale,
                              LProgressScope& progress);
  // Brings the whole cache up to date, whether in use or not, and shares it with `tiles`.
  void GetComposite(ImageCacheSource& source, ImageTileArray& tiles);

  // Takes `tile`, which has transparency, as valid composite pixels.
  void StoreTile(const ImageCacheSource& source, const ImageTile& tile);

  // For work that reads the composite more than once and needs the same pixels each time, however
  // the memory fares in between. While one lives, no allocation tosses the cached pixels, so that
  // what the first read composites into the cache, every later read finds there, and the cache is
  // filled as any read fills it. A cache that the source bypasses is left as it is: each read then
  // composites afresh.
  class StKeepPixels {
   public:
    StKeepPixels(ImageCompositeCache& cache, const ImageCacheSource& source);
    ~StKeepPixels();
    StKeepPixels(const StKeepPixels&) = delete;
    StKeepPixels& operator=(const StKeepPixels&) = delete;

   private:
    Quellmark::auto_ref<Rep> rep_;  // null when nothing is kept
    bool wasTossable_ = false;
  };

 private:
  class CCacheScaleSource;

  bool IsBypassedFor(const ImageCacheSource& source) const;
  void TakeBody(Quellmark::auto_ref<Rep> rep, bool held);

  Quellmark::auto_ref<Rep> rep_;
  bool useCache_ = true;
  bool isHeld_ = false;
};

}  // namespace Teluvar
}  // namespace gvf
