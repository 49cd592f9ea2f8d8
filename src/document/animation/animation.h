#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "document/animation/animation_change.h"
#include "document/animation/frame_enumerators.h"
#include "document/animation/frame_id_list.h"
#include "document/animation/frame_info.h"
#include "document/animation/frame_reference.h"
#include "document/animation/layer_aspects.h"
#include "document/animation/read_state_index.h"
#include "document/animation/rollover_procs.h"
#include "document/extensions/image_extension.h"
#include "document/extensions/layer_state_store.h"
#include "foundation/broadcast/broadcaster.h"

namespace gvf {

// Broadcast by the document. The data is the int32_t ID of a frame set, or for the last of a comp.
inline constexpr MessageID kActiveFrameChanged = FourCC("anm0");
inline constexpr MessageID kFrameCountChanged = FourCC("anm1");
inline constexpr MessageID kFrameMoved = FourCC("anm2");
inline constexpr MessageID kFrameStatesChanged = FourCC("anm3");
inline constexpr MessageID kActiveFrameSetChanged = FourCC("anm4");  // Or its list of frames.
inline constexpr MessageID kFrameDisposalChanged = FourCC("anm5");
inline constexpr MessageID kFramesInterpolated = FourCC("anm6");
inline constexpr MessageID kLayerCapturedIntoComp = FourCC("anm7");

// As the ID of a frame set.
inline constexpr int32_t kActiveFrameSet = -1;
// The set that a document starts with, and keeps.
inline constexpr int32_t kBaseFrameSet = 0;

// Holds the look of a document that was saved while it showed none of its comps.
inline constexpr int32_t kDocumentStateCompID = 0;

// The most layer states, layers times frames or layers times comps, that a document's frames are
// read with or its comps listed with: a file of a few megabytes can name billions.
inline constexpr int64_t kMaxLayerStates = 4'000'000;

// Whether frames that number `frames`, over `layers` layers, are read: reading gives each frame a
// state of every layer.
constexpr bool AreFramesRead(int64_t frames, int64_t layers) {
  return frames * layers <= kMaxLayerStates;
}

// Whether a state is that of a frame, where a layer's unify flags count, or of a comp.
enum class UnifyMode { kComp = 0, kFrame = 1 };

// Whether a propagation reaches the active frame of the set.
enum class PropagationMode { kSkipActive = 0, kSkipIfShown = 1, kIncludeActive = 2 };

namespace Teluvar {

// Throws what an edit that would give the frames more than kMaxLayerStates states throws, before
// it changes anything: a file of them would be read with one frame.
[[noreturn]] void ThrowTooManyLayerStates();

// A document's animation frames, the sets that order them, and the layers' states in its comps.
//
// The document itself shows the active frame of the active set. That frame's stored copy lags
// behind until the document is captured; all others follow the layer edits as they happen.
//
// A frame is named by its position in a set, and one beyond the end reads as the last. An unknown
// set throws the "BadFrameSetID" failure, a position without a frame the "BadFrameID" one, unless
// stated otherwise. `aspects` are those of layer_aspects.h.
class Animation final : public ImageExtension, public SListener, public LayerStateStore {
 public:
  using FrameMap = std::map<int32_t, CFrameInfo>;
  using FrameSetMap = std::map<int32_t, FrameIDListRef>;
  using ActiveIndexMap = std::map<int32_t, int32_t>;

  // With the base set, which has one frame.
  explicit Animation(CImage& image);

  std::unique_ptr<ImageExtension> Clone(CImage& image) const override;
  // What differs is announced by BroadcastPendingChanges.
  void CopyFrom(const ImageExtension& other) override;
  void BroadcastPendingChanges();
  void BroadcastFramesChanged() { Broadcast(kFrameStatesChanged, kActiveFrameSet); }

  // --- Frames and sets

  int32_t GetActiveFrameSetID() const { return rep_.activeSet; }
  int32_t GetFrameSetCount() const { return static_cast<int32_t>(rep_.frameSets.size()); }
  bool HasFrameSet(int32_t set) const { return rep_.frameSets.contains(SetID(set)); }
  FrameIDListRef GetFrameSet(int32_t set) const;
  // In the order of their IDs. A position out of range gives the first set. Each walks the sets up
  // to the position: a walk over all of them takes GetFrameSets.
  int32_t GetFrameSetIDAt(int32_t position) const;
  FrameIDListRef GetFrameSetAt(int32_t position) const;
  const FrameSetMap& GetFrameSets() const { return rep_.frameSets; }
  int32_t GetLoopCount(int32_t set) const { return GetFrameSet(set).GetLoopCount(); }

