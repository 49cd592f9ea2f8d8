/*
 * Changes the layer states stored in frames when the layers themselves are moved or transformed,
 * and resolves patterns in stored settings. Some of the function objects here receive one resolved
 * state at a time, while others receive a whole frame and go through MoveLayerInFrame. That helper
 * resolves the stored state, shifts it and stores it again. Animation code supplies the frames and
 * states, so the objects hold just the layers, offsets or patterns they work from.
 */
#include "document/animation/frame_enumerators.h"

#include "document/animation/animation.h"
#include "document/extensions/layer_extra_data.h"
#include "document/image/image.h"
#include "paths/model/path.h"

namespace gvf::Teluvar {
namespace {

// Works on a clone, so the layer's own path stays as it is.
GPoint TransformedReferencePoint(const GVPath& path, const AffineMatrix& matrix) {
  const GVPathRef transformed = path.Clone(/*deep=*/true);
  transformed->Transform(path, PathScope::kAll, matrix);
  return RoundToGPoint(transformed->GetReferencePoint());
}

void MoveLayerInFrame(const Animation& animation, CFrameInfo& frame, LayerID id,
                      const CFixupOrigins& move) {
  const LayerSettings* stored = frame.FindLayerSettings(id);
  // A frame without a state for the layer is left so; storing one here would add the layer to it.
  if (!stored) return;
  LayerSettings state = animation.ResolveStoredState(*stored, id, UnifyMode::kFrame);
  move.Apply(state);
  frame.SetLayerSettings(id, state);
}

}  // namespace

void CFixupOrigins::Apply(LayerSettings& state) const {
  state.SetOffset(state.GetOffset() + offset);
  state.SetLayerMaskOffset(state.GetLayerMaskOffset() + layerMask);
  state.SetVectorMaskOffset(state.GetVectorMaskOffset() + vectorMask);
}

CFixupOrigin::CFixupOrigin(const CLayer& layer, const AffineMatrix& matrix)
    : layer_(layer), linear_{matrix.a, matrix.b, matrix.c, matrix.d, 0, 0} {
  if (layer.HasVectorMask()) {
    vectorMaskBase_ = TransformedReferencePoint(*layer.GetVectorMask(), matrix);
  }
}

// Maps a distance without the matrix's translation, which the constructor set to zero. With a
// matrix that doubles, base (10, 10) and distance (3, 0) give (16, 10).
GPoint CFixupOrigin::Map(GPoint base, GPoint distance) const {
  return RoundToGPoint(ToDoublePoint(base) + linear_.TransformPoint(ToDoublePoint(distance)));
}

void CFixupOrigin::operator()(const CFrameInfo&, LayerSettings& state) const {
  const LayerSettings& present = layer_.GetSettings();
  // A background takes the same place in all states, so the stored offsets are replaced and not
  // mapped.
  if (layer_.IsBackground()) {
    state.SetOffset(present.GetOffset());
    state.SetLayerMaskOffset(present.GetLayerMaskOffset());
    state.SetVectorMaskOffset(vectorMaskBase_);
    state.SetFXRefPoint(present.GetFXRefPoint());
    return;
  }

  // Must be taken before the offset is overwritten, because the effects' reference point needs the
  // old distance further down.
  const GPoint distance = state.GetOffset() - present.GetOffset();
  state.SetOffset(Map(present.GetOffset(), distance));
  if (layer_.HasLayerMask()) {
    const GPoint base = present.GetLayerMaskOffset();
    state.SetLayerMaskOffset(Map(base, state.GetLayerMaskOffset() - base));
  }
  if (linear_.IsIdentity()) {
    state.SetFXRefPoint(present.GetFXRefPoint() + ToDoublePoint(distance));
  } else if (layer_.HasVectorMask()) {
    state.SetVectorMaskOffset(
        Map(vectorMaskBase_, state.GetVectorMaskOffset() - present.GetVectorMaskOffset()));
  }
}

void CMoveLinkedLayers::operator()(CFrameInfo& frame) const {
  // Checked before the first layer, so that lists which are too short fail with the frame
  // unchanged. Longer lists are accepted.
  Require(offsets.size() >= layers.size() && layerMaskOffsets.size() >= layers.size() &&
          vectorMaskOffsets.size() >= layers.size());
  for (size_t i = 0; i < layers.size(); ++i) {
    // The offsets are subtracted: an offset of 3 moves the stored state by -3.
    MoveLayerInFrame(animation, frame, layers[i]->GetID(),
                     {-offsets[i], -layerMaskOffsets[i], -vectorMaskOffsets[i]});
  }
}

void CFrameVectorMaskAdjustor::operator()(CFrameInfo& frame) const {
  MoveLayerInFrame(animation, frame, layerID, {.vectorMask = delta});
}

void LoadPatternsInSettings::operator()(const CFrameInfo&, LayerSettings& state) const {
  // Most states have nothing to resolve, and then need not reach their layer.
  if (!state.GetEffects().HasUnresolvedPatterns()) return;
  const CLayer* layer = image.FindLayerByID(state.GetID());
  CLayerFX effects = state.GetEffects();
  // The state's layer may not be in the image. The patterns are then resolved without its ID map.
  effects.ResolvePatterns(patterns, layer ? &GetLayerExtraData(*layer).GetPatternIDMap() : nullptr);
  state.SetEffects(effects);
}

}  // namespace gvf::Teluvar
