// The front's operations on the document: loading, layers, channels and comps.

#include "document/image/image.h"
#include "format/comps/layer_comps.h"
#include "format/layers/layer_record.h"
#include "format/library/cw_document.h"
#include "format/library/cw_galvorine_format.h"
#include "format/library/pixel_offset.h"
#include "foundation/geometry/rect_tile_iterator.h"
#include "pixels/routines/routine_table.h"
#include "pixels/storage/tile/scratch_piece.h"

namespace gvf {
namespace {

// Calls `transfer(plane, pixels)` for each piece of an interleaved request: a scratch plane over
// the piece, and the request's pixel at its top left.
template <class Transfer>
void ForEachScratchPiece(const PlaneReadRequest& request, Transfer transfer) {
  // An empty area has no first piece to take a tile size from, so the transfer is not called.
  if (request.area.IsEmpty()) return;
  // The size of the piece found for the request's area becomes the tiling step over the whole
  // area.
  const GRect first = ScratchPieceOfRect(request.area);
  for (const GRect& piece : RectTileIterator(request.area, first.Width(), first.Height())) {
    // The scratch plane lives for one turn of the loop, so a transfer must finish with it before
    // returning.
    StScratchMaskPlane plane(piece);
    // The request's corner and the piece's corner are both taken in swapped axes. Swapping just
    // one would turn a distance in rows into a distance in columns.
    transfer(plane, PixelOffset(SwapRectAxes(request.area).TopLeft(), request.columnBytes,
                                request.rowBytes, request.buffer, SwapRectAxes(piece).TopLeft()));
  }
}

}  // namespace

// --- Loading

CWDocument& CWGalvorineFormat::OpenDocument() {
  // The document is built from the stream on the first call and kept. Later calls return whatever
  // document_ holds, including one that BeginWrite has put there.
  if (!document_) document_ = std::make_unique<CWDocument>(stream_, resources_);
  return *document_;
}

// Unlike OpenDocument, this creates nothing: it throws kNullPointer until a document has been
// opened or begun.
CWDocument& CWGalvorineFormat::Document() {
  if (!document_) throw CWException(CWError::kNullPointer);
  return *document_;
}

const CImage& CWGalvorineFormat::LayerStructure() { return Document().GetLayerStructure(); }

CImage& CWGalvorineFormat::WholeImage() { return Document().GetImage(); }

LayerComps& CWGalvorineFormat::Comps() { return Document().GetComps(); }

// Layer queries made through here use GetLayerStructure, while GetLayer uses GetImage. The
// reference is const, so setters have to take the other route.
const CLayer& CWGalvorineFormat::LayerWithoutPixels(int32_t position) {
  return LayerStructure().GetLayer(position);
}

// A bitmap file gets no document here, so unless one exists already, the getters that test
// document_ go on reporting no layers.
void CWGalvorineFormat::EnsureLayers() {
  if (GetMode() != ImageMode::kBitmap) OpenDocument().EnsureLayers();
}

void CWGalvorineFormat::EnsureDocument(LProgressScope& progress) {
  if (GetMode() != ImageMode::kBitmap) OpenDocument().EnsureDocument(progress);
}

// When the composite is not computed, this neither opens a document nor uses the matte.
void CWGalvorineFormat::EnsureFlattened(const SharedColor* matte) {
  if (IsCompositeComputed()) OpenDocument().EnsureFlattened(matte);
}

// EnsureLayers has to run first, because GetLayerCount answers 0 as long as there is no document.
int32_t CWGalvorineFormat::GetLoadedLayerCount() {
  EnsureLayers();
  return GetLayerCount();
}

// Null stands for no document, where WholeImage would throw. The image belongs to the document, so
// the pointer must not be kept across a BeginWrite that replaces it.
CImage* CWGalvorineFormat::GetImage() { return document_ ? &document_->GetImage() : nullptr; }

Carrowdeane::LGalvorineFormat* CWGalvorineFormat::GetResourceAccess() {
  return document_ ? &document_->GetResourceAccess() : nullptr;
}

void CWGalvorineFormat::InvalidateAll() {
  CImage& image = WholeImage();
  image.InvalidateRect(image.GetBounds(), /*pixelsChanged=*/true, /*unified=*/false,
                       ChangeKind::kAll);
}

// --- Layers

int32_t CWGalvorineFormat::GetLayerCount() { return document_ ? document_->GetLayerCount() : 0; }

// Without a document the answer is kNoLayerID, which AddLayerMask relies on to refuse its request.
LayerID CWGalvorineFormat::GetLayerIDAt(int32_t position) {
  return document_ ? LayerStructure().GetLayerIDAt(position) : kNoLayerID;
}

int32_t CWGalvorineFormat::GetLayerPosition(LayerID id) {
  return document_ ? LayerStructure().GetLayerPositionByID(id) : kNoPosition;
}

// An empty result means that there is no document. It is not a check of the position, which is
// passed on as it is.
std::optional<LayerKind> CWGalvorineFormat::GetLayerKind(int32_t position) {
  if (!document_) return std::nullopt;
  return LayerWithoutPixels(position).GetKind();
}

SectionType CWGalvorineFormat::GetSectionType(int32_t position) {
  return document_ ? LayerWithoutPixels(position).GetSectionType() : SectionType::kOther;
}

// A missing document counts as not visible here, whereas IsVisible throws in that case. The layer
// is looked up by the ID found at the position.
bool CWGalvorineFormat::IsLayerVisibleAt(int32_t position) {
  return document_ && LayerStructure().GetLayerByID(GetLayerID(position)).IsVisible();
}

CLayer& CWGalvorineFormat::GetLayer(int32_t position) { return WholeImage().GetLayer(position); }

LayerID CWGalvorineFormat::GetLayerID(int32_t position) {
  return LayerWithoutPixels(position).GetID();
}

SStringPair CWGalvorineFormat::GetLayerName(int32_t position) {
  return LayerWithoutPixels(position).GetName();
}

SStringPair CWGalvorineFormat::GetLayerNameByID(LayerID id) {
  return LayerStructure().GetLayerByID(id).GetName();
}

bool CWGalvorineFormat::IsAdjustmentLayer(int32_t position) {
  return LayerWithoutPixels(position).GetKind() == LayerKind::kAdjustment;
}

bool CWGalvorineFormat::IsFillLayer(int32_t position) {
  return LayerWithoutPixels(position).GetKind() == LayerKind::kFill;
}

bool CWGalvorineFormat::IsSectionDivider(int32_t position) {
  return LayerWithoutPixels(position).IsSectionDivider();
}

bool CWGalvorineFormat::IsSettingsQueryFlag(int32_t position) {
  return LayerWithoutPixels(position).IsSettingsQueryFlag();
}

bool CWGalvorineFormat::IsVisible(int32_t position) {
  return LayerWithoutPixels(position).IsVisible();
}

// The change goes through the document and not straight to the layer, so that the notify choice
// travels with it.
void CWGalvorineFormat::SetVisible(int32_t position, bool visible, bool notify) {
  Document().SetLayerVisible(position, visible, notify);
}

bool CWGalvorineFormat::IsClipped(int32_t position) {
  return LayerWithoutPixels(position).IsClipped();
}

BlendMode CWGalvorineFormat::GetBlendMode(int32_t position) {
  return LayerWithoutPixels(position).GetBlendMode();
}

void CWGalvorineFormat::SetBlendMode(int32_t position, BlendMode mode) {
  GetLayer(position).SetBlendMode(mode);
}

uint8_t CWGalvorineFormat::GetOpacity(int32_t position) {
  return LayerWithoutPixels(position).GetOpacity();
}

void CWGalvorineFormat::SetOpacity(int32_t position, uint8_t opacity) {
  GetLayer(position).SetOpacity(opacity);
}

// This asks the layer of the whole image, not the one from the layer structure that the plainer
// queries use.
bool CWGalvorineFormat::HasActiveEffects(int32_t position) {
  return GetLayer(position).HasActiveEffects();
}

int32_t CWGalvorineFormat::GetLayerDepth(int32_t position) {
  return LayerStructure().CountEnclosingGroups(LayerWithoutPixels(position));
}

// A layer that lies in no group gives 0.
LayerID CWGalvorineFormat::GetEnclosingGroupID(int32_t position) {
  const CLayer* group = LayerStructure().GetEnclosingGroup(LayerWithoutPixels(position));
  return group ? group->GetID() : 0;
}

// Effects count towards the bounds, so a layer without content of its own is not empty if its
// effects cover some area.
bool CWGalvorineFormat::IsLayerEmpty(int32_t position) {
  return GetLayer(position).GetBoundsWithEffects().IsEmpty();
}

// The bounds are built in a fixed order: content, mask, fallback to the canvas, effects, then the
// clip. On a canvas 100 wide, content spanning 90 to 120 with no mask or effects comes back as 90
// to 100.
GRect CWGalvorineFormat::GetLayerBounds(int32_t position) {
  const CImage& image = WholeImage();
  // A position out of range gives an empty rectangle, but a missing document has already thrown in
  // WholeImage.
  if (position < 0 || position >= image.GetLayerCount()) return {};
  const CLayer& layer = image.GetLayer(position);

  // A fill layer starts from the full canvas instead of its content bounds.
  GRect bounds = layer.GetKind() == LayerKind::kFill ? image.GetBounds() : layer.GetContentBounds();
  // The mask's bounds are joined to the content's, so at this step a mask can widen the result but
  // not narrow it.
  if (layer.HasActiveMask()) bounds.UnionWith(layer.GetMaskedBounds());
  // This test follows the union, so a layer with a mask but no content keeps its mask's bounds.
  // Only when both are empty does the canvas stand in.
  if (bounds.IsEmpty()) bounds = image.GetBounds();
  // Effects are added to the unclipped bounds, so content just off the canvas can still contribute
  // an effect that reaches onto it.
  if (layer.HasActiveEffects()) {
    layer.GetEffects().AddOuterEffectBounds(bounds, image.GetGlobalAngle());
  }
  // The clip comes last and has no fallback after it: a layer wholly outside the canvas yields an
  // empty rectangle.
  return bounds & image.GetBounds();
}

// --- Masks

bool CWGalvorineFormat::HasLayerMask(int32_t position) {
  return LayerWithoutPixels(position).HasLayerMask();
}

bool CWGalvorineFormat::IsLayerMaskEnabled(int32_t position) {
  return LayerWithoutPixels(position).IsLayerMaskEnabled();
}

void CWGalvorineFormat::SetLayerMaskEnabled(int32_t position, bool enabled) {
  GetLayer(position).SetLayerMaskEnabled(enabled);
}

bool CWGalvorineFormat::IsLayerMaskLinked(int32_t position) {
  return LayerWithoutPixels(position).IsLayerMaskLinked();
}

void CWGalvorineFormat::ReadLayerMask(const PlaneReadRequest& request, int32_t position) {
  const CLayer& layer = GetLayer(position);
  // With one byte per column the samples lie side by side, so the plane can be laid directly over
  // the caller's buffer.
  if (request.columnBytes == 1) {
    MaskPlane plane(request.area, request.buffer, request.rowBytes);
    return layer.ReadLayerMask(plane);
  }
  // In an interleaved buffer the mask is read into a scratch plane and then spread out. With
  // columnBytes 4, samples go to bytes 0, 4 and 8 of a row, and the three bytes between them stay
  // untouched.
  ForEachScratchPiece(request, [&](MaskPlane& plane, uint8_t* pixels) {
    layer.ReadLayerMask(plane);
    kPixelRoutines.copyPlaneStrided(plane.GetBaseKeepConstant(), pixels, plane.GetBounds().Height(),
                                    plane.GetBounds().Width(), plane.GetRowBytes(),
                                    request.rowBytes, 1, request.columnBytes);
  });
}

// The target is the current layer, not a position given by the caller. ReadNextPlanes comes here
// after AddLayerMask has selected the mask operation.
void CWGalvorineFormat::WriteLayerMask(const PlaneReadRequest& request) {
  CLayer& layer = GetCurrentLayer();
  if (request.columnBytes == 1) {
    return layer.PutLayerMaskTile(MaskPlane(request.area, request.buffer, request.rowBytes));
  }
  ForEachScratchPiece(request, [&](MaskPlane& plane, const uint8_t* pixels) {
    // This is the copy of ReadLayerMask reversed: the source steps by columnBytes and the packed
    // scratch plane by 1. It covers the plane's full bounds, so nothing of the old scratch content
    // is needed.
    kPixelRoutines.copyPlaneStrided(pixels, plane.GetBaseForOverwrite(), plane.GetBounds().Height(),
                                    plane.GetBounds().Width(), request.rowBytes,
                                    plane.GetRowBytes(), request.columnBytes, 1);
    // The tile is handed over only after the copy has filled it.
    layer.PutLayerMaskTile(plane);
  });
}

bool CWGalvorineFormat::HasVectorMask(int32_t position) {
  return GetLayer(position).HasVectorMask();
}

bool CWGalvorineFormat::IsVectorMaskEnabled(int32_t position) {
  return LayerWithoutPixels(position).IsVectorMaskEnabled();
}

void CWGalvorineFormat::SetVectorMaskEnabled(int32_t position, bool enabled) {
  GetLayer(position).SetVectorMaskEnabled(enabled);
}

GVPathRef CWGalvorineFormat::GetVectorMask(int32_t position) {
  return GetLayer(position).GetVectorMask();
}

void CWGalvorineFormat::SetVectorMask(int32_t position, const GVPathRef& path) {
  GetLayer(position).SetVectorMask(path);
}

// --- Records

int32_t CWGalvorineFormat::GetLayerRecordCount() {
  // The count comes from the format's layer records, not from the image that GetLayerCount asks.
  return Document().GetResourceAccess().GetFormat().GetLayerRecordCount();
}

// An index for which the format has no record gives a default LayerRecord instead of an error.
LayerRecord CWGalvorineFormat::GetLayerRecord(int32_t index) {
  const auto record = Document().GetResourceAccess().GetFormat().GetLayerRecord(index);
  return record ? *record : LayerRecord();
}

// --- Channels

int32_t CWGalvorineFormat::GetDocChannelCount() {
  // Bitmap mode is answered before the document is touched, because EnsureLayers and
  // EnsureDocument open none for it and WholeImage could throw.
  return GetMode() == ImageMode::kBitmap ? 0 : WholeImage().GetChannelCount();
}

uint32_t CWGalvorineFormat::NewChannelID() { return WholeImage().NewChannelID(); }

// The image can only append here, so a blank channel is added at the end and the others are moved
// up. With three channels and index 1, slot 3 takes channel 2, slot 2 takes channel 1, and slot 1
// becomes the blank.
void CWGalvorineFormat::InsertChannel(int32_t index, const ChannelInfo& info) {
  Require(index >= 0);
  CImage& image = WholeImage();
  const TiledChannel blank(image.GetBounds(), 0);
  // The count is read before the append, which makes it the index of the channel about to be
  // added.
  const int32_t last = image.GetChannelCount();
  image.AddChannel(blank, info);
  // An index at or past the end needs no shifting: index 9 with three channels simply leaves the
  // new one at 3.
  if (index >= last) return;

  // Going from the top down reads each channel before its slot is overwritten. Going upwards would
  // copy one channel over all the rest.
  for (int32_t i = last; i > index; --i) {
    image.SetChannel(i, image.GetChannel(i - 1));
    image.SetChannelInfo(i, image.GetChannelInfo(i - 1));
  }
  // The slot still holds the channel whose copy now sits one higher, so both pixels and info have
  // to be replaced.
  image.SetChannel(index, blank);
  image.SetChannelInfo(index, info);
}

void CWGalvorineFormat::RemoveChannel(int32_t index) { WholeImage().DeleteChannel(index); }

SStringPair CWGalvorineFormat::GetChannelName(int32_t index) {
  return WholeImage().GetChannelName(index);
}

void CWGalvorineFormat::SetChannelName(int32_t index, const SStringPair& name) {
  WholeImage().SetChannelName(index, name);
}

ChannelInfo CWGalvorineFormat::GetChannelInfo(int32_t index) {
  return WholeImage().GetChannelInfo(index);
}

void CWGalvorineFormat::SetChannelInfo(int32_t index, const ChannelInfo& info) {
  WholeImage().SetChannelInfo(index, info);
}

void CWGalvorineFormat::ReadChannelPixels(int32_t index, const GRect& rect, uint8_t* destination,
                                          ptrdiff_t rowBytes, ptrdiff_t stride) {
  WholeImage().ReadChannelPixels(index, rect, destination, rowBytes, stride);
}

void CWGalvorineFormat::WriteChannelPixels(int32_t index, const GRect& rect, const uint8_t* source,
                                           ptrdiff_t rowBytes, ptrdiff_t stride) {
  WholeImage().WriteChannelPixels(index, rect, source, rowBytes, stride);
}

TiledChannel CWGalvorineFormat::GetChannel(int32_t index) { return WholeImage().GetChannel(index); }

void CWGalvorineFormat::SetChannel(int32_t index, const TiledChannel& channel) {
  WholeImage().SetChannel(index, channel);
}

TiledChannel CWGalvorineFormat::GetChannelByID(uint32_t id) {
  return WholeImage().GetChannelByID(id);
}

uint32_t CWGalvorineFormat::GetChannelID(int32_t index) { return WholeImage().GetChannelID(index); }

int32_t CWGalvorineFormat::FindChannelIndex(uint32_t id) {
  return WholeImage().FindChannelIndex(id);
}

int32_t CWGalvorineFormat::FindChannelByName(const SStringPair& name) {
  return WholeImage().FindChannelIndexByName(name);
}

// --- Comps

int32_t CWGalvorineFormat::GetCompCount() { return document_ ? Comps().GetCompCount() : 0; }

// Comps is called inside the lambda, so the exception for a missing document passes through
// WithCWExceptions too. GetCompCount answers 0 in that case instead.
int32_t CWGalvorineFormat::GetCompID(int32_t index) {
  return WithCWExceptions([&] { return Comps().GetCompID(index); });
}

UnicodeString CWGalvorineFormat::GetCompName(int32_t index) {
  return WithCWExceptions([&] { return Comps().GetCompName(index); });
}

UnicodeString CWGalvorineFormat::GetCompComment(int32_t index) {
  return WithCWExceptions([&] { return Comps().GetCompComment(index); });
}

// The answer is -1 when there is no document.
int32_t CWGalvorineFormat::GetLastAppliedComp() {
  return document_ ? Comps().GetLastAppliedComp() : -1;
}

void CWGalvorineFormat::ApplyComp(int32_t compID, LProgressScope& progress) {
  WithCWExceptions([&] { Comps().ApplyComp(compID, progress); });
}

// This is ApplyComp limited by the extra kAspectVisibility argument.
void CWGalvorineFormat::ApplyCompVisibility(int32_t compID, LProgressScope& progress) {
  WithCWExceptions([&] { Comps().ApplyComp(compID, progress, kAspectVisibility); });
}

}  // namespace gvf
