#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "color/engine/profile_ref.h"
#include "color/values/shared_color.h"
#include "document/composite/composite_cache.h"
#include "document/extensions/image_extension.h"
#include "document/image/change_hook.h"
#include "document/image/invalidation.h"
#include "document/image/layer_stack.h"
#include "document/layers/layer.h"
#include "foundation/broadcast/broadcaster.h"
#include "foundation/memory/auto_ref.h"
#include "foundation/text/string_pair.h"
#include "style/patterns/pattern.h"

namespace gvf {

class CLayerFilterProc;

// How one of a document's extra channels, an alpha or a spot channel, is shown.
struct ChannelInfo {
  SharedColor color;
  uint16_t opacity = 0;
  uint8_t kind = 0;
  SStringPair name;
  uint32_t id = 0;
};

struct AddLayerOptions {
  // For the extensions; see ImageExtension::LayerAdded.
  bool keepVisible = false;
  // The layer takes the place and ID of an empty pixel layer just beneath, if there is one.
  bool replaceEmpty = false;
  // Whether to send kLayerCountChanged.
  bool announce = true;
};

// A layered document. It broadcasts every change; the messages are in invalidation.h.
//
// Positions count from 0 at the bottom of the stack. One that holds no layer throws the
// "BadLayerPosition" failure and an unknown ID the "BadLayerID" one, unless stated otherwise; all
// checks come before the first change. Constness does not extend to the layers.
class CImage : public SBroadcaster {
 public:
  // The deepest that editing nests groups. A file may go deeper.
  static constexpr int32_t kMaxGroupDepth = 5;

  // Without a space the document is RGB, and without a size 0 by 0.
  CImage(int32_t columns, int32_t rows, const Teluvar::ColorSpace* space);
  CImage(int32_t columns, int32_t rows);
  explicit CImage(const Teluvar::ColorSpace* space) : CImage(0, 0, space) {}
  CImage() : CImage(0, 0) {}

  // Copies share pixels until they are written. Listeners, an open batch and the change hook are
  // not copied, and assignment drops this document's hook.
  CImage(const CImage& other);
  CImage& operator=(const CImage& other);
  // Takes the other's layers themselves, which leaves it without any, also when a later step
  // fails; the rest is as a copy.
  CImage& operator=(CImage&& other);
  ~CImage() override;

  // --- The current image, of which the process has one at most

  static CImage* GetCurrentImage();
  bool IsCurrentImage() const { return GetCurrentImage() == this; }
  void MakeCurrent();
  static void ForgetCurrentImage(const CImage& image);

  // --- Settings

  int32_t GetColumns() const { return rep_.columns; }
  int32_t GetRows() const { return rep_.rows; }
  GRect GetBounds() const { return {0, 0, rep_.columns, rep_.rows}; }
  void GetBoundsInto(GRect& bounds) const { bounds = GetBounds(); }
  static GPoint GetTileSize() { return TiledChannel::GetTileSize(); }
  // Layers and channels stay as they are. `matrix` leads from the old coordinates to the new.
  void SetSize(int32_t columns, int32_t rows, const AffineMatrix& matrix, bool notify);

  // In pixels per inch.
  double GetHorizontalResolution() const { return rep_.horizontalResolution; }
  double GetVerticalResolution() const { return rep_.verticalResolution; }
  void SetResolution(double horizontal, double vertical);

  // The light that effects share, in degrees.
  int32_t GetGlobalAngle() const { return rep_.globalAngle; }
  int32_t GetGlobalAltitude() const { return rep_.globalAltitude; }
  void SetGlobalAngle(int32_t angle);
  void SetGlobalAltitude(int32_t altitude);

  bool AreEffectsVisible() const { return rep_.areEffectsVisible; }
  void SetEffectsVisible(bool visible);

  const Teluvar::ColorSpace* GetColorSpace() const { return rep_.space; }
  int GetChannelCountWithTransparency() const { return rep_.space->GetChannelCount() + 1; }
  const HKWProfileRef& GetColorProfile() const { return rep_.profile; }
  void SetColorProfile(const HKWProfileRef& profile);

  const Teluvar::GVPatternList& GetPatternList() const { return rep_.patterns; }
  Teluvar::GVPatternList& GetPatternList() { return rep_.patterns; }
  void SetPatternList(const Teluvar::GVPatternList& patterns) { rep_.patterns = patterns; }

  // --- Extra channels. An index that names none throws AssertionFailedException.

