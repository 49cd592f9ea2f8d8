#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "document/extensions/layer_extension.h"
#include "document/image/invalidation.h"
#include "document/layers/layer_name.h"
#include "document/layers/layer_protection.h"
#include "document/layers/layer_types.h"
#include "document/settings/layer_settings.h"
#include "foundation/blend_mode.h"
#include "foundation/geometry/rect.h"
#include "foundation/image_mode.h"
#include "paths/model/path_ref.h"
#include "pixels/storage/array/image_tile_array.h"

namespace gvf {

class CImage;
class LayerStack;

// What GetBoundsWithOptions and GetBoundsForSettings take into account.
inline constexpr uint32_t kBoundsContent = 1;
inline constexpr uint32_t kBoundsLayerMask = 2;
inline constexpr uint32_t kBoundsVectorMask = 4;
inline constexpr uint32_t kBoundsExactVectorMask = 8;
inline constexpr uint32_t kBoundsEffects = 32;
inline constexpr uint32_t kBoundsEverything = 0x100;  // Stands for the others, with exact bounds.

// What all layers have: a name, settings, two masks, locks and extensions. Derived classes bring
// the pixels.
//
// Rectangles, tiles and planes are in document coordinates. A setter does nothing when the value
// stays the same; otherwise it reports the change to the layer's document, if there is one.
// `aboveHalf` counts only pixels above 127 where otherwise all above 0 count, and `exact` measures
// a vector mask by its curves rather than by its control points.
class CLayer {
 public:
  virtual ~CLayer();

  // A copy that is in no document.
  virtual std::unique_ptr<CLayer> Clone() const = 0;

  // --- Identity

  LayerType GetLayerType() const { return type_; }
  virtual LayerKind GetKind() const { return static_cast<LayerKind>(type_); }

  bool IsSectionDivider() const { return type_ == LayerType::kSectionDivider; }
  virtual SectionType GetSectionType() const { return SectionType::kOther; }
  // The upper and the lower end of a group.
  bool IsGroupLayer() const;
  bool IsBoundingDivider() const { return GetSectionType() == SectionType::kBoundingDivider; }

  // The document that the layer was made for or added to; it need not be in that one's stack.
  CImage* GetImage() const { return image_; }
  // Throws NullPointerException without one.
  CImage& RequireImage() const;
  void SetImage(CImage* image) { image_ = image; }
  // Empty without a document.
  GRect GetDocumentBounds() const;
  const Teluvar::ColorSpace* GetColorSpace() const { return rep_.space; }

  LayerID GetID() const { return rep_.settings.GetID(); }
  void SetID(LayerID id);  // Reports nothing.

  const LayerName& GetName() const { return rep_.name; }
  virtual void SetName(const LayerName& name);

  bool IsBackground() const;
  // False only for a background layer on which no extension has anything to keep.
  bool IsMoreThanBackground() const;

  // A flag of the layer record that is only carried from the reader to the writer.
  uint8_t GetRecordByte() const { return rep_.recordByte; }
  void SetRecordByte(uint8_t value) { rep_.recordByte = value; }

  // --- Settings

  const LayerSettings& GetSettings() const { return rep_.settings; }
  // Any change but that of the visibility turns the background into an ordinary layer.
  void SetSettings(LayerSettings settings);

  bool IsVisible() const { return rep_.settings.IsVisible(); }
  void SetVisible(bool visible, bool notify = true);

  uint8_t GetOpacity() const { return rep_.settings.GetOpacity(); }
  void SetOpacity(uint8_t opacity);

  BlendMode GetBlendMode() const { return rep_.settings.GetBlendMode(); }
  // A mode that the layer does not accept becomes the normal one.
  void SetBlendMode(BlendMode mode);
  virtual bool AcceptsBlendMode(BlendMode mode) const { return mode != BlendMode::kPassThrough; }

  // Both turn the background into an ordinary layer and leave the masks where they are. MoveBy
  // takes the effects' reference point along.
  GPoint GetOffset() const { return rep_.settings.GetOffset(); }
  void SetOffset(GPoint offset);
  void MoveBy(GPoint delta);

