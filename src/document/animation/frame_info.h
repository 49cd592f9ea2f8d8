#pragma once

#include <cstdint>
#include <map>
#include <memory_resource>
#include <optional>
#include <span>
#include <utility>

#include "document/composite/composite_cache.h"
#include "document/settings/layer_settings.h"

namespace gvf {

inline constexpr int32_t kNoFrameID = -1;

// What becomes of a frame's pixels when the next frame is shown.
enum class FrameDisposal : uint8_t { kNone = 0, kDispose = 1, kAutomatic = 2 };

// How a document looks in one animation frame or comp: the settings of the layers that the frame
// knows, and the light. Copies share the layers' states and the composite until they change.
class CFrameInfo {
 public:
  // Where a map of layer states keeps its entries. A base of the map, so that it is made first.
  struct LayerStatePool {
    std::pmr::unsynchronized_pool_resource entries;
  };

  // By layer ID, taken as signed. Each map keeps its entries together, away from the layers' own
  // memory, so that look-ups and copies touch few cache lines even among tens of thousands of
  // layers.
  class LayerStates : private LayerStatePool, public std::pmr::map<int32_t, LayerSettings> {
   public:
    using Entries = std::pmr::map<int32_t, LayerSettings>;

    LayerStates() : Entries(&entries) {}
    LayerStates(const LayerStates& other) : LayerStatePool(), Entries(other, &entries) {}
    LayerStates& operator=(const LayerStates& other) {
      Entries::operator=(other);
      return *this;
    }
  };

  CFrameInfo();

  // There are no moves, so a frame is never without its states.
  CFrameInfo(const CFrameInfo&) = default;
  CFrameInfo& operator=(const CFrameInfo&) = default;

  // The composite does not count.
  bool operator==(const CFrameInfo& other) const;

  // --- Layer states. References last until the next change, and each change drops the composite.
  // An ID that is needed but unknown throws the frame's "BadLayerID" failure.

  const LayerStates& GetLayerStates() const { return *states_; }
  bool SharesLayerStatesWith(const CFrameInfo& other) const { return states_ == other.states_; }
  int32_t GetLayerCount() const { return static_cast<int32_t>(states_->size()); }
  bool HasLayer(LayerID id) const { return FindLayerSettings(id) != nullptr; }
  // Null when there is none.
  const LayerSettings* FindLayerSettings(LayerID id) const;
  const LayerSettings& GetLayerSettings(LayerID id) const;
  // A position out of range gives the first state.
  const LayerSettings& GetLayerSettingsAt(int32_t position) const;

  void SetLayerSettings(const LayerSettings& settings) {
    SetLayerSettings(settings.GetID(), settings);
  }
  void SetLayerSettings(LayerID id, const LayerSettings& settings);
  // Gives the frame each of `states` whose layer it lacks; of states with one ID, the first. They
  // come in the order of their IDs, taken as signed, which makes this one pass over both. A frame
  // that lacks none keeps its composite.
  void AddMissingLayerSettings(std::span<const LayerSettings> states);
  void RemoveLayer(LayerID id);
  void ClearLayers();
  void OffsetLayer(LayerID id, GPoint delta, GPoint layerMaskDelta);
  void TakeLayerStates(const CFrameInfo& other);
  // Hands `change` a copy of each state, in the order of the IDs, and stores what it makes of it.
  // The frame it sees holds the changes made so far; a frame without states is left as it is. A
  // copy of the frame that `change` keeps shares the states as they were then: the states are
  // made the frame's own again before the changed state is stored.
  template <class Change>
  void ChangeEachLayerSettings(const Change& change) {
    if (states_->empty()) return;
    LayerStates* states = &EditStates();
    for (auto at = states->begin(); at != states->end(); ++at) {
      const auto key = at->first;
      LayerSettings changed = at->second;
      change(std::as_const(*this), changed);
      if (!states_.IsUnique()) {
        states = &EditStates();
        at = states->find(key);
      }
      at->second = std::move(changed);
    }
  }

  // --- The light, in degrees. Setting it drops the composite.

  int32_t GetGlobalAngle() const { return properties_.globalAngle; }
  int32_t GetGlobalAltitude() const { return properties_.globalAltitude; }
  void SetGlobalAngle(int32_t angle);
  void SetGlobalAltitude(int32_t altitude);

  // --- Timing and identity. The unit of the delay is the user's.

  int32_t GetDelay() const { return properties_.delay; }
  FrameDisposal GetDisposal() const { return properties_.disposal; }
  int32_t GetID() const { return properties_.id; }
  void SetDelay(int32_t delay) { properties_.delay = delay; }
  void SetDisposal(FrameDisposal disposal) { properties_.disposal = disposal; }
  void SetID(int32_t id) { properties_.id = id; }

  // --- The document's composite in this frame, as far as anyone has computed it

  Teluvar::ImageCompositeCache GetCompositeCache() const;
  void SetCompositeCache(const Teluvar::ImageCompositeCache& cache) { cache_ = cache; }
  void InvalidateCompositeRect(const GRect& rect);
  // See ImageCompositeCache::Hold.
  void HoldCompositeUsers();
  void ReleaseCompositeUsers();

  // --- The stored form: the ID, and the light and timing where they differ from `reference`. The
  // layer states are stored with the layers; reading takes those of `reference`.

  TActionDescriptor WriteDescriptor(const CFrameInfo& reference) const;
  static CFrameInfo ReadDescriptor(const TActionDescriptor& descriptor,
                                   const CFrameInfo& reference);

 private:
  struct Properties {
    int32_t globalAngle = 120;
    int32_t globalAltitude = 30;
    int32_t delay = 0;
    FrameDisposal disposal = FrameDisposal::kAutomatic;
    int32_t id = kNoFrameID;

    bool operator==(const Properties&) const = default;
  };

  LayerStates& EditStates();

  Quellmark::auto_ref<LayerStates> states_;
  Properties properties_;
  // Absent stands for empty: a file may name any number of frames and comps, which are never shown.
  std::optional<Teluvar::ImageCompositeCache> cache_;
};

}  // namespace gvf