  int32_t CountAllFrames() const override { return static_cast<int32_t>(rep_.frames.size()); }
  int32_t GetFrameCount(int32_t set) const { return GetFrameSet(set).GetCount(); }
  CFrameInfo GetFrame(int32_t position, int32_t set) const { return FrameAt(position, set); }
  int32_t GetFrameDelay(int32_t position, int32_t set) const;
  FrameDisposal GetFrameDisposal(int32_t position, int32_t set) const;

  // 0 for an unknown set.
  int32_t GetActiveFrameIndex(int32_t set) const;
  int32_t GetActiveFrameID() const;
  // Where the active set has none, the frame with the lowest ID.
  CFrameInfo GetActiveFrame() const;
  // Captures first.
  CFrameInfo GetActiveFrameOfSet(int32_t set);
  // Whether this is the frame that the document shows.
  bool IsActiveCurrent(int32_t position, int32_t set) const;

  // Unused, and positive.
  int32_t NewFrameSetID();
  int32_t NewFrameID();
  int32_t NewCompStateID();
  // The document as it is now; nothing is stored. For kNoFrameID the frame gets a new ID.
  CFrameInfo MakeFrame(int32_t delay, FrameDisposal disposal, int32_t frameID);

  // For those who rebuild an animation. The document stays as it is.
  void AssignRecord(FrameMap frames, FrameSetMap frameSets, ActiveIndexMap activeIndexes,
                    int32_t activeSet);

  // --- The active frame

  // Does nothing while the active set is empty.
  void CaptureActiveFrame();
  void InvalidateSnapshot() { rep_.isSnapshotTaken = false; }
  // Makes the document show the frame, without capturing it first.
  void ApplyFrame(const CFrameInfo& frame);
  // Both ignore a frame or a set that is not there.
  void SetActiveFrame(int32_t position, int32_t set);
  void SetActiveFrameSet(int32_t set);

  // --- A layer's state in a frame. For the frame that is shown, that is the layer's settings.

  // A layer that the frame does not know is hidden: but for one unified for visibility in a frame,
  // and for a section divider in a comp.
  LayerSettings ResolveLayerState(const CFrameInfo& frame, LayerID id, UnifyMode mode) const;
  // The same for the state that a frame holds for the layer `id`, found already: a walk over many
  // frames looks the layer up in each once.
  LayerSettings ResolveStoredState(const LayerSettings& stored, LayerID id, UnifyMode mode) const;

  int32_t GetFrameGlobalAngle(int32_t position, int32_t set) const;
  int32_t GetFrameGlobalAltitude(int32_t position, int32_t set) const;
  LayerSettings GetLayerStateInFrame(LayerID id, int32_t position, int32_t set) const;
  bool IsLayerVisibleInFrame(LayerID id, int32_t position, int32_t set) const;
  // Ignores a layer that the document lacks.
  void SetLayerStateInFrame(const LayerSettings& state, LayerID id, int32_t position, int32_t set);

  // What a rectangle of the layer in the document affects in a frame; for a frame that is not
  // there, the whole document.
  GRect GetLayerBoundsInFrame(int32_t position, LayerID id, const GRect& rect, int32_t set) const;
  // `options` are kBounds flags. A group has the bounds of its members.
  GRect GetLayerContentBoundsInFrame(const CLayer& layer, uint32_t options, int32_t position,
                                     int32_t set) const;

  // --- Composites of frames, which the frames then keep. The document's layers do not change.

  bool IsFrameCompositeUpToDate(int32_t position, int32_t set) const;
  void GetFrameComposite(int32_t position, ImageTileArray& tiles, LProgressScope& progress,
                         int32_t set);
  // `source` shows the frame.
  void SetFrameComposite(int32_t position, int32_t set, const CImage& source);
  // See GetThumbnail. The position is pinned, and an unknown set gives a clear tile.
  void RenderFrame(int32_t position, const GRect& rect, ImageTile& tile, LProgressScope& progress,
                   int32_t set);
  void RenderFrameWhole(int32_t position, ImageTile& tile, LProgressScope& progress, int32_t set);
  // Whether the frames that are not shown keep their composites.
  void HoldCaches();
  void ReleaseCaches();

