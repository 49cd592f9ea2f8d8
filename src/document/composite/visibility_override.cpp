// The composite of some of a document's layers.

#include <exception>
#include <optional>
#include <vector>

#include "document/composite/layer_compositor.h"
#include "document/composite/layer_reach.h"
#include "document/image/image.h"
#include "document/image/layer_filter.h"
#include "document/layers/pixel_access.h"

namespace gvf::Teluvar {
namespace {

// Puts back the visibility of the layers that it was given, and all settings of the dividers. Call
// Restore when done: the destructor does so otherwise, but cannot report a failure.
class StRestoreLayerState {
 public:
  StRestoreLayerState() = default;
  StRestoreLayerState(const StRestoreLayerState&) = delete;
  StRestoreLayerState& operator=(const StRestoreLayerState&) = delete;
  ~StRestoreLayerState() { RestoreAll(); }

  void Save(CLayer& layer) {
    saved_.push_back({&layer, layer.IsVisible(), std::nullopt});
    if (layer.IsSectionDivider()) saved_.back().settings = layer.GetSettings();
  }

  void Restore() {
    if (const std::exception_ptr failure = RestoreAll()) std::rethrow_exception(failure);
  }

 private:
  struct Saved {
    CLayer* layer;
    bool visible;
    std::optional<LayerSettings> settings;
  };

  // A layer that fails does not hold up the others. Answers the first failure.
  std::exception_ptr RestoreAll() noexcept {
    std::exception_ptr failure;
    for (const Saved& saved : saved_) {
      try {
        if (saved.settings) saved.layer->SetSettings(*saved.settings);
        saved.layer->SetVisible(saved.visible);
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    }
    saved_.clear();
    return failure;
  }

  std::vector<Saved> saved_;
};

class StGetBigCompositeTile final : public ImageTileProcessor {
 public:
  explicit StGetBigCompositeTile(const CImage& image) : image_(image) {}

  // The cache knows nothing of what lies beyond the document.
  bool Process(ImageTile& tile) override {
    if (image_.GetBounds().Encloses(tile.GetBounds())) {
      image_.GetCompositeTile(tile);
    } else {
      image_.CompositeTileDirect(tile);
    }
    return true;
  }

 private:
  const CImage& image_;
};

// Makes it a visible group that lets its members through unchanged.
void Neutralize(CLayer& divider) {
  LayerSettings neutral;
  neutral.SetID(divider.GetID());
  neutral.CopyPositionsFrom(divider.GetSettings());
  neutral.SetVectorMaskEnabled(false);
  neutral.SetLayerMaskEnabled(false);
  neutral.SetBlendMode(BlendMode::kPassThrough);
  divider.SetSettings(neutral);
}

// Answers the area that the chosen layers reach.
GRect ShowOnlyChosen(const LayerList& layers, const CLayerFilterProc& filter,
                     StRestoreLayerState& state) {
  GRect area;
  for (int32_t position = 0; position < std::ssize(layers); ++position) {
    CLayer& layer = *layers[position];
    const bool isChosen = layer.IsVisible() && filter.Matches(layer, position);
    state.Save(layer);
    layer.SetVisible(isChosen);
    if (layer.IsSectionDivider()) {
      if (!isChosen || filter.NeutralizesGroups()) Neutralize(layer);
    } else if (isChosen) {
      area.UnionWith(GetLayerCompositeBounds(layer, /*withEffects=*/true));
    }
  }
  return area;
}

GRect LimitArea(GRect area, const GRect& limit) {
  if (!limit.IsEmpty()) area &= limit;
  return area.IsEmpty() ? GRect(0, 0, 1, 1) : area;
}

}  // namespace

void LayerCompositor::CompositeWithVisibility(const CLayerFilterProc& filter, ImageTileArray& tiles,
                                              const GRect& limit, bool useFilter,
                                              LProgressScope& progress) {
  Require(!layers_.empty());
  CImage& image = layers_.front()->RequireImage();
  const StStopBroadcasting quiet(image);
  StRestoreLayerState state;

  const GRect area = useFilter ? ShowOnlyChosen(layers_, filter, state) : image.GetBounds();
  if (area.IsEmpty()) {
    tiles.Reset(LimitArea(image.GetBounds(), limit));
  } else {
    CompositeIntoTileArray(LimitArea(area, limit), tiles, image, progress);
  }
  state.Restore();
}

void CompositeIntoTileArray(const GRect& rect, ImageTileArray& tiles, const CImage& image,
                            LProgressScope& progress) {
  PlaceForOverwrite(tiles, rect);
  const StPathBands bands(rect);
  StGetBigCompositeTile processor(image);
  tiles.ProcessTiles(rect, processor, progress);
}

}  // namespace gvf::Teluvar