  int32_t GetChannelCount() const { return static_cast<int32_t>(rep_.channels.size()); }
  void AddChannel(const TiledChannel& channel, const ChannelInfo& info);
  void DeleteChannel(int32_t index);

  const TiledChannel& GetChannel(int32_t index) const { return ChannelAt(index).pixels; }
  void SetChannel(int32_t index, const TiledChannel& channel);
  // Outside the channel is 0.
  void ReadChannelPixels(int32_t index, const GRect& rect, uint8_t* destination, ptrdiff_t rowBytes,
                         ptrdiff_t stride) const;
  void WriteChannelPixels(int32_t index, const GRect& rect, const uint8_t* source,
                          ptrdiff_t rowBytes, ptrdiff_t stride);

  const ChannelInfo& GetChannelInfo(int32_t index) const { return ChannelAt(index).info; }
  void SetChannelInfo(int32_t index, const ChannelInfo& info);
  const SStringPair& GetChannelName(int32_t index) const { return GetChannelInfo(index).name; }
  void SetChannelName(int32_t index, const SStringPair& name);
  uint32_t GetChannelID(int32_t index) const { return GetChannelInfo(index).id; }
  uint32_t NewChannelID() const;

  // The last channel that matches, or -1; GetChannelByID throws the "BadChannelID" failure.
  int32_t FindChannelIndex(uint32_t id) const;
  int32_t FindChannelIndexByName(const SStringPair& name) const;
  const TiledChannel& GetChannelByID(uint32_t id) const;

  // --- Finding layers. None of these walks the stack.

  const LayerList& GetLayers() const { return stack_.Layers(); }
  int32_t GetLayerCount() const { return stack_.Count(); }
  CLayer& GetLayer(int32_t position) const;
  CLayer& GetLayerByID(LayerID id) const;
  // Null when there is none.
  CLayer* FindLayerByID(LayerID id) const { return stack_.FindByID(id); }
  bool HasLayerID(LayerID id) const { return FindLayerByID(id) != nullptr; }
  // kNoPosition when it is not in the stack.
  int32_t GetLayerPosition(const CLayer& layer) const { return stack_.PositionOf(layer); }
  int32_t GetLayerPositionByID(LayerID id) const;
  // kNoLayerID above the top.
  LayerID GetLayerIDAt(int32_t position) const;
  LayerID NewLayerID() const;

  // --- Questions about all layers

  bool HasIndexedLayers() const;
  bool HasLayersOfKind5() const;
  bool HasKind6OrMaskedFillLayers() const;
  // Effects that are drawn; that are on; that are there at all.
  bool AnyLayerHasVisibleEffects() const;
  bool AnyLayerHasEffects() const;
  bool AnyLayerHasEffectsPresent() const;

  // --- Changing the stack. Its last layer cannot be taken out.

  // kNoPosition puts the layer on top. Put within a clipping group, it joins or splits that.
  CLayer& AddLayer(std::unique_ptr<CLayer> layer, int32_t position = kNoPosition,
                   AddLayerOptions options = {});
  // The new layer takes over the old one's ID, extension state, link and blend mode; with
  // `carryOver` also the name and the masks, where it has none of its own.
  CLayer& ReplaceLayerByID(LayerID id, std::unique_ptr<CLayer> layer, bool carryOver = false);

  // Not if it is locked altogether, nor if it or its group is all that there is.
  bool CanRemoveLayer(const CLayer& layer) const;
  // The layer comes back hidden, and still names this document as its own.
  std::unique_ptr<CLayer> RemoveLayer(CLayer& layer);
  void RemoveAndDeleteLayer(CLayer& layer) { RemoveLayer(layer); }
  void RemoveAndDeleteLayerAt(int32_t position) { RemoveLayer(GetLayer(position)); }

  // Both ends are included, and locks do not count. `except` may be null.
  void DeleteLayerRange(int32_t from, int32_t to, const CLayer* except,
                        const CLayerFilterProc& filter);
  void DeleteLayers(int32_t from, int32_t to, bool onlyEnds);
  // Deletes the two dividers of a group and leaves its members in place.
  void DissolveGroup(const CLayer& group);

  // Puts the layer just above the one that now stands at `position` - 1. A group layer takes its
  // group along, and a clipping base the layers clipped to it.
  void MoveLayer(CLayer& layer, int32_t position);

  void SetLayerVisible(int32_t position, bool visible, bool notify = true);
  // Whether the layer, its clipping base and all groups around it are visible.
  bool IsEffectivelyVisible(const CLayer& layer) const;