  // --- Editing frames. Those that make frames, the tween and the paste among them, refuse with
  // ThrowTooManyLayerStates where the frames would hold more states than they are read with.

  // A frame that is inserted becomes the active one. It goes in front of the one at `position`, or
  // to the end for kAppendFrame; for an unknown set, into a new one.
  void InsertFrame(const CFrameInfo& frame, int32_t position, int32_t set);
  void NewFrame(int32_t position, int32_t delay, FrameDisposal disposal, int32_t set);
  void DuplicateFrame(int32_t source, int32_t position, int32_t set);
  // A neighbour takes over from the active frame. Ignores an unknown set.
  void DeleteFrame(int32_t position, int32_t set);
  // See FrameIDListRef::MoveFrameID. The same frame stays active.
  void MoveFrame(int32_t from, int32_t to, int32_t set);
  void SetFrameDelay(int32_t position, int32_t delay, int32_t set);
  void SetFrameDisposal(int32_t position, FrameDisposal disposal, int32_t set);
  // Leaves each set one frame, which is the document as it is now.
  void ResetFrames();

  // --- Tweens: the frames between two frames of a set, with the states between theirs.

  struct TweenOptions {
    bool position = false;
    bool opacity = false;
    // Also the fill opacity, blending ranges, layer-specific settings.
    bool effects = false;
    // Only the layers selected in the document take part, and rewritten frames keep the others.
    bool selectedOnly = false;
  };

  // False for a negative count, no aspect to interpolate, or a set of fewer than two frames.
  bool CanTween(int32_t from, int32_t to, const TweenOptions& options, int32_t count,
                int32_t set) const;
  // Between neighbours, or from the last frame round to the first, `count` new frames are
  // inserted after `from`; otherwise the frames between the two are rewritten. Positions that
  // name no frame, or `to` not after `from`, or frames too many (see ThrowTooManyLayerStates),
  // throw before anything changes.
  void Tween(int32_t from, int32_t to, const TweenOptions& options, int32_t count, int32_t set);

  // --- Pasting frames between documents

  // Copies the frames that `source` names, with their layer states, into the set that
  // `destination` names, through a working copy that replaces the destination at the end. Called
  // on the source document's animation. Layers are matched by ID, or with `asNewLayers` created
  // hidden on top of the destination; `oneLinkGroup` links all those created. A destination
  // without positions throws before anything changes; a missing set, or documents that differ in
  // holding indexed layers, change nothing. `pasted`, if given, receives the positions filled.
  void PasteFrames(const CImageFramesRef& source, const CImageFramesRef& destination,
                   std::set<int32_t>* pasted, FramePlacement placement, bool oneLinkGroup,
                   bool asNewLayers);

  // --- Editing sets. Those that make one answer its ID.

  int32_t NewFrameSet();
  // With copies of the frames; empty for an unknown set.
  int32_t DuplicateFrameSet(int32_t set);
  // The frames of A, with what B changes where A leaves a layer as it is in the first base frame.
  int32_t CombineFrameSets(int32_t setA, int32_t setB);
  CFrameInfo CombineFrameStates(const CFrameInfo& base, const CFrameInfo& a,
                                const CFrameInfo& b) const;
  // With the frames that no other set lists. The base set stays.
  void RemoveFrameSet(int32_t set);
  // Both create an unknown set.
  void SetFrameSetList(int32_t set, const FrameIDListRef& list);
  void SetLoopCount(int32_t loopCount, int32_t set);

  // --- Copying layer states between frames

  void CopyLayerStateBetweenFrames(LayerID id, int32_t targetSet, int32_t targetPosition,
                                   int32_t sourceSet, int32_t sourcePosition, uint32_t aspects,
                                   bool broadcast);
  void CopyFrameLayerStates(int32_t targetSet, int32_t targetPosition, int32_t sourceSet,
                            int32_t sourcePosition, uint32_t aspects);
  void CopyFrameIntoActive(int32_t sourceSet, int32_t sourcePosition, uint32_t aspects);

  // Gives the layer its present aspects in every frame of the set.
  void MatchLayerAcrossFrames(LayerID id, int32_t set, uint32_t aspects);
  // Only when exactly one layer is selected.
  void MatchSelectedLayerAcrossFrames(int32_t set, uint32_t aspects);
  bool IsLayerMatchedAcrossFrames(LayerID id, int32_t set, uint32_t aspects) const;

  // --- Comps. Their states are kept even for layers that the document has lost.

