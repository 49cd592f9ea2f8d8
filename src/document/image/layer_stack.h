#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <vector>

#include "document/layers/layer_types.h"

namespace gvf {

// Owns the layers of a document and keeps the indexes that make its look-ups cheap: they run for
// every tile and every report. It reports nothing and does not check positions.
class LayerStack {
 public:
  LayerStack() = default;
  LayerStack(const LayerStack&) = delete;
  LayerStack& operator=(const LayerStack&) = delete;
  ~LayerStack() { Clear(); }

  const LayerList& Layers() const { return layers_; }
  int32_t Count() const { return static_cast<int32_t>(layers_.size()); }

  // kNoPosition for a layer that is not in this stack.
  int32_t PositionOf(const CLayer& layer) const;
  // The lowest layer with the ID, for a file may repeat one; or null.
  CLayer* FindByID(LayerID id) const;
  // The position of the lowest layer with this layer's ID, or kNoPosition; without a look-up
  // while the layer is in this stack and no ID is repeated.
  int32_t PositionOfFirstBearer(const CLayer& layer) const;
  // The group layer that closes the innermost group around a position, or null.
  CLayer* EnclosingGroupAt(int32_t position) const { return NestingAt(position).group; }
  // The number of groups around a position.
  int32_t DepthAt(int32_t position) const { return NestingAt(position).depth; }
  // The position of a group layer's bounding divider; kNoPosition when it has none.
  int32_t BoundingDividerOf(int32_t groupPosition) const;
  // Changes whenever the groups of any stack may have changed, so that what was worked out from
  // them can be kept while it stays the same.
  static uint64_t GroupsGeneration() { return groupsGeneration_.load(std::memory_order_relaxed); }

  void Insert(std::unique_ptr<CLayer> layer, int32_t position);
  std::unique_ptr<CLayer> Take(int32_t position);
  // Answers the layer that stood there.
  std::unique_ptr<CLayer> Replace(int32_t position, std::unique_ptr<CLayer> layer);
  // Puts the layers from `first` to `last` just below the one that now stands at `target`, which
  // is none of them and may be Count().
  void MoveRun(int32_t first, int32_t last, int32_t target);
  // Leaves the stack empty at once, the layers from the bottom up, so that a whole document's
  // layers move or go without a look-up for each.
  std::vector<std::unique_ptr<CLayer>> TakeAll();
  // From the top down.
  void Clear();

  // --- For a layer of this stack to call

  void IDChanged(CLayer& layer, LayerID oldID);
  void SectionTypeChanged(const CLayer& layer);
  void HoldsBatchedChange(CLayer& layer) { batched_.push_back(&layer); }

  // Calls FlushBatch of the layers that hold a change, from the bottom up.
  void FlushBatch();

 private:
  struct Bearers {
    CLayer* lowest = nullptr;
    int32_t count = 0;
  };

  struct Nesting {
    CLayer* group = nullptr;
    int32_t depth = 0;
    // Of a group layer: how far beneath it its divider was last seen. Changes there outdate this.
    int32_t distanceToDivider = 0;
  };

  Nesting& NestingAt(int32_t position) const;
  void Enter(CLayer& layer);
  void Leave(CLayer& layer);
  void AddBearer(CLayer& layer);
  void RemoveBearer(const CLayer& layer, LayerID id);
  void Renumber(int32_t first, int32_t end);
  void ForgetGroupsFrom(int32_t position);
  // Of every layer at once, for a stack about to be emptied.
  void ForgetAll();

  LayerList layers_;
  // The entries lie together, away from the layers' own memory, so that a look-up touches few
  // cache lines even among tens of thousands of layers.
  std::pmr::unsynchronized_pool_resource bearerEntries_;
  std::pmr::map<LayerID, Bearers> bearers_{&bearerEntries_};
  // How many IDs more than one layer bears.
  int32_t repeatedIDs_ = 0;
  // Of the uppermost layers, from the top down. It depends only on what stands above, and is worked
  // out no further than asked for.
  mutable std::vector<Nesting> nestingFromTop_;
  LayerList batched_;
  static inline std::atomic<uint64_t> groupsGeneration_ = 1;
};

}  // namespace gvf
