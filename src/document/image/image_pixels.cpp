// Reading the pixels of a document: those of one layer, and the composite of all.

#include <algorithm>
#include <array>
#include <numeric>

#include "document/composite/cache_sources.h"
#include "document/composite/layer_reach.h"
#include "document/image/image.h"
#include "document/layers/pixel_access.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/progress/progress_scope.h"
#include "paths/model/path_bands.h"

namespace gvf {
namespace {

// Hands `visit` a scratch tile with transparency over each piece of `rect` in turn.
template <class Visit>
void ForEachScratchTile(const GRect& rect, const Teluvar::ColorSpace* space,
                        LProgressScope& progress, const Visit& visit) {
  // Finishing here keeps an empty rectangle from dividing by a count of zero pieces below.
  if (rect.IsEmpty()) return progress.SetProgress(1.0);
  Teluvar::StScratchImageSubTile tile(rect, space, true);
  // The pieces take the size that the scratch tile got for `rect`, so the one tile can be placed
  // over each of them in turn.
  const RectTileIterator pieces(rect, tile.GetBounds().Width(), tile.GetBounds().Height());
  const auto count = static_cast<double>(pieces.CountTiles());
  double done = 0;
  for (const GRect& piece : pieces) {
    tile.SetBounds(piece);
    visit(tile);
    progress.SetProgress(++done / count);
  }
}

// Makes a new array only when the colour space differs. Otherwise the old one is placed anew for
// its pixels to be overwritten, so a caller must fill all tiles afterwards, as GetCompositeRect
// does.
void PrepareTiles(Teluvar::ImageTileArray& tiles, const GRect& rect,
                  const Teluvar::ColorSpace* space) {
  if (tiles.GetColorSpace() != space) {
    tiles = Teluvar::ImageTileArray(rect, space, 255, 0, true);
  } else {
    PlaceForOverwrite(tiles, rect);
  }
}

}  // namespace

// --- One layer

void CImage::GetLayerTile(Teluvar::ImageTile& tile, const CLayer& layer) const {
  // Extensions are not asked about a layer without pixels; its tile is simply transparent.
  if (!layer.HasPixels()) return tile.FillTransparent();
  layer.GetTile(tile);
  // Each extension works on what the ones before it left in the tile, so their order in the list
  // can matter.
  for (const auto& extension : extensions_) extension->AdjustLayerTile(tile, layer.GetID());
}

void CImage::GetLayerTileByID(Teluvar::ImageTile& tile, LayerID id) const {
  GetLayerTile(tile, GetLayerByID(id));
}

// The layer is looked up before the tiles are reset, so a lookup that throws leaves them as they
// were.
void CImage::GetLayerTiles(LayerID id, const GRect& rect, Teluvar::ImageTileArray& tiles) const {
  const CLayer& layer = GetLayerByID(id);
  tiles.Reset(rect);
  LProgressScope progress;
  FillTiles(tiles, progress, [&](Teluvar::ImageTile& tile) { GetLayerTile(tile, layer); });
}

void CImage::GetLayerChannel(MaskPlane& plane, const CLayer& layer, int channel) const {
  const LayerID id = RequireKnownID(layer);
  // The mask is answered as the layer has it, without the adjustments that GetLayerMaskPlane lets
  // the extensions make.
  if (channel == kLayerMaskIndex) return layer.ReadLayerMask(plane);
  layer.ReadChannel(plane, channel);
  if (!layer.HasPixels()) return;
  for (const auto& extension : extensions_) extension->AdjustLayerChannel(plane, id, channel);
}

// Combines the active masks of a layer into `plane`. With neither active nothing is written, so
// the caller must have filled the plane with what should hold then.
void CImage::GetLayerMaskPlane(MaskPlane& plane, const CLayer& layer, bool withVectorMask) const {
  const LayerID id = RequireKnownID(layer);
  withVectorMask = withVectorMask && layer.HasActiveVectorMask();
  if (!layer.HasActiveLayerMask()) {
    if (withVectorMask) layer.RenderVectorMask(plane);
    return;
  }

  layer.ReadLayerMask(plane);
  for (const auto& extension : extensions_) {
    extension->AdjustLayerChannel(plane, id, kLayerMaskIndex);
  }
  // A plane known to be all zero stays so whatever it is multiplied by, which spares rendering the
  // vector mask.
  if (withVectorMask && !plane.IsKnownConstant(0)) {
    // Rendered into a plane of its own, because `plane` already holds the layer mask that it is to
    // be multiplied with.
    StScratchMaskPlane vectorMask(plane.GetBounds());
    layer.RenderVectorMask(vectorMask);
    plane.MultiplyBy(vectorMask);
  }
}

// Collects the alpha of the layer tile by tile, extensions included, since it goes through
// GetLayerTile. A threshold of 0 leaves the alpha as it is.
TiledChannel CImage::CopyLayerTransparency(const CLayer& layer, const GRect& rect,
                                           uint8_t threshold) const {
  TiledChannel transparency(rect, 0);
  LProgressScope progress;
  ForEachScratchTile(rect, GetColorSpace(), progress, [&](Teluvar::ImageTile& tile) {
    GetLayerTile(tile, layer);
    if (threshold != 0) tile.ThresholdAlpha(threshold);
    tile.WritePlaneTo(transparency, kTransparencyIndex);
  });
  return transparency;
}

bool CImage::HandlesLayer(const CLayer& layer) const {
  return layer.HasPixels() && layer.GetLayerType() == LayerType::kPixel &&
         std::any_of(extensions_.begin(), extensions_.end(),
                     [&](const auto& extension) { return extension->HandlesLayer(layer.GetID()); });
}

// --- The composite

bool CImage::CompositeIsSingleLayer() const { return IsSingleSimpleLayer(GetLayers()); }

// Composites straight from the layers, past both the change hook and the cache.
void CImage::CompositeTileDirect(Teluvar::ImageTile& tile) const {
  Teluvar::LayerCompositor(GetLayers()).CompositeTile(tile);
}

// A change hook replaces the cache altogether: while one is set, neither this nor the channel and
// scaled variants touch the cache.
void CImage::GetCompositeTile(Teluvar::ImageTile& tile) const {
  if (changeHook_) return changeHook_->CompositeTile(*this, tile);
  Teluvar::LayerCompositeSource source(GetLayers());
  rep_.cache.GetCompositeTile(source, tile);
}

void CImage::GetCompositeChannel(MaskPlane& plane, int channel) const {
  if (changeHook_) return changeHook_->CompositeChannel(*this, plane, channel);
  Teluvar::LayerCompositeSource source(GetLayers());
  rep_.cache.GetCompositeChannel(source, plane, channel, GetColorSpace());
}

void CImage::GetScaledCompositeTile(Teluvar::ImageTile& tile, double scale,
                                    LProgressScope& progress) const {
  if (changeHook_) return changeHook_->CompositeScaledTile(*this, tile, scale, progress);
  Teluvar::LayerCompositeSource source(GetLayers());
  rep_.cache.GetScaledCompositeTile(source, tile, scale, progress);
}

void CImage::KeepingComposite(const std::function<void()>& work) const {
  if (changeHook_) return work();
  Teluvar::LayerCompositeSource source(GetLayers());
  // Declared after `source`, so it ends first and never outlives the source it was given. It also
  // ends when `work` throws.
  const Teluvar::ImageCompositeCache::StKeepPixels keep(rep_.cache, source);
  work();
}

// The cache hands over the whole composite at once only when it is up to date and no hook is set.
// Otherwise the composite is built tile by tile, with progress along the way.
void CImage::GetComposite(Teluvar::ImageTileArray& tiles, LProgressScope& progress) const {
  if (changeHook_ || !rep_.cache.IsUpToDate())
    return GetCompositeRect(GetBounds(), tiles, progress);
  Teluvar::LayerCompositeSource source(GetLayers());
  rep_.cache.GetComposite(source, tiles);
  progress.SetProgress(1.0);
}

void CImage::GetCompositeRect(const GRect& rect, Teluvar::ImageTileArray& tiles,
                              LProgressScope& progress) const {
  PrepareTiles(tiles, rect, GetColorSpace());
  // Spans the whole image even when `rect` is a part of it, and lasts until the last tile is
  // filled.
  const StPathBands bands(GetBounds());
  FillTiles(tiles, progress, [&](Teluvar::ImageTile& tile) { GetCompositeTile(tile); });
}

TiledChannel CImage::GetCompositeChannelTiles(int channel, LProgressScope& progress) const {
  return GetCompositePlanes(std::array{channel}, progress).front();
}

// The colour channels come in index order with transparency last: with three channels it is
// element 3 of four.
std::vector<TiledChannel> CImage::GetCompositeChannels(bool withTransparency,
                                                       LProgressScope& progress) const {
  std::vector<int> planes(GetColorSpace()->GetChannelCount());
  std::iota(planes.begin(), planes.end(), 0);
  if (withTransparency) planes.push_back(kTransparencyIndex);
  return GetCompositePlanes(planes, progress);
}

// Composites each tile once and takes all the planes from it, so further planes need no further
// compositing. Element i of the result belongs to `planes[i]`; a caller relies on that order.
std::vector<TiledChannel> CImage::GetCompositePlanes(std::span<const int> planes,
                                                     LProgressScope& progress) const {
  std::vector<TiledChannel> channels(planes.size(), TiledChannel(GetBounds(), 0));
  const StPathBands bands(GetBounds());
  ForEachScratchTile(GetBounds(), GetColorSpace(), progress, [&](Teluvar::ImageTile& tile) {
    GetCompositeTile(tile);
    for (size_t i = 0; i < planes.size(); ++i) tile.WritePlaneTo(channels[i], planes[i]);
  });
  return channels;
}

}  // namespace gvf
