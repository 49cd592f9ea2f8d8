// The layer's side of a layer-based image map: every layer carries one, naming the map that is
// fitted to its pixels. A change of the layer marks the map for a later refit; a layer that leaves
// its document takes its map with it.

#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "document/extensions/layer_extension.h"

namespace gvf {

class CImage;
class CImageDocData;

inline constexpr int32_t kNoLayerImageMap = -1;

class CLayerImageMap final : public Teluvar::LayerExtension {
 public:
  explicit CLayerImageMap(CLayer& layer) : LayerExtension(layer) {}

  std::unique_ptr<LayerExtension> Clone(CLayer& layer) const override;
  void CopyFrom(const LayerExtension& other) override;
  void PixelsChanged(bool pixelsChanged) override;
  void SettingsChanged(const LayerSettings& before, const LayerSettings& after) override;
  void LayerRemoved() override;

  bool HasImageMap() const { return imageMapID_ != kNoLayerImageMap; }
  int32_t GetImageMapID() const { return imageMapID_; }
  void SetImageMapID(int32_t id) { imageMapID_ = id; }

  // Unless a refit is running, puts the map into the changed set of the web data that owns the
  // layer's document or edits it.
  void MarkChanged();

 private:
  CImageDocData* FindWebData() const;

  int32_t imageMapID_ = kNoLayerImageMap;
};

using LayerImageMapAdder = TExtensionAdder<CLayer, Teluvar::LayerExtension, CLayerImageMap>;

// Null when the layer has none.
CLayerImageMap* GetLayerImageMap(const CLayer& layer);

// While one is open, layer changes mark no image map.
class StSuspendImageMapRefit {
 public:
  StSuspendImageMapRefit();
  ~StSuspendImageMapRefit();
  StSuspendImageMapRefit(const StSuspendImageMapRefit&) = delete;
  StSuspendImageMapRefit& operator=(const StSuspendImageMapRefit&) = delete;

  static bool IsSuspended();
};

// Fits the map again to its layer as the first frame shows it, in a copy of the document. A map
// or layer that is gone changes nothing.
void RefitLayerBasedImageMap(CImageDocData& webData, int32_t imageMapID, const CImage& image);
// The same for each map, in the order of the IDs, in one copy of the document. Maps that follow one
// layer with one shape and one set of parameters share one fit. The refitted maps are stored in
// one pass over the list, with one change message; answers how many fits it ran.
int32_t RefitLayerBasedImageMaps(CImageDocData& webData, const std::set<int32_t>& imageMapIDs,
                                 const CImage& image);

}  // namespace gvf