  const CLayerFX& GetEffects() const { return rep_.settings.GetEffects(); }
  void SetEffects(const CLayerFX& effects);
  // The document shows effects and the layer's master switch is on; active ones also need an effect
  // that is on.
  bool AreEffectsVisible() const;
  bool HasActiveEffects() const;

  // See CImage::SetLayerClipped, which clips only where that is allowed.
  bool IsClipped() const { return rep_.isClipped; }
  void SetClipped(bool clipped);

  // Linked layers share a number other than 0.
  int32_t GetDragGroup() const { return rep_.dragGroup; }
  void SetDragGroup(int32_t group);

  // --- Locks and unify flags. With `inherit` those of the enclosing groups count too.

  LayerProtection GetProtection() const { return rep_.protection; }
  // A section divider is locked altogether or not at all.
  void SetProtection(LayerProtection protection);
  // Switches between no locks and those that the layer last had, at first the transparency lock.
  void ToggleLock();
  // The transparency and position of the background are always protected.
  bool IsProtected(LockKind kind, bool inherit) const;

  bool IsNotAllLocked() const { return !IsProtected(LockKind::kAll, true); }
  bool IsFullyEditable() const { return IsNotAllLocked() && !IsBackground(); }
  bool IsFullyEditableContent() const { return IsFullyEditable() && CanHoldContent(); }
  bool IsMovable() const { return !IsProtected(LockKind::kPosition, true); }

  uint32_t GetUnifyFlags() const { return rep_.unifyFlags; }
  void SetUnifyFlags(uint32_t flags);
  void SetUnifyFlag(uint32_t flag, bool on);
  // Whether all of `flags` are set. The background has every set but kUnifyVisibility alone.
  bool IsUnified(uint32_t flags, bool inherit) const;

  // --- The layer mask: a channel that lies at its own bounds, moved by the mask's origin and
  // offset, with the default colour all around it. Growing beyond kMaxImageSide throws.

  bool HasLayerMask() const { return !rep_.mask.IsEmpty(); }
  // Empty `bounds` are the layer's; in a document the mask covers all of that as well.
  void CreateLayerMask(uint8_t defaultColor, const GRect& bounds);
  void RemoveLayerMask();

  GRect GetLayerMaskBounds() const { return LayerMaskToDocument(rep_.mask.GetBounds()); }
  // The pixels stay in place. Empty bounds remove the mask without a report.
  void SetLayerMaskBounds(const GRect& bounds);
  void GrowLayerMaskToDocument();

  // The channel at its place in the document. SetLayerMask clears the mask's offset; the other
  // keeps origin and offset.
  TiledChannel GetLayerMaskTile() const;
  void SetLayerMask(const TiledChannel& channel);
  void SetLayerMaskKeepPosition(const TiledChannel& channel);

  // The channel in its own coordinates. The setter reports nothing.
  const TiledChannel& GetLayerMaskChannel() const { return rep_.mask; }
  GPoint GetLayerMaskOrigin() const { return rep_.maskOrigin; }
  void SetLayerMaskChannel(const TiledChannel& channel, GPoint origin);

  void ReadLayerMask(MaskPlane& plane) const;
  // A plane that reaches beyond the mask first grows it to the document.
  void PutLayerMaskTile(const MaskPlane& plane);

  uint8_t GetLayerMaskDefaultColor() const { return rep_.maskDefaultColor; }
  void SetLayerMaskDefaultColor(uint8_t color);  // Reports nothing.

  GPoint GetLayerMaskOffset() const { return rep_.settings.GetLayerMaskOffset(); }
  bool IsLayerMaskEnabled() const { return rep_.settings.IsLayerMaskEnabled(); }
  bool IsLayerMaskLinked() const { return rep_.settings.IsLayerMaskLinked(); }
  void SetLayerMaskOffset(GPoint offset);
  void SetLayerMaskEnabled(bool enabled);
  void SetLayerMaskLinked(bool linked);

