// The layer-based image maps fit their pieces to the area that their layer covers.

#include <memory>
#include <utility>

#include "document/image/image.h"
#include "document/layers/layer.h"
#include "editing/image_editor.h"
#include "foundation/errors/exceptions.h"
#include "web/imagemaps/image_map.h"
#include "web/imagemaps/image_map_list.h"
#include "web/imagemaps/layer_shape_mask.h"
#include "web/imagemaps/shape_fitting.h"
#include "web/imagemaps/shape_rasterizer.h"

namespace gvf {
namespace {

// Which bounds of the layer the mask covers.
enum class MaskArea { kContent, kWithEffects };

// Builds the layer's mask and hands it to the given fitting function. The return type is that of
// the fit itself, so one body serves rectangles, circles and polygons. A layer that belongs to no
// image yields an empty vector.
template <class Fit>
auto CollectLayerShapes(const CLayer& layer, MaskArea area, Fit fit) -> decltype(fit({}, {})) {
  if (!layer.GetImage()) return {};
  const GRect rect =
      area == MaskArea::kContent ? layer.GetContentBounds() : layer.GetBoundsWithEffects(false);
  // Passed by pointer to the mask builder and then on to the fit, so the mask has to be built
  // first.
  GRect scan;
  const TiledChannel mask = BuildLayerShapeMask(layer, rect, &scan, kShapeMaskEffectsThreshold);
  return fit(mask, scan);
}

std::vector<GRect> CollectLayerRectangles(const CLayer& layer) {
  return CollectLayerShapes(layer, MaskArea::kContent, FitRectangles);
}

std::vector<GEllipse> CollectLayerCircles(const CLayer& layer) {
  return CollectLayerShapes(layer, MaskArea::kContent, FitCircles);
}

std::vector<GPolygon> CollectLayerPolygons(const CLayer& layer, float quality) {
  // Polygons are fitted to the bounds with effects, while rectangles and circles use the content
  // alone. The lambda carries the quality, which the other fits do not take.
  return CollectLayerShapes(layer, MaskArea::kWithEffects,
                            [quality](const TiledChannel& mask, const GRect& scan) {
                              return FitPolygons(mask, scan, quality);
                            });
}

// May return null; the callers below decide what a missing layer means.
const CLayer* FindAssociatedLayer(const CImage& document, int32_t layer) {
  return document.FindLayerByID(static_cast<LayerID>(layer));
}

template <class List>
void AddEachPiece(const CImageMap& map, CImageMapList& out) {
  // List must match the map's shape, or the cast throws std::bad_cast. The callers choose it by
  // switching on GetShape.
  const auto& list = dynamic_cast<const List&>(map.GetShapes());
  // The loop runs over its own copy of the pieces, so adding to the list cannot disturb it.
  for (const auto& piece : std::vector(list.GetPieces())) {
    // The new map is built from the piece alone; the URL, name and other fields of the source are
    // not carried over.
    CImageMap single(piece);
    out.Add(single);
  }
}

// The selection scan converts polygons with these samples, though it does not subsample.
constexpr int32_t kSelectionSamplesX = 11;
constexpr int32_t kSelectionSamplesY = 5;

// Every piece is drawn as a half-open area: a fitted rectangle, which holds its right and
// bottom edges, leaves them out of the selection, as the circle's and polygon's drawing does.
void DrawPiece(const GRect& rect, TiledChannel& channel) { channel.FillRect(rect, 255); }
void DrawPiece(const GEllipse& ellipse, TiledChannel& channel) {
  // A circle with an empty box draws nothing, though it still contains its own point.
  if (!ellipse.GetBox().IsEmpty()) RasterizeEllipse(ellipse.GetBox(), channel, false);
}
void DrawPiece(const GPolygon& polygon, TiledChannel& channel) {
  ScanConvertPolygon(polygon, channel.GetBounds(), channel, false, false, kSelectionSamplesX,
                     kSelectionSamplesY);
}

template <class List>
void AddPiecesToSelection(const CImageMap& map, const GRect& area, Teluvar::ImageEditor& editor) {
  const auto& list = dynamic_cast<const List&>(map.GetShapes());
  for (const auto& piece : list.GetPieces()) {
    // A fresh channel for each piece, combined with kAdd, lets overlapping pieces merge and keeps
    // what was selected before.
    TiledChannel channel(area, 0);
    DrawPiece(piece, channel);
    editor.SetSelection(channel, Teluvar::CombineMode::kAdd, Teluvar::kSelectionChanged, true);
  }
}

}  // namespace

// Refits, then returns a copy of the stored pieces. With a null document the refit does nothing
// and the pieces from the last one are returned.
std::vector<GRect> CRectangularImageMap::GetFittedShapes(CImage* document) {
  UpdateShapesFromLayer(document);
  return dynamic_cast<const CImageMapRectShapes&>(GetShapes()).GetPieces();
}

std::vector<GEllipse> CCircularImageMap::GetFittedShapes(CImage* document) {
  UpdateShapesFromLayer(document);
  return dynamic_cast<const CImageMapCircleShapes&>(GetShapes()).GetPieces();
}

std::vector<GPolygon> CPolygonalImageMap::GetFittedShapes(CImage* document) {
  UpdateShapesFromLayer(document);
  return dynamic_cast<const CImageMapPolyShapes&>(GetShapes()).GetPieces();
}

void CRectangularImageMap::UpdateShapesFromLayer(CImage* document) {
  if (!document) return;
  const CLayer* layer = FindAssociatedLayer(*document, GetAssociatedLayer());
  // Thrown before anything is stored, so the previous pieces survive. Polygons do the same.
  if (!layer) ThrowNullPointer();
  StoreFittedShapes(std::make_unique<CImageMapRectShapes>(CollectLayerRectangles(*layer)));
}

void CCircularImageMap::UpdateShapesFromLayer(CImage* document) {
  if (!document) return;
  const CLayer* layer = FindAssociatedLayer(*document, GetAssociatedLayer());
  // Unlike the other two kinds, circles treat a missing layer as an empty result, which replaces
  // the stored pieces.
  StoreFittedShapes(std::make_unique<CImageMapCircleShapes>(layer ? CollectLayerCircles(*layer)
                                                                  : std::vector<GEllipse>()));
}

void CPolygonalImageMap::UpdateShapesFromLayer(CImage* document) {
  if (!document) return;
  const CLayer* layer = FindAssociatedLayer(*document, GetAssociatedLayer());
  if (!layer) ThrowNullPointer();
  StoreFittedShapes(
      std::make_unique<CImageMapPolyShapes>(CollectLayerPolygons(*layer, GetQuality())));
}

// Turns the fitted pieces into separate plain maps, one for each piece and in the same order. A
// null document expands the pieces already stored.
CImageMapList CLayerBasedImageMap::ExpandToImageMaps(CImage* document) {
  CImageMapList list;
  UpdateShapesFromLayer(document);
  switch (GetShape()) {
    case EImageMapShape::kRectangle:
      AddEachPiece<CImageMapRectShapes>(*this, list);
      break;
    case EImageMapShape::kCircle:
      AddEachPiece<CImageMapCircleShapes>(*this, list);
      break;
    case EImageMapShape::kPolygon:
      AddEachPiece<CImageMapPolyShapes>(*this, list);
      break;
  }
  return list;
}

// The given layer supplies the area and the document, but the pieces come from the layer that this
// map is associated with.
void CLayerBasedImageMap::AddToSelection(const CLayer& layer) {
  const GRect content = layer.GetContentBounds();
  CImage* document = layer.GetImage();
  // UpdateShapesFromLayer would quietly return on null, but the bounds and the editor below need a
  // real document.
  if (!document) ThrowNullPointer();
  // Covers the layer's content even where it leaves the canvas: content from -20 to 50 and a
  // canvas from 0 to 100 give -20 to 100.
  const GRect area = content.GetUnionWith(document->GetBounds());
  UpdateShapesFromLayer(document);
  Teluvar::ImageEditor& editor = Teluvar::GetImageEditor(*document);
  switch (GetShape()) {
    case EImageMapShape::kRectangle:
      AddPiecesToSelection<CImageMapRectShapes>(*this, area, editor);
      break;
    case EImageMapShape::kCircle:
      AddPiecesToSelection<CImageMapCircleShapes>(*this, area, editor);
      break;
    case EImageMapShape::kPolygon:
      AddPiecesToSelection<CImageMapPolyShapes>(*this, area, editor);
      break;
  }
}

}  // namespace gvf
