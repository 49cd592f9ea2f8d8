// Walks over groups, linked layers and sets of layers. The layers must stand in their document's
// stack, and a visit must not change that. A walk "While" answers false if a visit stopped it.

#pragma once

#include <cstdint>
#include <map>

#include "document/image/image.h"
#include "document/image/layer_state.h"

namespace gvf::Teluvar {

class LayerEnum {
 public:
  virtual void Visit(CLayer& layer) = 0;

 protected:
  ~LayerEnum() = default;
};

class ConstLayerEnum {
 public:
  // Answers whether to go on.
  virtual bool Visit(const CLayer& layer, int32_t position) = 0;

 protected:
  ~ConstLayerEnum() = default;
};

// The layers of each link group of a document as it stood when this was made, from the top.
class LinkGroups {
 public:
  explicit LinkGroups(const CImage& image);
  // Empty for a link that no layer has.
  const LayerList& MembersOf(int32_t link) const;

 private:
  std::map<int32_t, LayerList> members_;
};

enum class GroupWalk {
  kChildren = 0,    // From the bottom, with a nested group as its group layer alone.
  kWholeRange = 1,  // From the group layer down to the closing divider.
  kWithoutDividers = 2,
};

void ForEachInGroup(const CLayer& group, LayerEnum& visitor, GroupWalk walk);
bool ForEachInGroupWhile(const CLayer& group, ConstLayerEnum& visitor, GroupWalk walk);

// How many layers the walks of links and of selections have looked at on this thread, chosen or
// not: the measure of their work that does not depend on the machine.
int64_t GetChosenWalkLooks();

// From the top: the layer and, unless links are ignored, those linked to it; groups with their
// whole range.
void ForEachLinked(const CLayer& layer, LayerEnum& visitor, bool ignoreLinks);
bool ForEachLinkedWhile(const CLayer& layer, ConstLayerEnum& visitor, bool ignoreLinks);

// From the top; groups with their whole range.
bool ForEachSelectedWhile(const CImage& image, const LayerState& state, ConstLayerEnum& visitor);

// In the state's order, skipping IDs that name no layer, and each layer once. With `groupsWhole` a
// group is visited as its group layer alone, and otherwise with its whole range.
void ForEachLayerIn(const CImage& image, const LayerState& state, LayerEnum& visitor,
                    bool groupsWhole);

}  // namespace gvf::Teluvar
