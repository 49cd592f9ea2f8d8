// A document's life, its settings, its reports and the calls to its extensions.

#include "document/image/image.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "color/spaces/rgb_color_space.h"

namespace gvf {
namespace {

constexpr int32_t kImageExtensionKey = 0;

// This does not own the image. The destructor calls ForgetCurrentImage, so a destroyed document
// does not stay current.
CImage* currentImage = nullptr;

void SetCurrentImage(CImage* image) {
  // Set before the message goes out, so a listener that calls GetCurrentImage gets the new answer.
  currentImage = image;
  CurrentImageBroadcaster().BroadcastMessage(kCurrentImageChanged);
}

std::vector<std::unique_ptr<CLayer>> CloneLayersOf(const CImage& image) {
  std::vector<std::unique_ptr<CLayer>> clones;
  for (const CLayer* layer : image.GetLayers()) clones.push_back(layer->Clone());
  return clones;
}

// What an assignment compares to know which messages to send.
struct Outline {
  explicit Outline(const CImage& image)
      : bounds(image.GetBounds()),
        channelCount(image.GetChannelCount()),
        hasIndexedLayers(image.HasIndexedLayers()) {
    // The IDs are copied as values because Replace clears the old layers before it compares. They
    // keep the stack order, so a mere reordering shows up as a difference.
    for (const CLayer* layer : image.GetLayers()) layerIDs.push_back(layer->GetID());
  }

