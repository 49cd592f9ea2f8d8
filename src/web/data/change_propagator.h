// Carries an edit of a layer made while the first frame of a frame set shows to the set's other
// frames, as far as they agreed with the first frame before the edit. The layer's unify word
// holds what is not carried: moves (0x100), style (0x200), visibility and mask flags (0x400);
// with 0x800 too, nothing.

#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "document/extensions/layer_extension.h"
#include "document/settings/layer_settings.h"
#include "foundation/broadcast/broadcaster.h"

namespace gvf {

class CImageDocData;

inline constexpr uint32_t kKeepOffsetInFrames = 0x100;
inline constexpr uint32_t kKeepStyleInFrames = 0x200;
inline constexpr uint32_t kKeepVisibilityInFrames = 0x400;
inline constexpr uint32_t kKeepEverythingInFrames = 0x800;
inline constexpr uint32_t kNoPropagation =
    kKeepOffsetInFrames | kKeepStyleInFrames | kKeepVisibilityInFrames | kKeepEverythingInFrames;

class ChangePropagator final : public Teluvar::LayerExtension {
 public:
  // Takes its first snapshot.
  explicit ChangePropagator(CLayer& layer);

  std::unique_ptr<LayerExtension> Clone(CLayer& layer) const override;
  void CopyFrom(const LayerExtension& other) override;
  void PixelsChanged(bool) override { LayerChanged(); }
  void SettingsChanged(const LayerSettings&, const LayerSettings&) override { LayerChanged(); }

  // Remembers the layer's state in the first frame of every set, and its present one for the set
  // that shows.
  void Snapshot();
  void LayerChanged();
  // Only while the first frame of the shown set is showing, and nothing holds propagation back.
  bool ShouldPropagate() const;
  void Propagate(int32_t frameSet);
  void PropagateFromActiveFrame();
  LayerSettings GetStateInFrame(int32_t frameSet, int32_t position) const;

  bool PropagatesChanges() const;
  void SetPropagatesChanges(bool propagates);

 private:
  void PropagateLayerSettings(int32_t frameSet, const LayerSettings& before,
                              const LayerSettings& after, bool allSets);
  void PropagateLayerMove(int32_t frameSet, const LayerSettings& before, const LayerSettings& after,
                          bool allSets);

  bool propagating_ = false;
  std::map<int32_t, LayerSettings> states_;
};

using ChangePropagatorAdder = TExtensionAdder<CLayer, Teluvar::LayerExtension, ChangePropagator>;

// Null when the layer has none.
ChangePropagator* GetChangePropagator(const CLayer& layer);

void SnapshotLayer(CLayer& layer);
void SnapshotAllLayers(CImageDocData& webData);
// For the animation's messages of frames added, removed or moved, and of a new shown set.
void SnapshotOnAnimationMessage(CImageDocData& webData, MessageID message);

// While one is open, no layer propagates; edits only renew the snapshots.
class StSuspendPropagation {
 public:
  StSuspendPropagation();
  ~StSuspendPropagation();
  StSuspendPropagation(const StSuspendPropagation&) = delete;
  StSuspendPropagation& operator=(const StSuspendPropagation&) = delete;

  static bool IsSuspended();
};

}  // namespace gvf