  // --- The vector mask: a shared path in document coordinates, whose rounded reference point is
  // the mask's offset.

  bool HasVectorMask() const { return rep_.vectorMask != nullptr; }
  const GVPathRef& GetVectorMask() const { return rep_.vectorMask; }
  void SetVectorMask(const GVPathRef& path);
  void SetVectorMaskAndInverted(const GVPathRef& path, bool inverted);  // Reports nothing.
  void RemoveVectorMask();
  // Leaves the plane alone when there is no path.
  void RenderVectorMask(MaskPlane& plane) const;

  GPoint GetVectorMaskOffset() const { return rep_.settings.GetVectorMaskOffset(); }
  bool IsVectorMaskEnabled() const { return rep_.settings.IsVectorMaskEnabled(); }
  bool IsVectorMaskLinked() const { return rep_.settings.IsVectorMaskLinked(); }
  bool IsVectorMaskInverted() const { return rep_.settings.IsVectorMaskInverted(); }
  void SetVectorMaskOffset(GPoint offset);
  void SetVectorMaskEnabled(bool enabled);
  void SetVectorMaskLinked(bool linked);
  void SetVectorMaskInverted(bool inverted);

  // --- Both masks

  bool HasActiveLayerMask() const { return HasLayerMask() && IsLayerMaskEnabled(); }
  bool HasActiveVectorMask() const { return HasVectorMask() && IsVectorMaskEnabled(); }
  bool HasActiveMask() const { return HasActiveLayerMask() || HasActiveVectorMask(); }

  // Editing goes to at most one of them.
  bool IsLayerMaskTargeted() const { return rep_.isLayerMaskTargeted; }
  bool IsVectorMaskTargeted() const { return rep_.isVectorMaskTargeted; }
  void SetLayerMaskTargeted(bool targeted);
  void SetVectorMaskTargeted(bool targeted);
  bool IsLayerMaskEditTarget() const;

  // Folds the offsets of the layer and of its mask into their pixels. The caller adds the answers
  // to those offsets, in the settings and wherever copies of them are kept.
  struct OffsetCorrections {
    GPoint layer;
    GPoint layerMask;
  };
  OffsetCorrections RebaseLayerMaskOrigin();
  // The same for the layer's own offset.
  virtual GPoint BakeOffset() { return -GetOffset(); }

  // --- Bounds

  virtual GRect GetBounds() const = 0;
  // Of the pixels that show.
  virtual GRect GetContentBoundsEx(bool aboveHalf) const = 0;
  virtual GRect GetContentBounds() const { return GetContentBoundsEx(false); }
  // Whether the layer shows nothing of its own.
  virtual bool IsEmpty() const = 0;

  // Where the layer mask lets the layer through, also under the offsets of other settings.
  GRect GetLayerMaskContentBounds(bool aboveHalf) const;
  GRect GetLayerMaskContentBounds(const LayerSettings& settings, bool aboveHalf) const;
  // Where it differs from its default colour.
  GRect GetLayerMaskDiffBounds() const;
  // The layer's bounds, unless an enabled vector mask confines the layer to its path.
  GRect GetVectorMaskBounds(bool exact = false) const;
  // What the enabled masks let through, wherever the content is.
  GRect GetMaskedBounds(bool exact = false) const;
  // Nothing when no vector mask is in force, or when it lets through all that lies beyond its path.
  std::optional<GRect> GetConfiningPathBounds(const LayerSettings& settings, bool exact) const;

  // The content, or the document if the transparency does not shape the layer.
  GRect GetBoundsWithMasks(bool withMasks, bool exact = false) const;
  GRect GetBoundsWithEffects(bool exact = false) const;
  // The area that the layer covers, by its content or else by one of its masks, or else the
  // document. Without `useLayer` the extensions are asked first.
  GRect GetShapeBounds(bool useLayer, bool aboveHalf) const;

