/*
 * Keeps the set of selected layers of a document and carries the editing state across when a
 * document is cloned or overwritten by another. Changes made through the selecting methods end in
 * SetLayerState, which hands activation from the old single layer to the new one and then
 * broadcasts. Copying works in two steps: CopyFrom only notes what differs, and DocumentReplaced
 * sends the messages afterwards. Queries resolve the stored IDs against the image at each call, so
 * an ID may outlive its layer until it is used.
 */
#include "editing/image_editor.h"

#include <algorithm>
#include <utility>

#include "editing/layers/layer_editor.h"
#include "editing/selection/layer_sets.h"
#include "streams/descriptors/action_key.h"

namespace gvf::Teluvar {

MessageID LayerSelectionChangedMessage() {
  static const MessageID message = InternKeyString("ImageEditor/LayerSelectionChanged");
  return message;
}

ImageEditor::ImageEditor(CImage& image)
    : ImageExtension(image), floatingPixels_(image.GetColorSpace()) {
  // For an image with empty bounds the channel stays as default-constructed, so code here tests
  // IsEmpty before relying on it.
  if (!image.GetBounds().IsEmpty()) selection_ = TiledChannel(image.GetBounds(), 0);
}

std::unique_ptr<ImageExtension> ImageEditor::Clone(CImage& image) const {
  auto clone = CloneExtension(*this, image);
  // The clone starts with nothing to announce, even if the source was copied into and has not yet
  // sent its messages.
  clone->isLayerSelectionChangePending_ = clone->isSelectionChangePending_ = false;
  // A drag belongs to the document in which it runs.
  clone->dragCompositor_ = nullptr;
  return clone;
}

void ImageEditor::CopyFrom(const ImageExtension& other) {
  const auto& source = ExtensionCast<ImageEditor>(other);
  // The differences must be taken before the assignments below, after which both sides would
  // compare equal. Two empty channels count as no change, whether or not they share storage.
  const bool hasPixels = !selection_.IsEmpty() || !source.selection_.IsEmpty();
  isLayerSelectionChangePending_ = layerState_ != source.layerState_;
  isSelectionChangePending_ = hasPixels && !selection_.SharesRep(source.selection_);
  layerState_ = source.layerState_;
  selection_ = source.selection_;
  previousSelection_ = source.previousSelection_;
  floatingLayerID_ = source.floatingLayerID_;
  floatingPixels_ = source.floatingPixels_;
  floatingMaskValues_ = source.floatingMaskValues_;
  floatingMaskCoverage_ = source.floatingMaskCoverage_;
  // The cached bounds are not copied, so they must be worked out again for the new channel.
  isSelectionStale_ = true;
}

void ImageEditor::DocumentReplaced() {
  // The flag is cleared before the broadcast, so a listener that gets back here does not send the
  // message twice.
  if (std::exchange(isLayerSelectionChangePending_, false)) {
    GetImage().BroadcastMessage(LayerSelectionChangedMessage(), this);
  }
  if (std::exchange(isSelectionChangePending_, false)) {
    GRect changed;
    GetImage().BroadcastMessage(kSelectionChanged, &changed);
  }
}

void ImageEditor::LayerRemoving(CLayer& layer) {
  // Content that floats over a layer goes with it.
  if (FloatsOver(layer.GetID())) EmptyFloating();
  SelectLayerID(layer.GetID(), false);
}

void ImageEditor::SetLayerState(LayerState state) {
  // Dividers go first, so a state that differs from the current one only by them counts as no
  // change and sends nothing.
  DropClosingDividers(state, GetImage());
  if (state == layerState_) return;
  // Must run while layerState_ still names the old selection, since that is where the layer to
  // deactivate is looked up.
  DeactivateSelectedLayer();
  {
    // The inner scope makes the new layer active before listeners hear of the change.
    const StActivateSelectedLayer activate(*this);
    layerState_ = std::move(state);
  }
  GetImage().BroadcastMessage(LayerSelectionChangedMessage(), this);
}

void ImageEditor::SelectLayerID(LayerID id, bool add) {
  if (IsLayerIDSelected(id) == add) return;
  LayerState state = layerState_;
  if (add) {
    state.Add(id);
  } else {
    state.RemoveIf([id](LayerID selected) { return selected == id; });
  }
  SetLayerState(std::move(state));
}

void ImageEditor::SelectLayerAt(int32_t position) {
  if (position < 0 || position >= GetImage().GetLayerCount()) ThrowNullPointer();
  SelectOnlyLayer(GetImage().GetLayerIDAt(position));
}

void ImageEditor::SelectBottomLayer() {
  if (GetImage().GetLayerCount() == 0) ThrowNullPointer();
  const CLayer& bottom = GetImage().GetLayer(0);
  // A closing divider selected alone would be dropped by SetLayerState and leave nothing selected.
  const CLayer* group = GetImage().GetEnclosingGroup(bottom);
  SelectOnlyLayer((group ? *group : bottom).GetID());
}

void ImageEditor::DeselectAllLayers() {
  if (GetSelectedLayerCount() > 0) SetLayerState({});
}

CLayer& ImageEditor::GetSelectedLayer(int32_t index) const {
  Require(index >= 0 && index < GetSelectedLayerCount());
  return RequireLayer(GetImage(), layerState_.GetIDs()[index]);
}

LayerID ImageEditor::GetSingleSelectedLayerID() const {
  Require(GetSelectedLayerCount() == 1);
  return layerState_.GetIDs().front();
}

CLayer& ImageEditor::GetSingleSelectedLayer() const {
  return RequireLayer(GetImage(), GetSingleSelectedLayerID());
}

CLayer* ImageEditor::FindSingleSelectedLayer() const {
  if (GetSelectedLayerCount() != 1) return nullptr;
  return GetImage().FindLayerByID(GetSingleSelectedLayerID());
}

LayerState ImageEditor::GetSelectionWithGroupContents() const {
  LayerState state = layerState_;
  AddGroupContents(state, GetImage());
  return state;
}

bool ImageEditor::CanDeleteSelectedLayers() const {
  const CImage& image = GetImage();
  const LayerState doomed = GetSelectionWithGroupContents();
  const std::vector<LayerID>& ids = doomed.GetIDs();
  // At least one layer must remain: with 3 layers, a selected group whose contents bring the set
  // to 3 IDs is refused.
  if (ids.empty() || std::ssize(ids) >= image.GetLayerCount()) return false;
  return std::all_of(ids.begin(), ids.end(), [&](LayerID id) {
    const CLayer& layer = RequireLayer(image, id);
    if (!image.CanRemoveLayer(layer)) return false;
    const CLayer* group = image.GetEnclosingGroup(layer);
    // A bounding divider may go only together with the group that it bounds.
    return !layer.IsBoundingDivider() || (group && doomed.Contains(group->GetID()));
  });
}

int32_t ImageEditor::GetSelectedGroupDepth() const {
  // An ID that names no layer throws here, before the depth is worked out.
  for (const LayerID id : layerState_.GetIDs()) RequireLayer(GetImage(), id);
  return GetMaxGroupDepth(GetSelectionWithGroupContents(), GetImage());
}

void ImageEditor::ActivateSelectedLayer() {
  // Does nothing when no layer or several are selected.
  if (const CLayer* layer = FindSingleSelectedLayer()) GetLayerEditor(*layer).Activate();
}

void ImageEditor::DeactivateSelectedLayer() {
  if (const CLayer* layer = FindSingleSelectedLayer()) GetLayerEditor(*layer).Deactivate();
}

ImageEditor& GetImageEditor(const CImage& image) {
  ImageEditor* editor = FindImageEditor(image);
  RequireNonNull(editor);
  return *editor;
}

StActivateSelectedLayer::~StActivateSelectedLayer() {
  // A destructor must not let an exception out: that would end the program.
  try {
    editor_.ActivateSelectedLayer();
  } catch (...) {
    // The layer is as good as before; it just does not cover the document yet.
  }
}

}  // namespace gvf::Teluvar
