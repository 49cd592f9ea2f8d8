/*
 * Copies and compares those parts of a layer's settings that a bit mask selects, which is how
 * states are matched between frames.
 */
#include "document/animation/layer_aspects.h"

#include "document/layers/layer.h"

namespace gvf {

void CopyLayerAspects(LayerSettings& destination, const LayerSettings& source, uint32_t aspects) {
  // Compared as a whole value, since 0xFFFF also contains the four aspect bits. Without this early
  // exit it would copy just those parts, as kEveryAspect (15) does.
  if (aspects == kWholeSettings) {
    destination = source;
    return;
  }
  if (aspects & kAspectVisibility) destination.CopyVisibilityAndMasksFrom(source);
  if (aspects & kAspectPosition) destination.CopyPositionsFrom(source);
  if (aspects & kAspectStyle) destination.CopyStyleFrom(source);
  if (aspects & kAspectLayerSpecific) destination.CopyLayerSpecific(source);
}

bool EqualLayerAspects(const CLayer& layer, const LayerSettings& a, const LayerSettings& b,
                       uint32_t aspects) {
  const bool layerMask = layer.HasLayerMask();
  const bool vectorMask = layer.HasVectorMask();
  if ((aspects & kAspectVisibility) && !a.EqualVisibilityAndMasks(b, layerMask, vectorMask)) {
    return false;
  }
  if ((aspects & kAspectPosition) && !a.EqualPositions(b, layerMask, vectorMask)) return false;
  return !(aspects & kAspectStyle) || (a.EqualStyle(b) && a.EqualLayerSpecific(b));
}

}  // namespace gvf
