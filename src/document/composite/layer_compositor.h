#pragma once

#include <cstdint>
#include <optional>

#include "document/composite/layer_survey.h"
#include "document/layers/layer_types.h"
#include "foundation/geometry/rect.h"
#include "paths/model/path_bands.h"

namespace gvf {

class CImage;
class CLayerFilterProc;
class LProgressScope;
class MaskPlane;

namespace Teluvar {

class ImageTile;
class ImageTileArray;

// Merges a list of layers, all of which belong to a document, from the bottom up.
//
// It serves one request, which may be of many tiles: it surveys the layers for the first tile, and
// they must not change from then on. After a failure a tile may hold a partial composite. While it
// lives, vector masks are drawn a band of rows across the document at a time (see path_bands.h).
class LayerCompositor {
 public:
  // Layers whose groups nest deeper are not composited, whatever they show: the composite throws
  // OperationFailedException before it draws anything.
  static constexpr int32_t kMaxNesting = 256;
  // That refusal, for those who would learn it before they do other work for the composite.
  static void RequireNestingWithinLimit(const LayerList& layers);

  explicit LayerCompositor(const LayerList& layers);

  // A tile without transparency receives the same colours as one with it.
  void CompositeTile(ImageTile& tile);
  // `channel` may be kTransparencyIndex.
  void CompositeChannel(MaskPlane& plane, int channel);

  bool IsSingleSimpleLayer() const;

  // Composites the visible layers that `filter` chooses over all that they reach, also beyond the
  // document, within `limit` unless that is empty. Groups that are not chosen let their members
  // through unchanged. Without `useFilter` it is the plain composite over the document. Where
  // nothing is left of the area, `tiles` covers (0, 0, 1, 1).
  //
  // The list must be the document's own, and not empty. Its layers are changed for the time being,
  // without a broadcast, and put back on every way out.
  void CompositeWithVisibility(const CLayerFilterProc& filter, ImageTileArray& tiles,
                               const GRect& limit, bool useFilter, LProgressScope& progress);

 private:
  const CLayer* FindVisibleBackground() const;
  void CompositeStack(ImageTile& tile);
  void CompositeCell(ImageTile& cell) const;

  const LayerList& layers_;
  std::optional<LayerSurvey> survey_;
  StPathBands pathBands_;
};

// Makes `tiles` the composite of `rect`, including what the layers hold beyond the document.
void CompositeIntoTileArray(const GRect& rect, ImageTileArray& tiles, const CImage& image,
                            LProgressScope& progress);

}  // namespace Teluvar
}  // namespace gvf
