#pragma once

#include "host/sdk/qv_string.h"
#include "host/sdk/unknown.h"

namespace gvf {

// The class of a free-standing layer list.
inline constexpr HostClassID kLayerListClass = 0x176f;

struct LayerListEntry {
  static constexpr int32_t kNoParent = -1;

  static constexpr uint32_t kAdjustment = 0x2;
  static constexpr uint32_t kHasEffects = 0x4;
  static constexpr uint32_t kGroup = 0x400;

  QVString name;
  int32_t layerIndex = 0;      // The layer's position in the document, from the bottom.
  bool visible = true;         // As the document had it when the entry was made.
  int32_t parent = kNoParent;  // The index of the enclosing group's entry.
  uint32_t flags = 0;
};

enum class LayerEntryState : int32_t { kHidden = 0, kVisible = 1 };

// The layers of a placed document, from the top, and which of them the user wants to see.
class ILayerList : public IQVUnknown {
 public:
  static constexpr InterfaceID kID = 0x1773;

  // Whether the list describes a document at all.
  virtual void SetPresent(QVBool present) = 0;
  virtual QVBool IsPresent() const = 0;

  // Removes the entries and forgets that the user changed any.
  virtual void Clear() = 0;
  virtual void Reserve(int32_t count) = 0;
  virtual void AddEntry(const LayerListEntry& entry) = 0;
  // Entries, choices and both flags.
  virtual void CopyFrom(const ILayerList& other) = 0;

  virtual int32_t GetEntryCount() const = 0;
  virtual const LayerListEntry& GetEntry(int32_t entry) const = 0;
  // The state in which the entry's layer is placed.
  virtual LayerEntryState GetPlacedState(int32_t entry) const = 0;

  // The user's choice, by layer index. Setting it is false for a layer without an entry, and such a
  // layer counts as visible.
  virtual QVBool SetLayerVisible(int32_t layerIndex, QVBool visible) = 0;
  virtual QVBool IsLayerVisible(int32_t layerIndex) const = 0;
  // Whether any choice was made, even one that repeats what the document says.
  virtual QVBool IsVisibilityChanged() const = 0;
};

}  // namespace gvf