  GRect bounds;
  int32_t channelCount;
  bool hasIndexedLayers;
  std::vector<LayerID> layerIDs;
};

}  // namespace

// --- Life

CImage::CImage(int32_t columns, int32_t rows, const Teluvar::ColorSpace* space) {
  RequireNonNull(space);
  rep_.columns = columns;
  rep_.rows = rows;
  rep_.space = space;
  extensions_ = {*this, kImageExtensionKey};
}

CImage::CImage(int32_t columns, int32_t rows)
    : CImage(columns, rows, Teluvar::RGBColorSpace::Instance()) {}

// The broadcaster base starts afresh, so the other's listeners stay with it. The layers are cloned
// because each one names a single document as its own, which AdoptLayers sets.
CImage::CImage(const CImage& other) : SBroadcaster(), rep_(other.rep_) {
  AdoptLayers(CloneLayersOf(other));
  extensions_ = {*this, other.extensions_};
}

CImage::~CImage() {
  // The message that no image is current goes out while the extensions and layers still exist.
  ForgetCurrentImage(*this);
  extensions_.Clear();
  stack_.Clear();
}

CImage& CImage::operator=(const CImage& other) {
  if (this == &other) return *this;
  // Copying is what may fail, so it comes before the first change.
  Replace(other.rep_, other.extensions_, [&] { return CloneLayersOf(other); });
  return *this;
}

CImage& CImage::operator=(CImage&& other) {
  if (this == &other) return *this;
  // The settings are copied, so the other document keeps them; its layers leave it only when
  // Replace calls the function.
  Replace(other.rep_, other.extensions_, [&] { return other.stack_.TakeAll(); });
  return *this;
}

void CImage::Replace(Rep rep, const Teluvar::ImageExtension::List& extensions,
                     const std::function<std::vector<std::unique_ptr<CLayer>>()>& take) {
  const Outline before(*this);
  // Must be asked before rep_ is overwritten. Caches that share a body show the same pixels, so
  // the invalidation below then reports no change of pixels.
  const bool pixelsChange = !rep_.cache.SharesBodyWith(rep.cache);
  std::vector<std::unique_ptr<CLayer>> layers = take();
  stack_.Clear();
  rep_ = std::move(rep);
  // Dropped before the invalidation below, so the old hook is not told about the new contents.
  changeHook_ = nullptr;
  AdoptLayers(std::move(layers));
  extensions_.Assign(extensions);
  // The extensions hear of it once the settings and layers are in place, and before the first
  // message to listeners.
  for (const auto& extension : extensions_) extension->DocumentReplaced();

  const Outline after(*this);
  if (after.channelCount != before.channelCount) BroadcastMessage(kChannelCountChanged);
  InvalidateRect(GetBounds(), pixelsChange, false, ChangeKind::kAll);
  if (after.layerIDs.size() != before.layerIDs.size()) BroadcastMessage(kLayerCountChanged);
  // Compares the IDs themselves, so going from layers 1, 2 to 2, 1 sends this message alone, while
  // going to 1, 2, 3 sends the count message as well.
  if (after.layerIDs != before.layerIDs) BroadcastMessage(kLayerOrderChanged);
  if (after.hasIndexedLayers != before.hasIndexedLayers) BroadcastMessage(kIndexedLayersChanged);
  if (after.bounds != before.bounds) BroadcastMessage(kImageSizeChanged);
  BroadcastMessage(kImageAssigned);
}

void CImage::AdoptLayers(std::vector<std::unique_ptr<CLayer>> layers) {
  for (std::unique_ptr<CLayer>& layer : layers) {
    layer->SetImage(this);
    // The count is asked anew for each layer, so each goes on top of the one before and the order
    // from bottom to top is kept.
    stack_.Insert(std::move(layer), GetLayerCount());
  }
}

CImage* CImage::GetCurrentImage() { return currentImage; }

void CImage::MakeCurrent() {
  if (IsCurrentImage()) return;
  // The outgoing document's extensions are told while it is still the current one.
  if (currentImage) currentImage->NotifyDeactivate();
  SetCurrentImage(this);
}

void CImage::ForgetCurrentImage(const CImage& image) {
  if (image.IsCurrentImage()) SetCurrentImage(nullptr);
}

// --- Settings

void CImage::SetSize(int32_t columns, int32_t rows, const AffineMatrix& matrix, bool notify) {
  if (columns == rep_.columns && rows == rep_.rows) return;
  rep_.cache.Flush();
  rep_.columns = columns;
  rep_.rows = rows;
  // The hook learns of the new size whatever `notify` says; extensions and listeners hear of it
  // only when `notify` is set.
  if (changeHook_) changeHook_->SizeChanged(*this, columns, rows);
  if (notify) NotifyResized(columns, rows, matrix);
}

void CImage::SetResolution(double horizontal, double vertical) {
  rep_.horizontalResolution = horizontal;
  rep_.verticalResolution = vertical;
}

void CImage::SetGlobalAngle(int32_t angle) {
  if (angle == rep_.globalAngle) return;
  // Measured under the old angle, since these bounds can no longer be had once the angle has
  // changed.
  const std::vector<EffectReach> before = GetEffectReaches();
  rep_.globalAngle = angle;

  StImageBatch batch(*this);
  for (const auto& [layer, bounds] : before) {
    // The union covers where the effects were and where they are now: a reach from 0 to 20 that
    // moves to -10 to 10 is redrawn from -10 to 20.
    layer->Invalidate(bounds.GetUnionWith(layer->GetBoundsWithEffects()), true, true,
                      ChangeKind::kEffectReach);
  }
  batch.End();
}

void CImage::SetGlobalAltitude(int32_t altitude) {
  if (altitude == rep_.globalAltitude) return;
  rep_.globalAltitude = altitude;
  // The pixels count as changed only if some layer shows effects, since the altitude affects
  // nothing else.
  InvalidateRect(GetBounds(), AnyLayerHasVisibleEffects(), false, ChangeKind::kAll);
}

void CImage::SetEffectsVisible(bool visible) {
  if (visible == rep_.areEffectsVisible) return;
  rep_.areEffectsVisible = true;  // For measuring them.
  // Hiding must redraw the area that the effects covered and showing the area that they will
  // cover, so both measure with the effects visible.
  const std::vector<EffectReach> reaches = GetEffectReaches();
  rep_.areEffectsVisible = visible;

  StImageBatch batch(*this);
  for (const auto& [layer, bounds] : reaches) {
    layer->Invalidate(bounds, true, true, ChangeKind::kEffectReach);
  }
  batch.End();
  for (const auto& extension : extensions_) extension->EffectsVisibilityChanged();
}

std::vector<CImage::EffectReach> CImage::GetEffectReaches() const {
  std::vector<EffectReach> reaches;
  for (CLayer* layer : GetLayers()) {
    if (AreEffectsOn(layer->GetEffects()))
      reaches.push_back({layer, layer->GetBoundsWithEffects()});
  }
  return reaches;
}

void CImage::SetColorProfile(const HKWProfileRef& profile) {
  if (HKWProfilesEqual(profile, rep_.profile)) return;
  rep_.profile = profile;
  InvalidateRect(GetBounds(), true, true, ChangeKind::kAll);
}

// --- Reports

void CImage::Invalidate(ImageInvalidation change) {
  if (change.pixelsChanged) {
    // The cache goes first, so that whoever asks for the composite in answer to the calls below
    // does not get the old pixels.
    rep_.cache.InvalidateRect(change.rect);
    if (changeHook_) changeHook_->Invalidated(*this, change);
  }
  for (const auto& extension : extensions_) extension->Invalidated(change);
  if (IsInBatch()) {
    // A batch holds back only the broadcast: the cache, the hook and the document's extensions
    // have already been told.
    batch_.Add(change);
  } else {
    BroadcastMessage(kImageInvalidated, &change);
  }
}

void CImage::InvalidateRect(const GRect& rect, bool pixelsChanged, bool unified, ChangeKind kind) {
  InvalidateLayer(kNoLayerID, rect, pixelsChanged, unified, kind);
}

void CImage::InvalidateLayer(LayerID id, const GRect& rect, bool pixelsChanged, bool unified,
                             ChangeKind kind) {
  // An unknown ID makes the look-up throw, so kNoLayerID, which stands for a change of no
  // particular layer, must not reach it.
  InvalidateAt(id, id == kNoLayerID ? kNoPosition : GetLayerPositionByID(id), rect, pixelsChanged,
               unified, kind);
}

void CImage::InvalidateLayer(const CLayer& layer, const GRect& rect, bool pixelsChanged,
                             bool unified, ChangeKind kind) {
  const LayerID id = layer.GetID();
  InvalidateAt(id, id == kNoLayerID ? kNoPosition : stack_.PositionOfFirstBearer(layer), rect,
               pixelsChanged, unified, kind);
}

void CImage::InvalidateAt(LayerID id, int32_t position, const GRect& rect, bool pixelsChanged,
                          bool unified, ChangeKind kind) {
  pixelsChanged = pixelsChanged && !rect.IsEmpty();
  Invalidate({.rect = rect,
              .layerID = id,
              .layerPosition = position,
              .pixelsChanged = pixelsChanged,
              .onlyBlankLayersAdded = false,
              .unified = pixelsChanged && unified,
              .kind = kind});
}

void CImage::BeginBatch(SListener* listener) {
  if (listener) batch_.AddListener(listener);
  // Asked before batch_.Begin, so only the outermost batch opens one on the layers.
  if (!IsInBatch()) {
    for (CLayer* layer : GetLayers()) layer->BeginBatch();
  }
  batch_.Begin();
}

void CImage::EndBatch(SListener* listener, ImageInvalidation* merged) {
  // Copied before the batch ends, because TakePending below removes the merged change. An inner
  // batch also gets what the outer one has gathered so far.
  if (merged) *merged = batch_.GetPending();
  if (listener) batch_.RemoveListener(listener);
  if (!batch_.End()) return;

  ImageInvalidation pending = batch_.TakePending();
  if (!pending.IsEmpty()) BroadcastMessage(kImageInvalidated, &pending);
  // Runs even when nothing is pending, because BeginBatch opened a batch on the layers in any
  // case.
  stack_.FlushBatch();
}

StImageBatch::StImageBatch(CImage& image, SListener* listener)
    : image_(&image), listener_(listener) {
  image.BeginBatch(listener);
}

StImageBatch::~StImageBatch() {
  try {
    End();
  } catch (...) {
    // The batch has ended all the same.
  }
}

void StImageBatch::End() {
  // The pointer is cleared before EndBatch runs, so if that throws, the destructor does not end
  // the batch a second time.
  if (CImage* image = std::exchange(image_, nullptr)) image->EndBatch(listener_);
}

// --- Extensions

void CImage::NotifyDeactivate() {
  for (const auto& extension : extensions_) extension->Deactivate();
}

void CImage::NotifyResized(int32_t columns, int32_t rows, const AffineMatrix& matrix) {
  // Extensions come before the broadcast, so a listener that throws cannot keep them from hearing
  // of the new size.
  for (const auto& extension : extensions_) extension->Resized(columns, rows, matrix);
  BroadcastMessageUnguarded(kImageSizeChanged, this);
}

void CImage::NotifyLayerMerged(LayerID id) {
  for (const auto& extension : extensions_) extension->LayerMerged(id);
}

void CImage::NotifyTransformed(std::span<const GPoint> offsetChanges,
                               std::span<const GPoint> layerMaskOffsetChanges,
                               std::span<const GPoint> vectorMaskOffsetChanges,
                               const LayerList& layers) {
  for (const auto& extension : extensions_) {
    extension->Transformed(offsetChanges, layerMaskOffsetChanges, vectorMaskOffsetChanges, layers);
  }
}

void CImage::AdjustLayerBoundsByExtensions(GRect& bounds, LayerID id) const {
  // The same rectangle passes through the extensions in list order, so each starts from what the
  // one before it left.
  for (const auto& extension : extensions_) extension->AdjustLayerBounds(bounds, id);
}

void CImage::AdjustMaskBoundsByExtensions(GRect& bounds, LayerID id) const {
  for (const auto& extension : extensions_) extension->AdjustMaskBounds(bounds, id);
}

void CImage::NotifyPrepareForWrite() {
  for (const auto& extension : extensions_) extension->PrepareForWrite();
}

void CImage::WriteExtensionBlocks(SWriteStream& stream) {
  for (const auto& extension : extensions_) extension->WriteGlobalBlocks(stream);
}

void CImage::NotifyFinishWrite(bool succeeded) {
  for (const auto& extension : extensions_) extension->FinishWrite(succeeded);
}

bool CImage::ReadExtensionBlock(uint32_t signature, uint32_t key, SReadStream& stream,
                                int64_t length) {
  // With no extensions the answer is false. All are handed the same stream, so each reads on from
  // where the one before left it.
  return std::any_of(extensions_.begin(), extensions_.end(), [&](const auto& extension) {
    return extension->ReadGlobalBlock(signature, key, stream, length);
  });
}

void CImage::NotifyExtensionsA() {
  for (const auto& extension : extensions_) extension->NotifyA();
}

void CImage::NotifyExtensionsB() {
  for (const auto& extension : extensions_) extension->NotifyB();
}

}  // namespace gvf