  // The bottom layer may be the background. Changing that gives it the default name for its role;
  // a background that becomes an ordinary layer keeps showing what it showed (a pixel layer without
  // transparency takes in the white around its pixels), which may fail with ImageTooLarge.
  bool HasBackground() const { return rep_.hasBackground; }
  void SetHasBackground(bool hasBackground);
  bool IsBackgroundLayer(const CLayer& layer) const;

  // --- Groups. A bounding divider is a member of its own group; a group layer is not.

  // The group layer, or null.
  CLayer* GetEnclosingGroup(const CLayer& layer) const;
  int32_t CountEnclosingGroups(const CLayer& layer) const;
  // The last of the enclosing groups, going outward, while each has its group flag; or null.
  CLayer* GetOutermostFlaggedGroup(const CLayer& layer) const;
  // The position of the group's bounding divider; 0 when it has none.
  int32_t GetGroupEndPosition(const CLayer& group) const;
  // A negative position is outside all groups.
  bool CanNestDeeper(int32_t position, int32_t extraLevels) const;
  bool IsLowestGroupMember(const CLayer& layer) const;
  bool IsGroupEmpty(const CLayer& group) const;
  // Whether a layer list that shows open groups unfolded has nothing beneath the layer.
  bool IsAtStackBottom(const CLayer& layer) const;

  // The items from one position to another, where a whole group is one item and stands for its
  // group layer. Indexes count from the bottom; a bad one throws AssertionFailedException.
  int32_t CountTopLevelLayers(int32_t from, int32_t to) const;
  CLayer& GetTopLevelLayer(int32_t from, int32_t to, int32_t index) const;
  CLayer& GetTopLevelLayerOfDocument(int32_t index) const;
  LayerID GetTopLevelLayerIDOfDocument(int32_t index) const;
  // The same for the members of a group.
  int32_t GetGroupChildCount(const CLayer& group) const;
  CLayer& GetGroupChild(const CLayer& group, int32_t index) const;
  LayerID GetGroupChildID(const CLayer& group, int32_t index) const;
  int32_t GetGroupChildPosition(const CLayer& group, int32_t index) const;

  // --- Clipping groups: a base that is not clipped, and the clipped layers directly above it

  bool IsInClippingGroup(const CLayer& layer) const;
  bool IsClippingBase(const CLayer& layer) const;
  bool IsTopOfClippingGroup(const CLayer& layer) const;
  bool AreInSameClippingGroup(const CLayer& a, const CLayer& b) const;
  // Not at the bottom, and not where the layer or the one beneath is a section divider.
  bool CanClip(const CLayer& layer) const;
  void ClipIfAllowed(CLayer& layer);
  void SetLayerClipped(CLayer& layer, bool clipped) { layer.SetClipped(clipped && CanClip(layer)); }
  // Releases the layer and the rest of its clipping group above it.
  void UnclipGroupAbove(CLayer& layer);

  // --- Linked layers

  bool HasLinkedLayers(const CLayer& layer) const;
  bool AreLayersLinked(const CLayer& a, const CLayer& b) const;
  // The lowest unused number from 1 to 9999, or 0.
  int32_t FindFreeDragGroup() const;
  void LinkLayers(CLayer& layer, CLayer& to);
  // A partner that is left alone is unlinked too.
  void UnlinkLayer(CLayer& layer);

  // --- Masks. Adding a second one and deleting a missing one fail.

  void AddLayerMask(LayerID id, uint8_t defaultColor, const GRect& bounds);
  void ReplaceLayerMask(LayerID id, const TiledChannel& channel);
  void DeleteLayerMask(LayerID id);
  void DeleteVectorMask(LayerID id);
  bool HasLayerMaskByID(LayerID id) const { return GetLayerByID(id).HasLayerMask(); }
  bool HasVectorMaskByID(LayerID id) const { return GetLayerByID(id).HasVectorMask(); }
  // The part of the mask within `rect`, and 0 where the mask has no pixels.
  TiledChannel GetLayerMaskChannelIn(const GRect& rect, LayerID id) const;

  // --- The pixels of one layer, with what extensions lay over them