  bool HasCompState(int32_t compID) const { return rep_.compStates.contains(compID); }
  // Both answer the new comp's ID. An unknown comp is duplicated from the document.
  int32_t NewCompState();
  int32_t DuplicateCompState(int32_t compID);
  void RemoveCompState(int32_t compID) { rep_.compStates.erase(compID); }

  // To the document. An unknown comp changes and sends nothing.
  void ApplyCompState(int32_t compID, uint32_t aspects);
  void ApplyCompToLayer(LayerID id, int32_t set, int32_t position, int32_t compID, uint32_t aspects,
                        bool broadcast);
  // Both ignore an unknown comp, but CaptureComp creates kDocumentStateCompID.
  void CaptureComp(int32_t compID, int32_t set, int32_t position, uint32_t aspects);
  void CaptureLayerIntoComp(LayerID id, int32_t compID, int32_t set, int32_t position,
                            uint32_t aspects, bool broadcast);

  // Both create an unknown comp, empty. The setter ignores a layer that the document lacks.
  LayerSettings GetCompLayerSettings(int32_t compID, LayerID id);
  void SetCompLayerSettings(const LayerSettings& state, LayerID id, int32_t compID);

  // Whether the frame looks as the comp would make it; true for an unknown comp.
  bool IsCompStateCurrent(uint32_t aspects, int32_t compID, int32_t position, int32_t set) const;
  // Whether the comp has states of layers that the document lacks.
  bool CompStateLacksLayers(int32_t compID) const;
  void RemoveMissingLayersFromCompState(int32_t compID);
  // Against the document's patterns.
  void ResolveCompStatePatterns();

  // --- Walks over the frames that are not shown, and over the comps. Those that take a layer give
  // its resolved state wherever it has one. An enumerator must not add or remove frames or comps.

  void ForEachOtherFrame(const CFrameEnum& change);
  void ForEachOtherFrameChange(const CLayerSettingsEnum& change, const CLayer& layer);
  void ForEachOtherFrameVisit(const CFrameVisitEnum& visit, const CLayer& layer);
  void ForEachOtherFrameRead(const CConstLayerSettingsEnum& read, const CLayer& layer) const;
  void ForEachOtherFrameChangeAll(const CLayerSettingsEnum& change);
  void ForEachOtherFrameReadAll(const CConstLayerSettingsEnum& read) const;

  void ForEachCompStateFrame(const CFrameEnum& change);
  void ForEachCompStateChange(const CLayerSettingsEnum& change, const CLayer& layer);
  void ForEachCompState(const CConstLayerSettingsEnum& read, const CLayer& layer) const;
  void ForEachCompStateChangeAll(const CLayerSettingsEnum& change);
  void ForEachCompStateReadAll(const CConstLayerSettingsEnum& read) const;

  // --- Walks over the stored frames of one set

  void PropagateLayerChange(const CLayerSettingsEnum& change, const FramePositions& positions,
                            const CLayer& layer, bool broadcast, int32_t set, PropagationMode mode);
  void PropagateLayerVisit(const CFrameVisitEnum& visit, const FramePositions& positions,
                           const CLayer& layer, bool broadcast, int32_t set, PropagationMode mode);
  void PropagateLayersChange(const CLayerSettingsEnum& change, const FramePositions& positions,
                             const LayerList& layers, int32_t set, PropagationMode mode);
  void PropagateAllLayersChange(const CLayerSettingsEnum& change, const FramePositions& positions,
                                int32_t set, PropagationMode mode);
  // The frame that is shown is taken from the document.
  void VisitLayerInAllFrames(const CConstLayerSettingsEnum& read, const CLayer& layer, int32_t set,
                             PropagationMode mode);

  // --- Following the document

  void ListenToMessage(MessageID id, void* data) override;
  void Invalidated(const ImageInvalidation& change) override;
  void DocumentReplaced() override { BroadcastPendingChanges(); }
  void Deactivate() override { CaptureActiveFrame(); }
  void Resized(int32_t columns, int32_t rows, const AffineMatrix& matrix) override;
  void LayerAdded(CLayer& layer, bool keepVisible) override;
  void LayerRemoving(CLayer& layer) override;
  void LayerRemoved(CLayer& layer) override;
  void LayerReplaced(CLayer& layer, GPoint offsetChange, GPoint layerMaskOffsetChange,
                     GPoint vectorMaskOffsetChange) override;
  void LayersReordered() override { CaptureActiveFrame(); }
  void LayerMaskAdded(CLayer& layer) override;
  void LayerMaskReplaced(CLayer& layer) override { LayerMaskAdded(layer); }
  void LayerMerged(LayerID id) override;
  void Transformed(std::span<const GPoint> offsetChanges,
                   std::span<const GPoint> layerMaskOffsetChanges,
                   std::span<const GPoint> vectorMaskOffsetChanges,
                   const LayerList& layers) override;

