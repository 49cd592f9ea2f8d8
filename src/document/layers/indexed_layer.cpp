/*
 * Stores one channel of indexes in the layer's own coordinates and turns it into colours only when
 * a tile is read. GetTiles adds the offset on the way out, and the writing methods take it off on
 * the way in, so callers work in document coordinates throughout. SetTiles, PutTile and FillRect
 * report a change of the whole layer, while SetBounds and BakeOffset report nothing.
 */
#include "document/layers/indexed_layer.h"

#include <array>

#include "color/spaces/rgb_color_space.h"
#include "document/image/image_limits.h"
#include "document/layers/pixel_access.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/routines/routine_table.h"

namespace gvf::Teluvar {
namespace {

// A colour table as one look-up table for each plane.
struct PlaneTables {
  // The mapping routine takes one table for one plane, so the entries are split by component.
  explicit PlaneTables(const ColorTable& table) {
    const auto entries = table.GetAllEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
      colors[0][i] = entries[i].red;
      colors[1][i] = entries[i].green;
      colors[2][i] = entries[i].blue;
      transparency[i] = entries[i].alpha;
    }
  }

  // `tile` has the size of `indexes`.
  void LookUp(const MaskPlane& indexes, ImageTile& tile) const {
    const auto lookUpPlane = [&](int index, const ByteTable& table) {
      uint8_t* const plane = tile.GetPlane(index);
      // A tile may lack a plane, which is then left out.
      if (!plane) return;
      kPixelRoutines.mapPlane(indexes.GetBaseKeepConstant(), plane, tile.GetBounds().Height(),
                              tile.GetBounds().Width(), indexes.GetRowBytes(), tile.GetRowBytes(),
                              table.data());
    };
    for (int index = 0; index < std::ssize(colors); ++index) lookUpPlane(index, colors[index]);
    lookUpPlane(kTransparencyIndex, transparency);
  }

  std::array<ByteTable, 3> colors;
  ByteTable transparency;
};

}  // namespace

IndexedLayer::IndexedLayer(CImage* image, const LayerName& name, bool visible, const GRect& bounds,
                           BlendMode mode, uint8_t opacity, const ColorTable& colors, uint8_t index,
                           LayerID id)
    : CLayer(image, RGBColorSpace::Instance(), {}, name, visible, opacity, mode,
             LayerType::kIndexed, id),
      indexes_(CheckedImageBounds(bounds), index),
      colors_(colors) {}

std::unique_ptr<CLayer> IndexedLayer::Clone() const {
  return std::make_unique<IndexedLayer>(*this);
}

void IndexedLayer::SetBounds(const GRect& bounds, LProgressScope& progress) {
  if (bounds == GetBounds()) return;
  // With an offset of 10, document columns 10 to 60 become 0 to 50 here.
  indexes_ = Rebounded(indexes_, CheckedImageBounds(bounds) - GetOffset(), 0);
  progress.SetProgress(1.0);
}

void IndexedLayer::ExpandToDocument() {
  LProgressScope progress;
  // The union means that pixels outside the document are kept.
  SetBounds(GetBounds().GetUnionWith(GetDocumentBounds()), progress);
}

GPoint IndexedLayer::BakeOffset() {
  // With an offset of (10, 5) the indexes move by that much and the answer is (-10, -5). Until the
  // offset is changed by it, GetBounds counts the move twice.
  indexes_ = GetTiles();
  return -GetOffset();
}

void IndexedLayer::GetTile(ImageTile& tile) const {
  const TiledChannel indexes = GetTiles();
  const GRect inside = tile.GetBounds() & indexes.GetBounds();
  // Done before the look-up, which then overwrites the part inside the bounds.
  if (inside != tile.GetBounds()) tile.FillTransparent();
  if (inside.IsEmpty()) return;

  const PlaneTables tables(colors_);
  // Works in cells of scratch size, so that a large tile needs no index plane of its own size.
  const GRect piece = ScratchPieceOfRect(inside);
  StScratchMaskPlane plane(piece);
  for (const GRect& cell : RectTileIterator(inside, piece.Width(), piece.Height())) {
    plane.SetBounds(cell);
    indexes.ReadIntoMask(plane);
    // Covers just this cell of `tile`, so the colours land there directly.
    ImageTile part(tile, cell);
    tables.LookUp(plane, part);
  }
}

void IndexedLayer::ReadChannel(MaskPlane& plane, int /*channel*/) const {
  GetTiles().ReadIntoMask(plane);
}

TiledChannel IndexedLayer::GetTiles() const { return MovedBy(indexes_, GetOffset()); }

void IndexedLayer::SetTiles(const TiledChannel& indexes) {
  ChangeLayer(ChangeKind::kWholeLayer, [&] { indexes_ = MovedBy(indexes, -GetOffset()); });
}

void IndexedLayer::PutTile(const MaskPlane& indexes) {
  WritePlaneToChannel(indexes, indexes_, GetOffset());
  InvalidatePixels(indexes.GetBounds(), ChangeKind::kWholeLayer);
}

void IndexedLayer::FillRect(const GRect& rect, uint8_t index) {
  indexes_.FillRect(rect - GetOffset(), index);
  InvalidatePixels(rect, ChangeKind::kWholeLayer);
}

void IndexedLayer::PutChannelTile(const MaskPlane& plane, int channel, ImageMode sourceMode) {
  // Any other channel number counts as the colour channel, for there is only one. Values from an
  // image of another mode are no indexes and are ignored.
  const bool isColor = channel != kTransparencyIndex && channel != kLayerMaskIndex;
  if (isColor && sourceMode == ImageMode::kIndexed) PutTile(plane);
}

}  // namespace gvf::Teluvar
