#pragma once

#include <cstdint>
#include <optional>

#include "document/layers/layer_types.h"
#include "foundation/geometry/double_point.h"

namespace gvf {

class CImage;
class SReadStream;
class SWriteStream;

namespace Teluvar {

class ColorSpace;
class GVPatternList;

// The image extension that keeps the layers' states in animation frames and in comps, as the layer
// metadata sees it: files store those states with each layer.
class LayerStateStore {
 public:
  virtual int32_t CountAllFrames() const = 0;

  // The items 'mlst' and 'mlfm', of the frames, and 'cmls', of the comps. `kind` is for
  // LayerSettings::ReadDifference. Reading answers the layer ID that the states are kept under, or
  // kNoLayerID; `referencePoint` receives the layer's effects reference point as it was when the
  // item was written, or nothing.
  virtual LayerID ReadLayerFrameStates(SReadStream& stream, const ColorSpace& space,
                                       uint32_t kind) = 0;
  virtual LayerID ReadLayerSettingsList(SReadStream& stream, const ColorSpace& space,
                                        std::optional<DoublePoint>& referencePoint,
                                        uint32_t kind) = 0;
  virtual void WriteLayerFrameStates(SWriteStream& stream, const CLayer& layer) = 0;
  virtual void WriteLayerSettingsList(SWriteStream& stream, const CLayer& layer) = 0;

  // Replaces `patterns` by those that the layer's stored states use.
  virtual void SaveLayerPatterns(const CLayer& layer, GVPatternList& patterns) = 0;

  // Hands the states just read under `storedID` to the layer, whose ID may be the same or another.
  virtual void RenameLayerInFrames(LayerID storedID, const CLayer& layer) = 0;
  // Moves the layer and its layer mask in the comp states that it has just been handed.
  virtual void MoveLayerInComps(const CLayer& layer, GPoint delta) = 0;

 protected:
  ~LayerStateStore() = default;
};

// The first of the document's extensions that is a store; null if none is, or without a document.
LayerStateStore* FindLayerStateStore(const CImage* image);

}  // namespace Teluvar
}  // namespace gvf