  // Clear for a layer without pixels.
  void GetLayerTile(Teluvar::ImageTile& tile, const CLayer& layer) const;
  void GetLayerTileByID(Teluvar::ImageTile& tile, LayerID id) const;
  void GetLayerTiles(LayerID id, const GRect& rect, Teluvar::ImageTileArray& tiles) const;
  // `channel` may be kTransparencyIndex or kLayerMaskIndex.
  void GetLayerChannel(MaskPlane& plane, const CLayer& layer, int channel) const;
  void GetLayerChannel(MaskPlane& plane, LayerID id, int channel) const {
    GetLayerChannel(plane, GetLayerByID(id), channel);
  }
  // Overwrites the plane with the product of the enabled masks; without any it stays as it is.
  void GetLayerMaskPlane(MaskPlane& plane, const CLayer& layer, bool withVectorMask) const;
  void GetLayerMaskPlane(MaskPlane& plane, LayerID id, bool withVectorMask) const {
    GetLayerMaskPlane(plane, GetLayerByID(id), withVectorMask);
  }
  // Values up to `threshold` become 0.
  TiledChannel CopyLayerTransparency(const CLayer& layer, const GRect& rect,
                                     uint8_t threshold = 0) const;
  TiledChannel CopyLayerTransparency(LayerID id, const GRect& rect, uint8_t threshold = 0) const {
    return CopyLayerTransparency(GetLayerByID(id), rect, threshold);
  }
  // Whether an extension lays pixels over this pixel layer.
  bool HandlesLayer(const CLayer& layer) const;

  // --- The composite, which is clear white outside the document

  void GetCompositeTile(Teluvar::ImageTile& tile) const;
  void GetCompositeChannel(MaskPlane& plane, int channel) const;
  // The tile is a window on the composite magnified by `scale`.
  void GetScaledCompositeTile(Teluvar::ImageTile& tile, double scale,
                              LProgressScope& progress) const;

  // `tiles` takes the document's colour space and the bounds of the document or of `rect`.
  void GetComposite(Teluvar::ImageTileArray& tiles, LProgressScope& progress) const;
  void GetCompositeRect(const GRect& rect, Teluvar::ImageTileArray& tiles,
                        LProgressScope& progress) const;
  // Whole channels; the transparency comes last.
  TiledChannel GetCompositeChannelTiles(int channel, LProgressScope& progress) const;
  std::vector<TiledChannel> GetCompositeChannels(bool withTransparency,
                                                 LProgressScope& progress) const;

  // Runs `work`, which reads the composite more than once and needs the same pixels each time, such
  // as a writer that measures rows before it stores them: with what it composites into the cache
  // kept there, so that no failing allocation tosses it meanwhile, and later reads find the pixels
  // that the first one made. A composite too large to cache is made afresh for each read.
  void KeepingComposite(const std::function<void()>& work) const;

  // Past the cache and the change hook, and with what the layers hold beyond the document.
  void CompositeTileDirect(Teluvar::ImageTile& tile) const;
  bool CompositeIsSingleLayer() const;

  // Copies of the document share the cache until one of them changes.
  const Teluvar::ImageCompositeCache& GetCompositeCache() const { return rep_.cache; }
  void SetCompositeCache(const Teluvar::ImageCompositeCache& cache) { rep_.cache = cache; }
  void SetCompositeCacheFlag(bool useCache) { rep_.cache.SetUseCache(useCache); }
  bool GetCompositeCacheFlag() const { return rep_.cache.IsInUse(); }

  // Null removes it.
  void SetChangeHook(const Quellmark::auto_ref<Teluvar::Compositor>& hook) { changeHook_ = hook; }

  // --- Reports. An empty rectangle changes no pixels, and only changed pixels are unified.

  void Invalidate(ImageInvalidation change);
  void InvalidateRect(const GRect& rect, bool pixelsChanged, bool unified, ChangeKind kind);
  void InvalidateLayer(LayerID id, const GRect& rect, bool pixelsChanged, bool unified,
                       ChangeKind kind);
  // The same for the layer's ID, found without a look-up while the document repeats no ID.
  void InvalidateLayer(const CLayer& layer, const GRect& rect, bool pixelsChanged, bool unified,
                       ChangeKind kind);

  // Batches nest. Until the outermost ends, invalidations are merged and layer extensions are not
  // told; `listener` still hears of each. See StImageBatch.
  bool IsInBatch() const { return batch_.IsDeferring(); }
  void BeginBatch(SListener* listener = nullptr);
  // `merged` receives the changes so far.
  void EndBatch(SListener* listener = nullptr, ImageInvalidation* merged = nullptr);

  // --- Extensions. Each call goes to all of them; see ImageExtension.

  const Teluvar::ImageExtension::List& GetExtensions() const { return extensions_; }
  Teluvar::ImageExtension* GetExtensionAt(int32_t slot) const {
    return extensions_.GetExtensionAt(slot);
  }