  // `options` are kBounds flags.
  virtual GRect GetBoundsWithOptions(uint32_t options, bool aboveHalf) const;
  // The same as if the layer had other settings, those of a frame for example.
  virtual GRect GetBoundsForSettings(const LayerSettings& settings, int32_t globalAngle,
                                     uint32_t options, bool aboveHalf) const;
  GRect GetBoundsForSettingsAll(const LayerSettings& settings, int32_t globalAngle) const;

  // Grows a rectangle of changed pixels by the area in which the effects change with them.
  virtual void ExpandRectForEffects(GRect& rect) const;

  // --- Pixels

  virtual bool HasPixels() const { return true; }
  virtual bool CanHoldContent() const { return true; }
  virtual GPoint GetTileSize() const { return TiledChannel::GetTileSize(); }

  // Without masks, opacity and effects. `channel` may be kTransparencyIndex.
  virtual void GetTile(Teluvar::ImageTile& tile) const = 0;
  virtual void ReadChannel(MaskPlane& plane, int channel) const = 0;
  // Stores one channel, or the mask for kLayerMaskIndex, of an image whose mode is `sourceMode`.
  virtual void PutChannelTile(const MaskPlane& plane, int channel, ImageMode sourceMode) = 0;
  // `tiles` has the layer's colour space.
  virtual void Rasterize(Teluvar::ImageTileArray& tiles, LProgressScope& progress) const;

  // What an adjustment layer makes of the pixels beneath it.
  virtual void ApplyAdjustment(const Teluvar::ImageTile& /*source*/,
                               Teluvar::ImageTile& /*destination*/) const {}

  // Stored pixels grow to cover the document for an edit, and shrink to the content after it.
  virtual void ExpandToDocument() {}
  virtual void TrimToContent() {}

  // --- The tagged block that holds the content of a layer without stored pixels. Writing includes
  // its header of 12 bytes; the size does not.

  virtual bool HasTaggedBlock() const { return false; }
  virtual uint32_t GetTaggedBlockKey() const { return 0; }
  virtual uint32_t GetTaggedBlockSize() const { return 0; }
  virtual void WriteTaggedBlock(SWriteStream& /*stream*/) const {}

  // --- Reports

  // Tell the document and the extensions. Within a batch the extensions hear at its end.
  void Invalidate(const GRect& rect, bool pixelsChanged, bool unified, ChangeKind kind);
  void InvalidateSettings(const GRect& rect, ChangeKind kind, const LayerSettings& before);

  // For the document to call at the two ends of its outermost batch.
  void BeginBatch() {}
  void FlushBatch();

  // --- Extensions

  Teluvar::LayerExtension* GetExtensionAt(int32_t slot) const {
    return extensions_.GetExtensionAt(slot);
  }
  void CopyExtensions(const CLayer& other) { extensions_.Assign(other.extensions_); }
  // Call their LayerRemoved and their LayerLoaded.
  void NotifyRemoved();
  void NotifyReplaced();

  // --- Questions to which all layers so far have the same answer

  bool AllowsMerge() const { return true; }
  bool IsSettingsQueryFlag() const { return false; }
  virtual int32_t ReservedQuery(int32_t) const { return 0; }
  virtual void ReservedAdjust(int32_t, int32_t) {}
  virtual bool ReservedFlag() const { return false; }
  virtual bool ReservedCapability() const { return true; }

 protected:
  // `image` may be null; if it is not, its colour space takes the place of `space`.
  CLayer(CImage* image, const Teluvar::ColorSpace* space, GPoint offset, const LayerName& name,
         bool visible, uint8_t opacity, BlendMode mode, LayerType type, LayerID id);
  CLayer(const CLayer& other);
  // Reports nothing. A layer that stands in a stack stays with its document.
  CLayer& operator=(const CLayer& other);

  // Reports changed pixels over `rect` and the reach of the effects around it.
  void InvalidatePixels(GRect rect, ChangeKind kind);
  // Runs `change` and reports changed pixels over the bounds with effects before and after it,
  // even if it fails.
  template <class Change>
  void ChangeLayer(ChangeKind kind, const Change& change) {
    RunChange(change, [&](const GRect& rect) { Invalidate(rect, true, true, kind); });
  }

