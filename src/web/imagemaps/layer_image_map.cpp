/*
 * Ties layers to the image maps and slices that follow them. Layer changes put IDs into the
 * changed sets of the document's web data, and a later refit empties a set, fits each listed item
 * to its layer and stores the result as a new list. Refits work on copies of the lists, so the
 * stored one is replaced in a single step. File-wide flags and a counter keep a refit from marking
 * its own work.
 */
#include "web/imagemaps/layer_image_map.h"

#include <map>
#include <optional>
#include <vector>

#include "document/animation/animation.h"
#include "document/image/image.h"
#include "document/layers/layer.h"
#include "foundation/scoped_value.h"
#include "web/data/image_doc_data.h"
#include "web/slices/layer_slice.h"

namespace gvf {
namespace {

// A counter rather than a flag, so that suspensions can nest: marking resumes when the last open
// one closes.
int32_t refitSuspensions = 0;
// While a refit runs, what it changes marks nothing again.
bool suppressSliceMarks = false;
bool suppressImageMapMarks = false;

constexpr int32_t kFirstFrame = 0;

}  // namespace

// --- The extension

std::unique_ptr<Teluvar::LayerExtension> CLayerImageMap::Clone(CLayer& layer) const {
  return CloneExtension(*this, layer);
}

// Copies the ID and not the map, so two layers can name the same map afterwards.
void CLayerImageMap::CopyFrom(const LayerExtension& other) {
  imageMapID_ = ExtensionCast<CLayerImageMap>(other).imageMapID_;
}

void CLayerImageMap::PixelsChanged(bool pixelsChanged) {
  if (pixelsChanged) MarkChanged();
}

// The settings are not compared; even equal ones mark the map.
void CLayerImageMap::SettingsChanged(const LayerSettings&, const LayerSettings&) { MarkChanged(); }

CImageDocData* CLayerImageMap::FindWebData() const {
  const CLayer* layer = GetLayer();
  if (!layer || !layer->GetImage()) return nullptr;
  return CImageDocData::FindByDocument(layer->GetImage());
}

void CLayerImageMap::MarkChanged() {
  if (!HasImageMap() || StSuspendImageMapRefit::IsSuspended()) return;
  if (CImageDocData* webData = FindWebData())
    webData->GetChangedLayerIDSets().AddImageMap(imageMapID_);
}

// The web data is found through the layer's image, so this has to run while the layer still
// belongs to its document.
void CLayerImageMap::LayerRemoved() {
  if (!HasImageMap()) return;
  CImageDocData* webData = FindWebData();
  if (!webData) return;
  CImageMapList list = webData->GetImageMapList();
  // A layer that shares the ID may have taken the map out already. The layer's own ID is cleared
  // last, so that a removed layer no longer names a map.
  if (list.HasMap(imageMapID_)) list.Remove(imageMapID_);
  webData->SetImageMapList(list, true);
  imageMapID_ = kNoLayerImageMap;
}

CLayerImageMap* GetLayerImageMap(const CLayer& layer) {
  return FindExtension<CLayerImageMap>(layer);
}

StSuspendImageMapRefit::StSuspendImageMapRefit() { ++refitSuspensions; }
StSuspendImageMapRefit::~StSuspendImageMapRefit() { --refitSuspensions; }
bool StSuspendImageMapRefit::IsSuspended() { return refitSuspensions > 0; }

// --- The changed sets

void ChangedLayerIDSets::AddSlice(int32_t id) {
  if (!suppressSliceMarks) slices.insert(id);
}

void ChangedLayerIDSets::AddImageMap(int32_t id) {
  if (!suppressImageMapMarks) imageMaps.insert(id);
}

void ChangedLayerIDSets::AddLayer(const CLayer& layer) {
  if (const CLayerSlice* slice = CLayerSlice::Find(layer); slice && slice->HasSlice()) {
    AddSlice(slice->GetSliceID());
  }
  if (const CLayerImageMap* map = GetLayerImageMap(layer); map && map->HasImageMap()) {
    AddImageMap(map->GetImageMapID());
  }
}

void ChangedLayerIDSets::RefitSlices(CImageDocData& webData) {
  if (webData.GetChangedLayerIDSets().slices.empty()) return;
  const SliceList old = webData.GetSliceList();
  SliceList changed = old;
  changed.MakeUnique();
  {
    // Covers the refits only; the former value returns at the end of this block.
    StValueChange<bool> suppress(suppressSliceMarks, true);
    // The set is emptied before the work starts, and the loops run over their own copy of the IDs.
    const std::set<int32_t> ids = std::exchange(webData.GetChangedLayerIDSets().slices, {});
    // A refit changes only the bounds of slices that are there, so an ID whose slice is absent or
    // names no layer of the document at the start stays so; it is passed over without a search
    // through every level.
    const KeyedIndex<int32_t, const Slice*> present = changed.IndexByID();
    const CImage& document = webData.GetDocImage();
    std::vector<int32_t> refitted;
    for (const int32_t id : ids) {
      const auto found = present.find(id);
      if (found == present.end()) continue;
      const int32_t layerID = found->second->GetAssociatedLayer();
      if (layerID >= 0 && document.FindLayerByID(static_cast<LayerID>(layerID))) {
        refitted.push_back(id);
      }
    }
    for (const int32_t id : refitted) RefitLayerSlice(webData, changed, id);
  }
  // A refit that moved no bounds stores nothing, so it causes no change of the list.
  if (changed.IsEqual(old, false)) return;
  // The automatic slices fill what the refitted ones leave.
  changed.Update();
  webData.SetSliceList(changed, true);
}

void ChangedLayerIDSets::RefitImageMaps(CImageDocData& webData) {
  if (webData.GetChangedLayerIDSets().imageMaps.empty()) return;
  // Set before the fits run, so that nothing they do can put IDs back into the set emptied on the
  // next line.
  StValueChange<bool> suppress(suppressImageMapMarks, true);
  const std::set<int32_t> ids = std::exchange(webData.GetChangedLayerIDSets().imageMaps, {});
  RefitLayerBasedImageMaps(webData, ids, webData.GetDocImage());
}

void RefitLayerBasedImageMap(CImageDocData& webData, int32_t imageMapID, const CImage& image) {
  RefitLayerBasedImageMaps(webData, {imageMapID}, image);
}

int32_t RefitLayerBasedImageMaps(CImageDocData& webData, const std::set<int32_t>& imageMapIDs,
                                 const CImage& image) {
  StSuspendImageMapRefit suspension;
  // The copy shares the tiles; it shows the layers as the first frame does. The fits only read it,
  // so one serves them all.
  std::optional<CImage> firstFrame;
  const CImageMapList list = webData.GetImageMapList();
  // Positions refer to `list`, which stays unchanged throughout; the results go into a copy of it.
  const KeyedIndex<int32_t, int32_t> positions = list.IndexByID();
  std::vector<std::unique_ptr<CImageMap>> refits;
  // The pointers lead to maps owned by `refits`. They stay valid as that vector grows, because it
  // moves the owning pointers and not the maps.
  std::map<CLayerBasedImageMap::FitKey, const CLayerBasedImageMap*> fits;
  // The maps refitted so far are stored together, also when a later fit fails.
  const auto store = [&] {
    if (refits.empty()) return;
    std::vector<const CImageMap*> refitted;
    refitted.reserve(refits.size());
    for (const std::unique_ptr<CImageMap>& map : refits) refitted.push_back(map.get());
    CImageMapList changed = list;
    changed.ReplaceEach(refitted);
    webData.SetImageMapList(changed, true);
  };
  try {
    for (const int32_t id : imageMapIDs) {
      const auto found = positions.find(id);
      if (found == positions.end()) continue;
      const auto* map = dynamic_cast<const CLayerBasedImageMap*>(list.GetAt(found->second).get());
      // A negative layer ID means no layer, and it must be caught before the cast to LayerID.
      if (!map || map->GetAssociatedLayer() < 0) continue;
      if (!image.FindLayerByID(static_cast<LayerID>(map->GetAssociatedLayer()))) continue;
      std::unique_ptr<CImageMap> refitted = map->Clone();
      auto& layerBased = static_cast<CLayerBasedImageMap&>(*refitted);
      const CLayerBasedImageMap::FitKey key = layerBased.GetFitKey();
      const auto fitted = fits.find(key);
      if (fitted != fits.end()) {
        // An equal key means an equal result, so the shapes of the earlier fit are taken over.
        // Eight polygon maps with one layer and one quality cost a single fit.
        layerBased.TakeFittedShapes(*fitted->second);
      } else {
        // The document is copied only when a fit is really needed; IDs that are all passed over
        // cost no copy.
        if (!firstFrame) {
          firstFrame.emplace(image);
          if (auto* animation = FindExtension<Teluvar::Animation>(*firstFrame)) {
            animation->SetActiveFrameSet(kBaseFrameSet);
            animation->SetActiveFrame(kFirstFrame, kBaseFrameSet);
          }
        }
        layerBased.UpdateShapesFromLayer(&*firstFrame);
        // Recorded only after the fit succeeded. When it throws, this map is in neither `fits` nor
        // `refits`, so the store below holds finished maps only.
        fits.emplace(key, &layerBased);
      }
      refits.push_back(std::move(refitted));
    }
  } catch (...) {
    // Keeps the finished maps, then lets the caller see the failure.
    store();
    throw;
  }
  store();
  return static_cast<int32_t>(fits.size());
}

}  // namespace gvf
