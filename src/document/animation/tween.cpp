// Frames that lead from one frame of a set to another, each with the states at its share of the
// way.

#include <algorithm>
#include <set>

#include "document/animation/animation.h"
#include "document/extensions/layer_selector.h"
#include "document/image/image.h"
#include "document/settings/blend_ranges.h"
#include "document/settings/layer_specific_settings.h"
#include "foundation/errors/exceptions.h"
#include "foundation/math/rounding.h"
#include "style/effects/effect_interpolation.h"
#include "style/effects/value_interpolation.h"

namespace gvf::Teluvar {
namespace {

constexpr int32_t kFullOpacity = 255;

// The layers selected in the document's editor.
std::set<LayerID> SelectedLayerIDs(const CImage& image) {
  // Without a selector the answer is empty, and a tween of selected layers only then changes no
  // layer states.
  for (const auto& extension : image.GetExtensions()) {
    if (const auto* selector = dynamic_cast<const LayerSelector*>(extension.get())) {
      const std::vector<LayerID>& ids = selector->GetLayerState().GetIDs();
      return {ids.begin(), ids.end()};
    }
  }
  return {};
}

int32_t Step(int32_t a, int32_t b, double t) { return a + RoundToInt32(t * (b - a)); }

GPoint Step(GPoint a, GPoint b, double t) { return {Step(a.x, b.x, t), Step(a.y, b.y, t)}; }

// Clamped before the cast, which would otherwise wrap a value outside 0 to 255.
uint8_t StepByte(int32_t a, int32_t b, double t) {
  return static_cast<uint8_t>(std::clamp(Step(a, b, t), 0, kFullOpacity));
}

// A hidden layer counts as fully transparent, so showing or hiding becomes a fade: from hidden to
// opacity 200, the halfway frame gets 100.
int32_t EffectiveOpacity(const LayerSettings& state) {
  return state.IsVisible() ? state.GetOpacity() : 0;
}

int32_t StepAngle(int32_t a, int32_t b, double t) {
  return static_cast<int32_t>(InterpolateAngle(a, b, t));
}

// The state of one layer at `t` of the way from `a` to `b`.
LayerSettings StateBetween(const LayerSettings& a, const LayerSettings& b, double t,
                           const Animation::TweenOptions& options, EffectLight lightA,
                           EffectLight lightB) {
  // Whatever the options leave out, and settings not handled below such as the blend mode, stay as
  // in the start frame.
  LayerSettings state = a;
  if (options.position) {
    // OffsetBy takes a distance, hence the subtraction. The mask offsets are set outright
    // afterwards, so they come out right whether or not it moves the masks too.
    state.OffsetBy(Step(a.GetOffset(), b.GetOffset(), t) - a.GetOffset());
    state.SetLayerMaskOffset(Step(a.GetLayerMaskOffset(), b.GetLayerMaskOffset(), t));
    state.SetVectorMaskOffset(Step(a.GetVectorMaskOffset(), b.GetVectorMaskOffset(), t));
  }
  // If both ends are hidden, the layer keeps its stored opacity instead of getting 0.
  if (options.opacity && (a.IsVisible() || b.IsVisible())) {
    const uint8_t opacity = StepByte(EffectiveOpacity(a), EffectiveOpacity(b), t);
    state.SetOpacity(opacity);
    if (opacity > 0) state.SetVisible(true);
  }
  if (options.effects) {
    if (a.GetEffects() != b.GetEffects()) {
      state.SetEffects(InterpolateLayerFX(a.GetEffects(), b.GetEffects(), t, lightA, lightB));
    }
    const LayerSpecificSettings* first = a.GetLayerSpecific();
    const LayerSpecificSettings* second = b.GetLayerSpecific();
    if (first || second) {
      // Cloned from whichever end has such settings; the other may be null, and MakeInBetween is
      // handed both as they are.
      std::unique_ptr<LayerSpecificSettings> between = (first ? first : second)->Clone();
      between->MakeInBetween(first, second, t);
      state.SetLayerSpecific(*between);
    }
    state.SetFillOpacity(StepByte(a.GetFillOpacity(), b.GetFillOpacity(), t));
    state.SetBlendRanges(BlendRangeSet::Interpolate(a.GetBlendRanges(), b.GetBlendRanges(), t));
  }
  return state;
}

}  // namespace

// The two positions are not examined here; Tween checks them and throws if they do not fit. A
// count of 0 is accepted.
bool Animation::CanTween(int32_t /*from*/, int32_t /*to*/, const TweenOptions& options,
                         int32_t count, int32_t set) const {
  if (count < 0 || !(options.position || options.opacity || options.effects)) return false;
  return HasFrameSet(set) && GetFrameCount(set) > 1;
}

void Animation::Tween(int32_t from, int32_t to, const TweenOptions& options, int32_t count,
                      int32_t set) {
  if (count < 0) return;
  set = SetID(set);
  // All checks come before the first change.
  if (!HasFrameSet(set)) ThrowAssertionFailed("tween frame set");
  const int32_t frameCount = GetFrameCount(set);
  if (from < 0 || from >= frameCount) ThrowAssertionFailed("tween start");
  // From the last frame the tween leads back to the first, and `to` is neither checked nor used.
  const bool wraps = from == frameCount - 1;
  if (!wraps && (to <= from || to >= frameCount)) ThrowAssertionFailed("tween end");
  // Neighbours have nothing between them, so new frames are inserted. Otherwise the frames already
  // between are rewritten and the caller's count is replaced.
  const bool insertsFrames = wraps || to == from + 1;
  if (insertsFrames) RequireRoomForFrames(count);

  // Edits to the document must reach the shown frame first, as it may be an end of the tween.
  CaptureActiveFrame();
  const std::set<LayerID> selected =
      options.selectedOnly ? SelectedLayerIDs(GetImage()) : std::set<LayerID>();

  // The in-between frames, new or rewritten, in order.
  std::vector<int32_t> between;
  int32_t endPosition;
  if (insertsFrames) {
    FrameIDListRef list = GetFrameSet(set);
    for (int32_t j = 0; j < count; ++j) {
      CFrameInfo frame;
      frame.SetID(NewFrameID());
      // Each new frame goes in before the previous one, so the list holds them newest first. That
      // is why `between` is filled from the list and not in the order of creation.
      list.InsertFrameID(frame.GetID(), from + 1);
      rep_.frames.insert_or_assign(frame.GetID(), frame);
    }
    rep_.frameSets[set] = list;
    int32_t& active = rep_.activeIndexes[set];
    // Keeps the same frame active: with `from` 1 and 3 new frames, active position 2 becomes 5.
    if (active > from) active += count;
    for (int32_t j = 0; j < count; ++j) between.push_back(list.GetFrameID(from + 1 + j));
    endPosition = wraps ? 0 : from + 1 + count;
  } else {
    count = to - from - 1;
    for (int32_t position = from + 1; position < to; ++position) {
      const int32_t id = GetFrameSet(set).GetFrameID(position);
      // With selected layers only, the states of the others must survive in the rewritten frames.
      if (!options.selectedOnly) rep_.frames.at(id).ClearLayers();
      between.push_back(id);
    }
    endPosition = to;
  }

  // Fetched after the insertion, because `endPosition` already counts the new frames. Both are
  // copies, so writing to the frames below does not disturb them.
  const CFrameInfo start = FrameAt(from, set);
  const CFrameInfo end = FrameAt(endPosition, set);
  const EffectLight lightA{start.GetGlobalAngle(), start.GetGlobalAltitude()};
  const EffectLight lightB{end.GetGlobalAngle(), end.GetGlobalAltitude()};
  for (int32_t j = 1; j <= count; ++j) {
    // The ends themselves are left out: a count of 3 gives 0.25, 0.5 and 0.75.
    const double t = static_cast<double>(j) / (count + 1);
    CFrameInfo& frame = rep_.frames.at(between[j - 1]);
    frame.SetDelay(start.GetDelay());
    frame.SetDisposal(start.GetDisposal());
    frame.SetGlobalAngle(StepAngle(lightA.angle, lightB.angle, t));
    frame.SetGlobalAltitude(StepAngle(lightA.altitude, lightB.altitude, t));
  }
  for (const auto& [id, a] : start.GetLayerStates()) {
    if (options.selectedOnly && !selected.contains(id)) continue;
    // A layer that the end frame lacks holds its start state throughout. One that only the end
    // frame has is not visited at all.
    const LayerSettings b = end.HasLayer(id) ? ResolveLayerState(end, id, UnifyMode::kFrame) : a;
    for (int32_t j = 1; j <= count; ++j) {
      const double t = static_cast<double>(j) / (count + 1);
      rep_.frames.at(between[j - 1])
          .SetLayerSettings(id, StateBetween(a, b, t, options, lightA, lightB));
    }
  }

  // The next capture would overwrite a rewritten frame that the document shows.
  const int32_t activeID = GetActiveFrameID();
  if (IsActiveSet(set) && std::ranges::find(between, activeID) != between.end()) {
    ApplyFrameSilently(rep_.frames.at(activeID));
  }
  Broadcast(kFramesInterpolated, set);
  Broadcast(kFrameCountChanged, set);
}

}  // namespace gvf::Teluvar