  void SectionTypeChanged();

 private:
  friend class LayerStack;

  // Scans of the layer mask in its own coordinates, each kept until the mask changes.
  struct MaskScans {
    std::optional<GRect> aboveZero;
    std::optional<GRect> aboveHalf;
    std::optional<GRect> notDefault;
  };

  // All that a copy takes over.
  struct Rep {
    const Teluvar::ColorSpace* space = nullptr;
    LayerName name;
    LayerSettings settings;
    TiledChannel mask;
    GPoint maskOrigin;
    uint8_t maskDefaultColor = 255;
    mutable MaskScans maskScans;
    GVPathRef vectorMask;
    bool isLayerMaskTargeted = false;
    bool isVectorMaskTargeted = false;
    bool isClipped = false;
    int32_t dragGroup = 0;
    LayerProtection protection;
    LayerProtection savedProtection = {.mode = LayerProtection::Mode::kTransparency};
    uint8_t recordByte = 0;
    uint32_t unifyFlags = 0;
  };

  // What the extensions will hear when the batch ends.
  struct BatchedChange {
    bool pixelsChanged = false;
    // The settings at the start, as long as nothing else has changed.
    std::optional<LayerSettings> settingsBefore;
  };

  template <class Change, class Report>
  void RunChange(const Change& change, const Report& report) {
    if (!image_) return change();
    const GRect before = GetBoundsWithEffects();
    const auto finish = [&] { report(before.GetUnionWith(GetBoundsWithEffects())); };
    try {
      change();
    } catch (...) {
      finish();
      throw;
    }
    finish();
  }

  // ChangeLayer for a change that the settings record in full.
  template <class Change>
  void ChangeSettings(ChangeKind kind, const Change& change) {
    const LayerSettings before = rep_.settings;
    RunChange(change, [&](const GRect& rect) { InvalidateSettings(rect, kind, before); });
  }

  void InvalidateProperty(ChangeKind kind) { Invalidate({}, false, false, kind); }
  void InvalidateAppearance(ChangeKind kind, bool unified);
  void StartBatchedChange(BatchedChange change);

  CLayer* GetEnclosingGroup() const;
  void LeaveBackground();
  void IDMayHaveChanged(LayerID oldID);

  GRect LayerMaskToDocument(const GRect& rect) const {
    return rect + (rep_.maskOrigin + GetLayerMaskOffset());
  }
  void PlaceLayerMask(TiledChannel channel);
  void DropLayerMask();
  void AttachVectorMask(const GVPathRef& path);
  void MoveVectorMaskPath(GPoint referencePoint);

  GRect GetVectorMaskBounds(const LayerSettings& settings, bool exact) const;
  GRect GetOwnShapeBounds(bool aboveHalf) const;
  GRect GetRefinedBounds(const LayerSettings& settings, const GRect& within, bool aboveHalf) const;
  GRect CombineBounds(const LayerSettings& settings, int32_t globalAngle, uint32_t options,
                      bool aboveHalf, bool isShapedByContent) const;

  CImage* image_ = nullptr;
  LayerType type_;
  Rep rep_;
  std::optional<BatchedChange> batchedChange_;
  // Kept by the stack that the layer stands in.
  LayerStack* stack_ = nullptr;
  int32_t position_ = kNoPosition;
  Teluvar::LayerExtension::List extensions_;
};

// Whether the master switch and at least one effect are on.
inline bool AreEffectsOn(const CLayerFX& effects) {
  return effects.GetMasterSwitch() && effects.HasAnyEffect();
}

// The usual Rasterize: `tiles` covers the content and the vector mask, and is filled by GetTile.
// Throws when that would exceed kMaxImageSide.
void RasterizeLayer(const CLayer& layer, Teluvar::ImageTileArray& tiles, LProgressScope& progress);

}  // namespace gvf