  void NotifyDeactivate();
  // Then sends kImageSizeChanged, and lets a listener's failure through.
  void NotifyResized(int32_t columns, int32_t rows, const AffineMatrix& matrix);
  void NotifyLayerMerged(LayerID id);
  void NotifyTransformed(std::span<const GPoint> offsetChanges,
                         std::span<const GPoint> layerMaskOffsetChanges,
                         std::span<const GPoint> vectorMaskOffsetChanges, const LayerList& layers);
  void AdjustLayerBoundsByExtensions(GRect& bounds, LayerID id) const;
  void AdjustMaskBoundsByExtensions(GRect& bounds, LayerID id) const;

  // The document's own share in getting ready to be written; it has nothing to do.
  void PrepareForWriteHook() {}
  void NotifyPrepareForWrite();
  void WriteExtensionBlocks(SWriteStream& stream);
  void NotifyFinishWrite(bool succeeded);
  // Stops at the first that consumes the block, and answers whether one did.
  bool ReadExtensionBlock(uint32_t signature, uint32_t key, SReadStream& stream, int64_t length);

  virtual void NotifyExtensionsA();
  virtual void NotifyExtensionsB();

 private:
  // A layer that leaves the document need not keep what it showed.
  void SetHasBackground(bool hasBackground, bool keepsPicture);

  struct Channel {
    TiledChannel pixels;
    ChannelInfo info;
  };

  // All that a copy takes over by value.
  struct Rep {
    int32_t columns = 0;
    int32_t rows = 0;
    const Teluvar::ColorSpace* space = nullptr;
    double horizontalResolution = 72;
    double verticalResolution = 72;
    int32_t globalAngle = 120;
    int32_t globalAltitude = 30;
    bool areEffectsVisible = true;
    bool hasBackground = false;
    std::vector<Channel> channels;
    Teluvar::GVPatternList patterns;
    HKWProfileRef profile;
    mutable Teluvar::ImageCompositeCache cache;
  };

  struct EffectReach {
    CLayer* layer;
    GRect bounds;
  };

  void AdoptLayers(std::vector<std::unique_ptr<CLayer>> layers);
  void InvalidateAt(LayerID id, int32_t position, const GRect& rect, bool pixelsChanged,
                    bool unified, ChangeKind kind);
  // What an assignment does with the layers that `take` gives, taken once all else that may fail
  // before the first change has been done.
  void Replace(Rep rep, const Teluvar::ImageExtension::List& extensions,
               const std::function<std::vector<std::unique_ptr<CLayer>>()>& take);
  // The bounds with effects of each layer whose effects are on.
  std::vector<EffectReach> GetEffectReaches() const;

  const Channel& ChannelAt(int32_t index) const;
  Channel& ChannelAt(int32_t index);
  void InvalidateChannels() { InvalidateRect({}, false, false, ChangeKind::kChannels); }

  // Throws for a layer that is not in the stack.
  int32_t RequirePosition(const CLayer& layer) const;
  // The ID of a layer of the stack costs no look-up; that of any other must be known.
  LayerID RequireKnownID(const CLayer& layer) const;
  // Null where there is none.
  CLayer* FindLayerAt(int32_t position) const;

  CLayer* FindReplaceableLayerBelow(int32_t position) const;
  void InvalidateAddedLayer(const CLayer& layer);
  void HideAndReleaseClipped(CLayer& layer);
  std::unique_ptr<CLayer> TakeLayer(CLayer& layer);
  void MoveClippingBase(CLayer& base, int32_t target);
  bool HasClippedLayerAbove(const CLayer& layer) const;
  int32_t GetClippedRunTop(int32_t position) const;
  void RelinkClipping(CLayer& layer, const CLayer* below, CLayer* above, bool keep);

  std::vector<TiledChannel> GetCompositePlanes(std::span<const int> planes,
                                               LProgressScope& progress) const;

  Rep rep_;
  LayerStack stack_;
  CInvalDefer batch_;
  Quellmark::auto_ref<Teluvar::Compositor> changeHook_;
  mutable uint32_t idSeed_ = 0;
  Teluvar::ImageExtension::List extensions_;
};

// A batch for a scope. Call End when done: the destructor does so otherwise, but cannot report the
// failure of an extension.
class StImageBatch {
 public:
  explicit StImageBatch(CImage& image, SListener* listener = nullptr);
  StImageBatch(const StImageBatch&) = delete;
  StImageBatch& operator=(const StImageBatch&) = delete;
  ~StImageBatch();

  void End();

 private:
  CImage* image_;  // Null once ended.
  SListener* listener_;
};

}  // namespace gvf
