// Visitors that collect or judge the layers of a walk. What they are given must outlive them.

#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "editing/layers/layer_filters.h"
#include "editing/layers/layer_walks.h"

namespace gvf::Teluvar {

class CGetLayerID final : public LayerEnum {
 public:
  void Visit(CLayer& layer) override { ids_.insert(layer.GetID()); }
  const LayerIDSet& GetIDs() const { return ids_; }

 private:
  LayerIDSet ids_;
};

class GetLinkedLayersEnum final : public LayerEnum {
 public:
  explicit GetLinkedLayersEnum(LayerList& layers) : layers_(layers) {}
  void Visit(CLayer& layer) override { layers_.push_back(&layer); }

 private:
  LayerList& layers_;
};

// Moves each layer that it visits by the offset, as its layer editor decides.
class NudgeOneLayer final : public LayerEnum {
 public:
  explicit NudgeOneLayer(GPoint offset) : offset_(offset) {}
  void Visit(CLayer& layer) override;

 private:
  GPoint offset_;
};

// Appends only what the list lacks. The layers must stand in one document's stack, where they stay
// while it is used.
class AddLinkedLayersEnum final : public LayerEnum {
 public:
  explicit AddLinkedLayersEnum(LayerList& layers);
  void Visit(CLayer& layer) override;
  bool Has(const CLayer& layer) const;

 private:
  LayerList& layers_;
  std::vector<bool> taken_;  // By stack position.
};

// The same for each layer and all that is linked to it, as ForEachLinked would offer them. Each
// layer of the document is looked at about once, however many of them are visited: a link group
// is walked once, and a group's range once, where the list has not taken it already. The
// document's layers must stay as they are while it is used.
class GetSelectionLinkedLayersEnum final : public LayerEnum {
 public:
  explicit GetSelectionLinkedLayersEnum(LayerList& layers) : add_(layers) {}
  void Visit(CLayer& layer) override;

  // The layers looked at so far, a measure of the work done.
  int64_t GetLookCount() const { return looks_; }

 private:
  void TakeWithContents(CLayer& layer);

  AddLinkedLayersEnum add_;
  std::optional<LinkGroups> links_;
  std::set<int32_t> walkedLinks_;
  int64_t looks_ = 0;
};

// For a walk from the top. It stops where the walk enters a clipping group below its top, or leaves
// one of its layers out.
class Mergeable : public ConstLayerEnum {
 public:
  Mergeable(bool allowsGroups, bool allowsBackground)
      : allowsGroups_(allowsGroups), allowsBackground_(allowsBackground) {}

  bool Visit(const CLayer& layer, int32_t position) override;

  // At least two layers, and no clipping group without its base.
  bool IsMergeable() const { return count_ >= 2 && clipPosition_ == kNoPosition; }

 protected:
  virtual bool Accepts(const CLayer& layer, int32_t position);

 private:
  int32_t count_ = 0;
  int32_t clipPosition_ = kNoPosition;  // The last layer seen of an unfinished clipping group.
  bool allowsGroups_;
  bool allowsBackground_;
};

// Also stops at a closing divider whose own group is not selected.
class SelectedMergeable final : public Mergeable {
 public:
  SelectedMergeable(const LayerState& selection, bool allowsGroups, bool allowsBackground)
      : Mergeable(allowsGroups, allowsBackground),
        selection_(selection.GetIDs().begin(), selection.GetIDs().end()) {}

 private:
  bool Accepts(const CLayer& layer, int32_t position) override;

  LayerIDSet selection_;
};

// Stops at a layer that has the lock, itself or through a group.
class Unprotected final : public ConstLayerEnum {
 public:
  explicit Unprotected(LockKind kind) : kind_(kind) {}

  bool Visit(const CLayer& layer, int32_t position) override;
  int32_t GetCount() const { return count_; }

 private:
  LockKind kind_;
  int32_t count_ = 0;
};

// Among the layer, those linked to it and the contents of their groups. False without a document.
bool AnyLinkedLayerProtected(const CLayer& layer, LockKind kind);

// An ID that names no layer throws NullPointerException.
bool AnySelectedLayerProtected(const CImage* image, const LayerState& state, LockKind kind);

}  // namespace gvf::Teluvar
