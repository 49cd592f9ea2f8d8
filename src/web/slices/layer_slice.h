// The layer's side of a layer-based slice: every layer carries one, naming the slice whose bounds
// follow its pixels. A change of the layer marks the slice for a later refit; a layer that leaves
// its document takes its slice with it.

#pragma once

#include <cstdint>
#include <memory>

#include "document/extensions/layer_extension.h"
#include "foundation/geometry/rect.h"

namespace gvf {

class CImageDocData;
class Slice;
class SliceList;

namespace Teluvar {
class Animation;
}

inline constexpr int32_t kNoLayerSlice = -1;

class CLayerSlice final : public Teluvar::LayerExtension {
 public:
  explicit CLayerSlice(CLayer& layer);
  ~CLayerSlice() override;

  // Null when the layer has none.
  static CLayerSlice* Find(const CLayer& layer);
  // A layer without one throws the assertion exception.
  static CLayerSlice& Get(const CLayer& layer);

  std::unique_ptr<LayerExtension> Clone(CLayer& layer) const override;
  void CopyFrom(const LayerExtension& other) override;
  void PixelsChanged(bool pixelsChanged) override;
  void SettingsChanged(const LayerSettings& before, const LayerSettings& after) override;
  void LayerRemoved() override;

  bool HasSlice() const { return sliceID_ != kNoLayerSlice; }
  int32_t GetSliceID() const { return sliceID_; }
  void SetSliceID(int32_t id);
  void ClearSlice() { SetSliceID(kNoLayerSlice); }

  // The web data that owns the layer's document or edits it, or null.
  CImageDocData* GetWebData() const;
  // That of the group around the layer, or null.
  CLayerSlice* GetEnclosingGroupSlice() const;
  // This slice or that of a group around the layer. The answer is kept on each layer that the
  // climb passes, so that the layers of one group ask the groups above it once between changes.
  bool HierarchyHasSlice() const;
  // How many layers such climbs have passed, over the whole process.
  static uint64_t CountClimbSteps();
  // The same; a change of the layer concerns a slice only when this holds.
  bool HasOwnOrGroupSlice() const;

  // Puts this slice and those of the sliced groups around it into the web data's changed set.
  void MarkChanged();

 private:
  // The groups' and the slices' generations at which `hierarchyHasSlice_` was worked out.
  struct Generation {
    uint64_t groups = 0;
    uint64_t slices = 0;
    bool operator==(const Generation&) const = default;
  };

  int32_t sliceID_ = kNoLayerSlice;
  mutable Generation knownAt_;
  mutable bool hierarchyHasSlice_ = false;
};

using LayerSliceAdder = TExtensionAdder<CLayer, Teluvar::LayerExtension, CLayerSlice>;

// Fits the layer-based slice to its layer over every frame of its rollover's states. Missing
// links leave the list as it is.
void RefitLayerSlice(CImageDocData& webData, SliceList& list, int32_t sliceID);
// Sets the slice's bounds from its layer, outsets added and clipped to the document; true when
// they changed.
bool ComputeLayerSliceBounds(CImageDocData& webData, Slice& slice, const CLayer& layer);
GRect LayerBoundsOverRollovers(CImageDocData& webData, int32_t sliceID, const CLayer& layer);
GRect LayerBoundsOverFrames(const Teluvar::Animation& animation, int32_t frameSet,
                            const CLayer& layer);
// A slice in a table's nested list widens the table slice to cover it.
void GrowEnclosingTableSlice(const Slice& slice, SliceList& list);

}  // namespace gvf