  // --- Files

  // Folds the layers' offsets into their pixels, as a file needs it. Nothing moves, in any frame.
  void NormalizeLayerOrigins();

  // By frame ID, the states that were read with the layers and wait for their frames.
  const FrameMap& GetPendingLayerStates() const { return rep_.pendingLayerStates; }
  void ClearPendingLayerStates() { rep_.pendingLayerStates.clear(); }

  // The frames, the sets and which of them are active. The layers' states in the frames are not in
  // it: reading takes those that wait, which are then dropped. A descriptor that names frames it
  // lacks, or an active set that it lacks, throws the "obsolete format" failure and changes
  // nothing.
  TActionDescriptor WriteAnimationDescriptor();
  void ReadAnimationDescriptor(const TActionDescriptor& descriptor);

  // The 'IRFR' block: the descriptor and the rollovers. Reading brings frames that lack a layer in
  // line with the document, the layer visible only where `keepVisible` says so or it is the
  // background. A block that cannot be read throws and leaves the animation as it was; the
  // rollovers read by then stay read. Frames that would hold more than kMaxLayerStates states of
  // the document's layers are not taken: the animation stays as it was, without the states that
  // wait, and the answer is false.
  void WriteFrameResource(SWriteStream& stream, CWriteRolloversProc& rollovers);
  bool ReadFrameResource(SReadStream& stream, CReadRolloversProc& rollovers, bool keepVisible);
  // The older form of the 'mfri' resource, which stores each layer's state in each frame field by
  // field; there is no writer for it. Frames and sets are read aside as for the 'IRFR' block, and
  // the layers that it names are marked as having had such records. A resource without frames only
  // sets the loop count of the base set. Too many frames are refused as for the 'IRFR' block.
  bool ReadLegacyFrameResource(SReadStream& stream, CReadRolloversProc& rollovers,
                               bool keepVisible);

  // The few numbers of the 'mfri' summary, whose first tells the current form from the older one.
  void WriteFrameSummary(SWriteStream& stream) const;
  static constexpr int32_t kFrameSummaryVersion = 2;
  static constexpr int32_t kLegacyFrameSummaryVersion = 1;

  LayerID ReadLayerFrameStates(SReadStream& stream, const ColorSpace& space,
                               uint32_t kind) override;
  LayerID ReadLayerSettingsList(SReadStream& stream, const ColorSpace& space,
                                std::optional<DoublePoint>& referencePoint, uint32_t kind) override;
  void WriteLayerFrameStates(SWriteStream& stream, const CLayer& layer) override;
  void WriteLayerSettingsList(SWriteStream& stream, const CLayer& layer) override;
  void SaveLayerPatterns(const CLayer& layer, GVPatternList& patterns) override;
  void RenameLayerInFrames(LayerID storedID, const CLayer& layer) override;
  void MoveLayerInComps(const CLayer& layer, GPoint delta) override;

 private:
  // All that a copy takes over.
  struct Rep {
    FrameMap frames;  // Those of all sets, each once.
    FrameSetMap frameSets;
    FrameMap compStates;
    ActiveIndexMap activeIndexes;
    FrameMap pendingLayerStates;
    int32_t activeSet = kBaseFrameSet;

    // The document as it was last captured, and the layers that have reported a change since.
    CFrameInfo snapshot;
    std::set<LayerID> changedLayers;
    bool isSnapshotTaken = false;
  };

  // What a file holds of the animation, read aside until it is known to be sound.
  struct StoredRecord {
    FrameMap frames;
    FrameSetMap frameSets;
    ActiveIndexMap activeIndexes;
    int32_t activeSet = kBaseFrameSet;
  };

  struct PendingChanges {
    bool frameCount = false;
    bool activeFrame = false;
    bool activeList = false;
    bool frames = false;
  };

  Animation(CImage& image, const Rep& rep);

