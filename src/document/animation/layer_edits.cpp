// Keeping frames and comps in step with what happens to the document's layers.

#include <vector>

#include "document/animation/animation.h"
#include "document/image/image.h"

namespace gvf::Teluvar {
namespace {

// Tells whether an edit reaches frames other than the current one: either it was unified, or it
// changed the pixels of a layer that has unify flags. An ID that no longer finds a layer counts as
// no.
bool ChangesAllFrames(const ImageInvalidation& change, const CImage& image) {
  if (change.unified) return true;
  if (!change.pixelsChanged || change.layerID == kNoLayerID) return false;
  const CLayer* layer = image.FindLayerByID(change.layerID);
  return layer && layer->GetUnifyFlags() != 0;
}

}  // namespace

void Animation::Invalidated(const ImageInvalidation& change) { NoteLayerChange(change.layerID); }

void Animation::ListenToMessage(MessageID id, void* data) {
  if (id != kImageInvalidated) return;
  // The data may be cast only after the ID check above, which establishes that it is an
  // ImageInvalidation.
  if (!ChangesAllFrames(*static_cast<const ImageInvalidation*>(data), GetImage())) return;
  for (auto& [frameID, frame] : rep_.frames) frame.InvalidateCompositeRect(GetImage().GetBounds());
}

// Leaves out the active frame, whose state comes from the document's own layer when it is
// captured.
void Animation::ChangeStoredStates(const CLayerSettingsEnum& change, const CLayer& layer) {
  ForEachOtherFrameChange(change, layer);
  ForEachCompStateChange(change, layer);
}

// --- The stack

void Animation::LayerAdded(CLayer& layer, bool keepVisible) {
  // Noted before the capture, so that the new layer is among the changed ones that it takes in.
  NoteLayerChange(layer.GetID());
  CaptureChangedLayers();
  if (CountAllFrames() <= 1) return;

  LayerSettings state = layer.GetSettings();
  // Elsewhere the layer starts hidden unless the caller asks to keep it visible and it is visible
  // now.
  state.SetVisible(keepVisible && layer.IsVisible());
  ForEachOtherFrame([&](CFrameInfo& frame) {
    // A record that the frame already has for this ID is kept.
    if (!frame.HasLayer(layer.GetID())) frame.SetLayerSettings(state);
  });
}

// First half of a removal, while the layer still exists; LayerRemoved does the noting and
// broadcasting afterwards. Comps keep their records of the layer.
void Animation::LayerRemoving(CLayer& layer) {
  CaptureChangedLayers();
  ForEachOtherFrame([&](CFrameInfo& frame) { frame.RemoveLayer(layer.GetID()); });
}

void Animation::LayerRemoved(CLayer& layer) {
  NoteLayerChange(layer.GetID());
  BroadcastFramesChanged();
}

void Animation::LayerReplaced(CLayer& layer, GPoint offsetChange, GPoint layerMaskOffsetChange,
                              GPoint vectorMaskOffsetChange) {
  NoteLayerChange(layer.GetID());
  ChangeStoredStates(CFixupOrigins{offsetChange, layerMaskOffsetChange, vectorMaskOffsetChange},
                     layer);
}

void Animation::LayerMaskAdded(CLayer& layer) {
  NoteLayerChange(layer.GetID());
  CaptureChangedLayers();
  ChangeStoredStates(
      [&](const CFrameInfo&, LayerSettings& state) {
        state.SetLayerMaskOffset(layer.GetLayerMaskOffset());
      },
      layer);
}

void Animation::LayerMerged(LayerID id) {
  // The IDs are collected first, so that no iterator into the frame sets is held while
  // MatchLayerAcrossFrames works on the frames.
  std::vector<int32_t> sets;
  for (const auto& [set, frames] : GetFrameSets()) sets.push_back(set);
  for (const int32_t set : sets) MatchLayerAcrossFrames(id, set, kWholeSettings);
  BroadcastFramesChanged();
}

// --- Geometry

void Animation::Resized(int32_t, int32_t, const AffineMatrix& matrix) {
  if (!HasOtherStates()) return;
  for (const CLayer* layer : GetImage().GetLayers()) {
    ChangeStoredStates(CFixupOrigin(*layer, matrix), *layer);
  }
}

void Animation::Transformed(std::span<const GPoint> offsetChanges,
                            std::span<const GPoint> layerMaskOffsetChanges,
                            std::span<const GPoint> vectorMaskOffsetChanges,
                            const LayerList& layers) {
  // Handles all the layers of a frame in one call, so it is passed to the walks over whole frames
  // and not to ChangeStoredStates, which takes one layer at a time.
  const CMoveLinkedLayers move{*this, offsetChanges, layerMaskOffsetChanges,
                               vectorMaskOffsetChanges, layers};
  ForEachOtherFrame(move);
  ForEachCompStateFrame(move);
  CaptureActiveFrame();
}

void Animation::NormalizeLayerOrigins() {
  CImage& image = GetImage();
  const StStopBroadcasting silence(image);
  // The loop below shifts the records of all frames, the active one included, so that one has to
  // be up to date before its origins move.
  CaptureActiveFrame();
  const bool hadBackground = image.HasBackground();

  for (CLayer* layer : image.GetLayers()) {
    const CLayer::OffsetCorrections corrections = layer->RebaseLayerMaskOrigin();
    if (corrections.layer == GPoint() && corrections.layerMask == GPoint()) continue;

    LayerSettings settings = layer->GetSettings();
    // The layer and its stored records get the same corrections; adjusting only one side would
    // make the layer jump when a frame is shown.
    CFixupOrigins{.offset = corrections.layer, .layerMask = corrections.layerMask}.Apply(settings);
    layer->SetSettings(settings);
    for (FrameMap* frames : {&rep_.compStates, &rep_.frames}) {
      for (auto& [id, frame] : *frames) {
        if (!frame.HasLayer(layer->GetID())) continue;
        frame.OffsetLayer(layer->GetID(), corrections.layer, corrections.layerMask);
      }
    }
  }
  // Puts the background back if the loop cost the image its background, and never gives one to an
  // image that had none.
  if (hadBackground) image.SetHasBackground(true);
}

}  // namespace gvf::Teluvar
