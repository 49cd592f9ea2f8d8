/*
 * Keeps a layer's stored state and tells the document and the extensions when it changes. A setter
 * that reports compares first, stores the value in rep_, then passes a rectangle and a ChangeKind
 * on. Changes that can move or reshape the layer go through ChangeSettings, which measures the
 * bounds before and after; the others take one rectangle or an empty one. Invalidate and
 * InvalidateSettings inform the document at once, but inside a batch they merge what the
 * extensions should hear into batchedChange_, which FlushBatch delivers later. The stack, if there
 * is one, hears separately about new IDs and section types.
 */
#include "document/layers/layer.h"

#include <algorithm>
#include <utility>

#include "document/image/image.h"
#include "document/image/image_limits.h"
#include "document/image/layer_stack.h"
#include "document/layers/pixel_access.h"
#include "foundation/progress/progress_scope.h"

namespace gvf {

CLayer::CLayer(CImage* image, const Teluvar::ColorSpace* space, GPoint offset,
               const LayerName& name, bool visible, uint8_t opacity, BlendMode mode, LayerType type,
               LayerID id)
    : image_(image), type_(type) {
  rep_.space = image ? image->GetColorSpace() : space;
  rep_.name = name;
  rep_.settings.SetID(id);
  rep_.settings.SetOffset(offset);
  rep_.settings.SetVisible(visible);
  rep_.settings.SetBlendMode(mode);
  rep_.settings.SetOpacity(opacity);
  extensions_ = {*this, type};
}

// image_, stack_, position_ and batchedChange_ keep their defaults, so the copy starts outside any
// document and has no report pending.
CLayer::CLayer(const CLayer& other) : type_(other.type_), rep_(other.rep_) {
  extensions_ = {*this, other.extensions_};
}

CLayer& CLayer::operator=(const CLayer& other) {
  if (this == &other) return *this;
  const LayerID oldID = GetID();
  rep_ = other.rep_;
  // A layer in a stack keeps its document, since the stack still holds it. The ID came along with
  // rep_, so the stack must then hear of it.
  if (!stack_) image_ = other.image_;
  IDMayHaveChanged(oldID);
  CopyExtensions(other);
  return *this;
}

CLayer::~CLayer() { extensions_.Clear(); }

// --- Identity

bool CLayer::IsGroupLayer() const {
  const SectionType type = GetSectionType();
  return type == SectionType::kOpenGroup || type == SectionType::kClosedGroup;
}

void CLayer::SectionTypeChanged() {
  if (stack_) stack_->SectionTypeChanged(*this);
}

GRect CLayer::GetDocumentBounds() const { return image_ ? image_->GetBounds() : GRect(); }

CLayer* CLayer::GetEnclosingGroup() const {
  return stack_ ? stack_->EnclosingGroupAt(position_) : nullptr;
}

void CLayer::SetID(LayerID id) {
  const LayerID oldID = GetID();
  rep_.settings.SetID(id);
  IDMayHaveChanged(oldID);
}

// Call this after the new ID is stored, with the one from before. Code that replaces rep_ or its
// settings as a whole needs it too, or the stack would go on knowing the layer by its old ID.
void CLayer::IDMayHaveChanged(LayerID oldID) {
  if (stack_ && GetID() != oldID) stack_->IDChanged(*this, oldID);
}

void CLayer::SetName(const LayerName& name) {
  if (name.IsIdenticalTo(rep_.name)) return;
  rep_.name = name;
  InvalidateProperty(ChangeKind::kName);
}

CImage& CLayer::RequireImage() const {
  RequireNonNull(image_);
  return *image_;
}

bool CLayer::IsBackground() const { return image_ && image_->IsBackgroundLayer(*this); }

bool CLayer::IsMoreThanBackground() const {
  return !IsBackground() ||
         std::any_of(extensions_.begin(), extensions_.end(),
                     [](const auto& extension) { return extension->KeepsBackground(); });
}

void CLayer::LeaveBackground() {
  // IsBackground is false without a document, so image_ can be used here unchecked.
  if (IsBackground()) image_->SetHasBackground(false);
}

// --- Settings

void CLayer::SetSettings(LayerSettings settings) {
  if (settings == rep_.settings) return;
  if (IsBackground()) {
    // Flipping the visibility of the new settings gives back the current ones exactly when nothing
    // else differs. Hiding a visible background thus leaves it a background, while hiding it and
    // changing its opacity in one call does not.
    LayerSettings toggled = settings;
    toggled.SetVisible(!settings.IsVisible());
    if (toggled != rep_.settings) LeaveBackground();
  }
  if (!AcceptsBlendMode(settings.GetBlendMode())) settings.SetBlendMode(BlendMode::kNormal);

  ChangeSettings(ChangeKind::kSettings, [&] {
    const LayerSettings old = std::exchange(rep_.settings, settings);
    IDMayHaveChanged(old.GetID());
    // The path is stored in document coordinates, so a new offset in the settings has to move the
    // path as well. GetVectorMaskOffset already reads the new settings here.
    if (GetVectorMaskOffset() != old.GetVectorMaskOffset()) {
      MoveVectorMaskPath(GetVectorMaskOffset());
    }
  });
}

void CLayer::SetVisible(bool visible, bool notify) {
  if (visible == IsVisible()) return;
  rep_.settings.SetVisible(visible);
  // Without `notify` neither the document nor the extensions hear of the change, so the caller has
  // to see to that.
  if (notify) InvalidateAppearance(ChangeKind::kVisibility, IsUnified(kUnifyVisibility, true));
}

void CLayer::SetOpacity(uint8_t opacity) {
  if (opacity == GetOpacity()) return;
  rep_.settings.SetOpacity(opacity);
  InvalidateAppearance(ChangeKind::kOpacity, IsUnified(kUnifyStyle, true));
}

void CLayer::SetBlendMode(BlendMode mode) {
  // The mode is replaced before the comparison, so asking a normal layer for a mode it does not
  // accept changes and reports nothing.
  if (!AcceptsBlendMode(mode)) mode = BlendMode::kNormal;
  if (mode == GetBlendMode()) return;
  rep_.settings.SetBlendMode(mode);
  InvalidateAppearance(ChangeKind::kBlendMode, IsUnified(kUnifyStyle, true));
}

void CLayer::SetOffset(GPoint offset) {
  if (offset == GetOffset()) return;
  // This comes after the comparison, so setting the same offset leaves the background as it is.
  LeaveBackground();
  ChangeSettings(ChangeKind::kPosition, [&] { rep_.settings.SetOffset(offset); });
}

void CLayer::MoveBy(GPoint delta) {
  if (delta == GPoint()) return;
  LeaveBackground();
  ChangeSettings(ChangeKind::kPosition, [&] { rep_.settings.OffsetBy(delta); });
}

void CLayer::SetEffects(const CLayerFX& effects) {
  if (effects == GetEffects()) return;
  ChangeSettings(ChangeKind::kEffects, [&] { rep_.settings.SetEffects(effects); });
}

bool CLayer::AreEffectsVisible() const {
  return image_ && image_->AreEffectsVisible() && GetEffects().GetMasterSwitch();
}

bool CLayer::HasActiveEffects() const { return AreEffectsVisible() && GetEffects().HasAnyEffect(); }

void CLayer::SetClipped(bool clipped) {
  if (clipped == rep_.isClipped) return;
  rep_.isClipped = clipped;
  // The flag is stored first, so both questions are about the new arrangement. A layer that
  // becomes clipped matters to others if it is not the top of its group; one that is released
  // matters if it is now a base itself.
  if (image_ && (clipped ? !image_->IsTopOfClippingGroup(*this) : image_->IsClippingBase(*this))) {
    // The clipped layers above get another base, and with it another shape.
    Invalidate(GetDocumentBounds(), true, true, ChangeKind::kClipping);
  } else {
    InvalidateAppearance(ChangeKind::kClipping, true);
  }
}

void CLayer::SetDragGroup(int32_t group) {
  if (group == rep_.dragGroup) return;
  rep_.dragGroup = group;
  InvalidateProperty(ChangeKind::kDragGroup);
}

// --- Locks and unify flags

void CLayer::SetProtection(LayerProtection protection) {
  if (IsSectionDivider() && !protection.allLocked) protection = {};
  if (protection == rep_.protection) return;
  rep_.protection = protection;
  InvalidateProperty(ChangeKind::kLocks);
}

void CLayer::ToggleLock() {
  if (rep_.protection.HasAnyLock()) {
    // The locks are saved before SetProtection clears them. On the way back the exchange empties
    // the saved ones, so that a set of locks is held in one place at a time.
    rep_.savedProtection = rep_.protection;
    SetProtection({});
  } else {
    SetProtection(std::exchange(rep_.savedProtection, {}));
  }
}

bool CLayer::IsProtected(LockKind kind, bool inherit) const {
  const bool holdsForBackground = kind == LockKind::kTransparency || kind == LockKind::kPosition;
  if (holdsForBackground && IsBackground()) return true;
  // Without `inherit` the walk ends after the layer itself; with it, it climbs from group to group
  // until none encloses the last.
  for (const CLayer* layer = this; layer; layer = inherit ? layer->GetEnclosingGroup() : nullptr) {
    if (layer->rep_.protection.IsLocked(kind)) return true;
  }
  return false;
}

void CLayer::SetUnifyFlags(uint32_t flags) {
  if (flags == rep_.unifyFlags) return;
  rep_.unifyFlags = flags;
  InvalidateProperty(ChangeKind::kLocks);
}

void CLayer::SetUnifyFlag(uint32_t flag, bool on) {
  // The other bits stay: switching off 4 in flags of 5 leaves 1.
  SetUnifyFlags(on ? rep_.unifyFlags | flag : rep_.unifyFlags & ~flag);
}

bool CLayer::IsUnified(uint32_t flags, bool inherit) const {
  if (flags != kUnifyVisibility && IsBackground()) return true;
  for (const CLayer* layer = this; layer; layer = inherit ? layer->GetEnclosingGroup() : nullptr) {
    // One layer must have the whole set. If 3 is asked for, a layer with 1 inside a group with 2
    // does not qualify.
    if ((layer->rep_.unifyFlags & flags) == flags) return true;
  }
  return false;
}

// --- Pixels

void CLayer::Rasterize(Teluvar::ImageTileArray& tiles, LProgressScope& progress) const {
  RasterizeLayer(*this, tiles, progress);
}

void RasterizeLayer(const CLayer& layer, Teluvar::ImageTileArray& tiles, LProgressScope& progress) {
  GRect bounds = layer.GetContentBoundsEx(false);
  // The path may reach beyond the content, and the tiles have to cover both. A path that does not
  // confine the layer adds the layer's own bounds instead.
  if (layer.HasActiveVectorMask()) bounds.UnionWith(layer.GetVectorMaskBounds());
  tiles.Reset(CheckedImageBounds(bounds));
  if (layer.HasPixels()) {
    FillTiles(tiles, progress, [&](Teluvar::ImageTile& tile) { layer.GetTile(tile); });
  }
  progress.SetProgress(1.0);
}

// --- Reports

void CLayer::Invalidate(const GRect& rect, bool pixelsChanged, bool unified, ChangeKind kind) {
  if (!image_) return;
  image_->InvalidateLayer(*this, rect, pixelsChanged, unified, kind);
  if (!image_->IsInBatch()) {
    for (const auto& extension : extensions_) extension->PixelsChanged(pixelsChanged);
    return;
  }
  // In a batch the pixel flags add up. Dropping settingsBefore makes FlushBatch call
  // PixelsChanged, because a comparison of settings no longer tells the whole change.
  if (!batchedChange_) StartBatchedChange({});
  batchedChange_->pixelsChanged |= pixelsChanged;
  batchedChange_->settingsBefore.reset();
}

void CLayer::InvalidateSettings(const GRect& rect, ChangeKind kind, const LayerSettings& before) {
  if (!image_) return;
  image_->InvalidateLayer(*this, rect, true, false, kind);
  if (!image_->IsInBatch()) {
    for (const auto& extension : extensions_) extension->SettingsChanged(before, rep_.settings);
  } else if (!batchedChange_) {
    StartBatchedChange({.settingsBefore = before});
  }
}

// Measures once, after the change. That is enough for opacity or blend mode, which
// GetBoundsWithEffects does not consult; a change that moves the bounds needs ChangeSettings, or
// the area left behind would not be reported.
void CLayer::InvalidateAppearance(ChangeKind kind, bool unified) {
  if (image_) Invalidate(GetBoundsWithEffects(), true, unified, kind);
}

void CLayer::InvalidatePixels(GRect rect, ChangeKind kind) {
  ExpandRectForEffects(rect);
  Invalidate(rect, true, true, kind);
}

void CLayer::StartBatchedChange(BatchedChange change) {
  if (stack_) stack_->HoldsBatchedChange(*this);
  batchedChange_ = std::move(change);
}

void CLayer::FlushBatch() {
  // The member is emptied before the extensions are called, so a change that one of them makes in
  // a new batch gets a record of its own.
  const std::optional<BatchedChange> change = std::exchange(batchedChange_, std::nullopt);
  if (!change) return;
  for (const auto& extension : extensions_) {
    if (change->settingsBefore) {
      extension->SettingsChanged(*change->settingsBefore, rep_.settings);
    } else {
      extension->PixelsChanged(change->pixelsChanged);
    }
  }
}

void CLayer::NotifyRemoved() {
  for (const auto& extension : extensions_) extension->LayerRemoved();
}

void CLayer::NotifyReplaced() {
  for (const auto& extension : extensions_) extension->LayerLoaded();
}

}  // namespace gvf