  int32_t SetID(int32_t set) const { return set == kActiveFrameSet ? rep_.activeSet : set; }
  bool IsActiveSet(int32_t set) const { return SetID(set) == rep_.activeSet; }
  bool IsOnlyFrameShown(int32_t set) const { return IsActiveSet(set) && GetFrameCount(set) == 1; }
  bool HasOtherStates() const { return CountAllFrames() > 1 || !rep_.compStates.empty(); }

  const CFrameInfo& FrameWithID(int32_t frameID) const;
  const CFrameInfo& FrameAt(int32_t position, int32_t set) const;
  CFrameInfo& FrameAt(int32_t position, int32_t set);
  // Null when the active set has no frames.
  const CFrameInfo* FindActiveFrame() const;
  CFrameInfo* FindActiveFrame();
  // Unlike FrameAt, refuses a position beyond the end.
  int32_t RequireFrameID(int32_t position, int32_t set) const;
  int32_t PinPosition(int32_t position, int32_t set) const;
  std::vector<CFrameInfo> GetFramesOfSet(int32_t set) const;
  // These answer the new ID.
  int32_t StoreUnderNewID(CFrameInfo frame);
  int32_t StoreAsNewSet(const std::vector<CFrameInfo>& frames, int32_t loopCount);
  int32_t StoreAsNewComp(CFrameInfo state);
  // ThrowTooManyLayerStates unless `more` frames beyond those held would still be read.
  void RequireRoomForFrames(int64_t more) const;
  void EraseFrameIfUnlisted(int32_t frameID);

  void Broadcast(MessageID message, int32_t set);

  // Without an ID and a composite.
  CFrameInfo MakeDocumentState() const;
  void NoteLayerChange(LayerID id);
  // CaptureActiveFrame for what runs once for each layer: its cost is that of the changes since the
  // last capture, not that of the document.
  void CaptureChangedLayers();
  void StoreSnapshot(CFrameInfo& activeFrame);
  // `set` is not kActiveFrameSet.
  void SwitchToFrame(int32_t position, int32_t set);
  void ApplyFrameSilently(const CFrameInfo& frame);
  void KeepFresherComposite(const CFrameInfo& frame);

  StoredRecord ParseAnimationDescriptor(const TActionDescriptor& descriptor) const;
  // Throws for a record that names what it lacks, before anything changes. A record of too many
  // frames for the layers changes nothing but the states that wait, which it drops, and answers
  // false.
  bool CommitStoredRecord(StoredRecord record);
  // After frames were read: frames that lack a layer get it as it is now, and vector masks that
  // moved since the frames were written move in them too.
  // The older form also gives a layer the fill effects and the unlinked layer mask of its state
  // in the active frame.
  void FixUpLayersAfterReading(bool keepVisible, bool fromLegacyForm = false);
  // Captures the layers noted as changed, then gives every other frame the states, by layer ID,
  // of the layers that it lacks: as LayerAdded does for each, in one pass over each frame. Without
  // states it does nothing, as no LayerAdded would.
  void FillFramesLackingLayers(const std::map<int32_t, LayerSettings>& fill);

  // The parts of the older form. Answers the bytes read.
  int64_t ReadLegacyFrameSets(SReadStream& stream, StoredRecord& record) const;
  CFrameInfo ReadLegacyFrame(SReadStream& stream, int32_t& nextPlainID,
                             std::set<LayerID>& layersRead) const;
  LayerSettings ReadLegacyLayerState(SReadStream& stream, const CLayer* layer) const;

  void ChangeStoredStates(const CLayerSettingsEnum& change, const CLayer& layer);
  bool IsSkipped(int32_t position, int32_t set, PropagationMode mode) const;

  Rep rep_;
  // Never changed: the active frame shares its empty states while the snapshot takes changes.
  const CFrameInfo noLayers_;
  PendingChanges pending_;
  ReadStateIndex readFrameStates_;
  ReadStateIndex readCompStates_;
  std::vector<int32_t> compsOfReadLayer_;  // From RenameLayerInFrames to MoveLayerInComps.
  uint32_t idSeed_ = 0;
};

// Fills the tile with the part of the document's composite within `rect`, scaled to fit.
void GetThumbnail(const CImage& image, ImageTile& tile, const GRect& rect,
                  LProgressScope& progress);

}  // namespace Teluvar

using AnimationAdder = TExtensionAdder<CImage, Teluvar::ImageExtension, Teluvar::Animation>;

// Throws AssertionFailedException for a document that has none.
Teluvar::Animation& GetAnimation(const CImage& image);

}  // namespace gvf
