/*
 * Moves rollovers and layer IDs between a document and its streams, and finds the layer that
 * covers a point. For rollovers the animation's frame block drives the work: it is handed a proc
 * object that calls back here to write or read the records. Records that are read wait in the
 * proc's two lists and reach the web data in a separate commit. The point search asks for the
 * coverage of one layer after another, from the top of the stack down, and stops at the first that
 * meets the threshold.
 */
#include "web/imagemaps/image_back_door.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "document/animation/animation.h"
#include "document/image/image.h"
#include "pixels/storage/tile/image_tile.h"
#include "pixels/storage/tile/mask_plane.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "web/data/image_doc_data.h"
#include "web/slices/slice_tree_walker.h"

namespace gvf {
namespace {

constexpr uint32_t kGroupMarkerKind = static_cast<uint32_t>(LayerKind::kSectionDivider);

// Calls `visit(slice)` for each slice whose rollover is written: not automatic, and with one.
template <class Visit>
void ForEachSliceWithRollover(const SliceList& slices, const CImageDocData& webData,
                              const Visit& visit) {
  SliceTreeWalker walker(slices, SliceDescend::kSetsAndTables, slice_filter::kEveryOrigin);
  while (walker.Next()) {
    const Slice& slice = walker.Current();
    if (!slice.IsAutomatic() && webData.HasSliceRollover(slice.GetID())) visit(slice);
  }
}

// A layer for which no enclosing group is found depends on its own flag alone.
bool IsShown(const CImage& image, const CLayer& layer) {
  if (!layer.IsVisible()) return false;
  const CLayer* group = image.GetEnclosingGroup(layer);
  return group == nullptr || group->IsVisible();
}

// Steps by the tile's row bytes, not by the width, because a row may take more memory than its
// pixels. The sum has 64 bits: at 255 a pixel, 32 bits would overflow after about 16.8 million
// pixels.
uint64_t SumOfTransparency(const Teluvar::ImageTile& tile) {
  const uint8_t* row = tile.GetTransparency();
  const GRect& bounds = tile.GetBounds();
  uint64_t sum = 0;
  for (int32_t y = 0; y < bounds.Height(); ++y, row += tile.GetRowBytes()) {
    for (int32_t x = 0; x < bounds.Width(); ++x) sum += row[x];
  }
  return sum;
}

}  // namespace

// --- Rollovers

void CImageBackDoor::WriteRollovers(SWriteStream& stream, CImageDocData& webData) {
  CBackDoorWrite write(*this, webData);
  GetAnimation(*image_).WriteFrameResource(stream, write);
}

bool CImageBackDoor::ReadRollovers(SReadStream& stream, CImageDocData& webData, bool frameResource,
                                   bool keepVisible) {
  CBackDoorRead read(*this, webData);
  Teluvar::Animation& animation = GetAnimation(*image_);
  const bool framesRead = frameResource
                              ? animation.ReadFrameResource(stream, read, keepVisible)
                              : animation.ReadLegacyFrameResource(stream, read, keepVisible);
  // Reached only when the frame reader returns, so an exception from it leaves the web data as it
  // was. A false result does not hold the commit back.
  read.Commit();
  return framesRead;
}

void CImageBackDoor::CBackDoorWrite::Write(SWriteStream& stream) {
  backDoor_->WriteSliceRollovers(stream, *webData_);
  backDoor_->WriteImageMapRollovers(stream, *webData_);
}

// The slices' part takes at least the 4 bytes of its count. With no slice rollovers and a budget
// of 4 the reading ends there; with a budget of 12 the image maps' part follows.
int32_t CImageBackDoor::CBackDoorRead::Read(SReadStream& stream, int32_t budget) {
  const int32_t read = backDoor_->ReadRolloverPart(stream, slices_);
  if (read >= budget) return read;
  return backDoor_->ReadRolloverPart(stream, maps_);
}

void CImageBackDoor::CBackDoorRead::Commit() const {
  for (const auto& [id, rollover] : slices_) webData_->SetSliceRollover(id, rollover);
  for (const auto& [id, rollover] : maps_) webData_->SetImageMapRollover(id, rollover);
}

// Walks the slices twice, because the count goes ahead of the records. Both walks use the same
// list and the same test, so the count agrees with the records after it.
void CImageBackDoor::WriteSliceRollovers(SWriteStream& stream, const CImageDocData& webData) const {
  // The walk needs a list that stays as it is.
  const SliceList slices = webData.GetSliceList();
  int32_t count = 0;
  // Keeps the default slice from getting a second record when the walk itself has already met it.
  bool hasDefaultSlice = false;
  ForEachSliceWithRollover(slices, webData, [&](const Slice& slice) {
    ++count;
    hasDefaultSlice = hasDefaultSlice || slice.GetID() == kDefaultSliceID;
  });
  // The default slice is automatic, but its rollover is the document's own.
  const bool addDefaultSlice = !hasDefaultSlice && webData.HasSliceRollover(kDefaultSliceID);
  stream.WriteInt32(count + (addDefaultSlice ? 1 : 0));
  ForEachSliceWithRollover(slices, webData, [&](const Slice& slice) {
    stream.WriteInt32(slice.GetID());
    webData.GetSliceRollover(slice.GetID()).Write(stream);
  });
  if (addDefaultSlice) {
    stream.WriteInt32(kDefaultSliceID);
    webData.GetSliceRollover(kDefaultSliceID).Write(stream);
  }
}

// Goes by the list of maps and not by the stored rollovers, so a rollover whose map is not listed
// is left out. The IDs are gathered first because their count is written ahead of them.
void CImageBackDoor::WriteImageMapRollovers(SWriteStream& stream,
                                            const CImageDocData& webData) const {
  std::vector<int32_t> ids;
  for (const ImageMapRef& map : webData.GetImageMapList()) {
    if (webData.HasImageMapRollover(map->GetID())) ids.push_back(map->GetID());
  }
  stream.WriteInt32(static_cast<int32_t>(ids.size()));
  for (const int32_t id : ids) {
    stream.WriteInt32(id);
    webData.GetImageMapRollover(id).Write(stream);
  }
}

int32_t CImageBackDoor::ReadRolloverPart(SReadStream& stream, RolloversByID& read) const {
  GetAnimation(*image_);
  // Taken before the count, so that the answer includes its 4 bytes. A count of zero or less reads
  // no record and answers 4.
  const int64_t start = stream.GetPosition();
  const int32_t count = stream.ReadInt32();
  for (int32_t i = 0; i < count; ++i) {
    const int32_t id = stream.ReadInt32();
    Rollover rollover;
    rollover.Read(stream);
    read.emplace_back(id, std::move(rollover));
  }
  return static_cast<int32_t>(stream.GetPosition() - start);
}

// --- Layer IDs

void CImageBackDoor::WriteLayerIDs(SWriteStream& stream) const {
  const int32_t count = image_->GetLayerCount();
  stream.WriteInt32(count);
  for (int32_t position = count - 1; position >= 0; --position) {
    stream.WriteInt32(static_cast<int32_t>(image_->GetLayer(position).GetID()));
  }
  stream.WriteInt32(0);
}

// With 5 stored IDs and 3 layers, positions 2, 1 and 0 take the first three; the other two IDs and
// the closing 0 stay unread in the stream.
void CImageBackDoor::ReadLayerIDs(SReadStream& stream) {
  const int32_t count = std::min(stream.ReadInt32(), image_->GetLayerCount());
  for (int32_t position = count - 1; position >= 0; --position) {
    image_->GetLayer(position).SetID(static_cast<LayerID>(stream.ReadInt32()));
  }
}

// --- Finding layers

uint8_t CImageBackDoor::LayerCoverage(const CLayer* layer, const GRect& rect, int32_t kind) const {
  // The test for an empty rectangle also keeps the division by its area below from dividing by
  // zero.
  if (layer == nullptr || rect.IsEmpty() || !IsShown(*image_, *layer)) return 0;
  if (kind != -1 && static_cast<int32_t>(layer->GetKind()) != kind) return 0;
  if (!layer->HasPixels()) return 0;

  Teluvar::StScratchImageTile tile(rect, image_->GetColorSpace(), true);
  // Cleared first, so that the part of the rectangle the layer does not reach counts as
  // transparent. A layer at 128 that fills half of the rectangle has a mean of 64.
  tile.Fill(0, 0);
  image_->GetLayerTileByID(tile, layer->GetID());
  if (layer->HasActiveMask()) {
    StScratchMaskPlane mask(rect);
    // Starts at 255, the opaque end, so that the alpha stays whole wherever the layer's mask puts
    // nothing into the plane.
    mask.SetConstant(255);
    image_->GetLayerMaskPlane(mask, *layer, layer->HasActiveVectorMask());
    tile.MultiplyAlphaByMask(mask);
  }
  // Rounds down. A mean of bytes is at most 255, so the cast loses nothing.
  return static_cast<uint8_t>(SumOfTransparency(tile) / static_cast<uint64_t>(rect.Area()));
}

CLayer* CImageBackDoor::FindLayerAt(GPoint point, uint32_t percentage, int32_t kind,
                                    bool skipProtected, LockKind protection) const {
  // A single pixel, cut to the canvas: a point outside gives an empty rectangle and finds nothing,
  // even at 0 per cent.
  const GRect rect = GRect(point.x, point.y, point.x + 1, point.y + 1) & image_->GetBounds();
  if (rect.IsEmpty()) return nullptr;
  // In whole numbers, so that 100 per cent asks for 255.
  const uint64_t threshold = uint64_t{percentage} * 255 / 100;
  // The threshold rounds down: 50 per cent asks for 127 and 99 for 252. At 0 it is 0, which a
  // hidden layer's coverage of 0 also meets; above 100 it passes 255 and no layer can meet it.
  for (int32_t position = image_->GetLayerCount() - 1; position >= 0; --position) {
    CLayer& layer = image_->GetLayer(position);
    // Skipped by kind, because a threshold of 0 would otherwise let a group marker be the answer.
    if (static_cast<uint32_t>(layer.GetKind()) == kGroupMarkerKind) continue;
    if (skipProtected && layer.IsProtected(protection, true)) continue;
    if (LayerCoverage(&layer, rect, kind) >= threshold) return &layer;
  }
  return nullptr;
}

}  // namespace gvf
