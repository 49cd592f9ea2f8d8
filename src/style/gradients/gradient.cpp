/*
 * Keeps a gradient as a handle to a shared body, and turns its stops or noise settings into ramps
 * of samples. Changes that affect the ramps first clear those cached in the body. Field setters
 * then write into the body as it is, so all handles on it see the change, while stop changes make
 * the body unique beforehand. Requests for ramps go through CachedRamp, which reuses the latest
 * ramp of the channel or computes one from the stops, from the noise or, for an opaque gradient,
 * as a flat fill.
 */
#include "style/gradients/gradient.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "foundation/math/park_miller.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/neighborhood/sample_rows.h"
#include "pixels/storage/tile/color_space.h"
#include "style/environment_colors.h"
#include "style/gradients/ramps.h"

namespace gvf::Teluvar {
namespace {

constexpr int kMaxColorChannels = 4;

// The latest ramp of each channel. A copy starts out empty.
class RampCache {
 public:
  // The first two fields are the key: a request with another direction or space replaces the
  // entry. The space is compared by address.
  struct Entry {
    bool reversed;
    const ColorSpace* space;
    GradientRamp samples;
  };

  RampCache() = default;
  // Written out because the unique pointers would otherwise forbid copying, and with it the copy
  // of Rep that MakeUnique needs. The ramps are left behind, since they can be computed again.
  RampCache(const RampCache&) {}

  std::unique_ptr<Entry>& operator[](int channel) {
    // Channel -1, the opacity, goes to entry 0, and channels 0 to 3 go to entries 1 to 4.
    // CachedRamp checks the channel first.
    return entries_[channel - Gradient::kOpacityChannel];
  }
  void Clear() { entries_ = {}; }

 private:
  std::array<std::unique_ptr<Entry>, 1 + kMaxColorChannels> entries_;
};

template <class Items>
bool IsIndexOf(int32_t index, const Items& items) {
  return index >= 0 && index < std::ssize(items);
}

template <class Stop>
void SortStops(std::vector<Stop>& stops) {
  // Stable, so stops at one location keep their order, which decides the colours on either side of
  // a sharp edge.
  std::ranges::stable_sort(stops, {}, &Stop::location);
}

template <class Stop>
void InsertStop(std::vector<Stop>& stops, const Stop& stop) {
  // Past all equal locations, as in a stable sort: a stop at 0.5 added to 0, 0.5, 1 gets index 2.
  // The search relies on the stops being sorted.
  stops.insert(std::ranges::upper_bound(stops, stop.location, {}, &Stop::location), stop);
}

template <class Stop>
void ReplaceStop(std::vector<Stop>& stops, int32_t index, const Stop& stop) {
  if (!IsIndexOf(index, stops)) return;
  stops[index] = stop;
  SortStops(stops);
}

template <class Stop>
void RemoveStop(std::vector<Stop>& stops, int32_t index) {
  if (IsIndexOf(index, stops)) stops.erase(stops.begin() + index);
}

template <class Stop>
bool HasStopAt(const std::vector<Stop>& stops, double location) {
  return std::ranges::find(stops, location, &Stop::location) != stops.end();
}

uint16_t PinBound(uint16_t bound) { return std::min<uint16_t>(bound, GradientNoise::kFullBound); }

void ComputeOpacityRamp(const Gradient& gradient, GradientRamp& ramp) {
  // This also takes an empty list, which counts as opaque, and a lone opaque stop, which thus
  // never reaches ComputeStopRamp.
  if (gradient.IsOpaque()) return ramp.fill(kFull88);
  if (gradient.IsNoise()) return ComputeNoiseOpacityRamp(gradient.GetNoise(), ramp);

  std::vector<RampStop> stops;
  for (const TransparencyStop& stop : gradient.GetTransparencyStops()) {
    stops.push_back({stop.location, stop.midpoint, stop.opacity});
  }
  ComputeStopRamp(stops, gradient.GetSmoothness(), ramp);
}

void ComputeColorRamp(const Gradient& gradient, ColorRecordSpace space, int channel,
                      GradientRamp& ramp) {
  if (gradient.IsNoise()) return ComputeNoiseColorRamp(gradient.GetNoise(), space, channel, ramp);

  // Files may leave out the stops, or the whole gradient, and must still be drawn.
  if (gradient.GetColorStops().empty()) {
    // GetFirstColor is black here, and the gradient made from it has two stops, so the function
    // calls itself just once.
    return ComputeColorRamp(Gradient(gradient.GetFirstColor()), space, channel, ramp);
  }

  std::vector<RampStop> stops;
  for (const ColorStop& stop : gradient.GetColorStops()) {
    // Converted before the blending, which so takes place in the channels of `space`.
    const uint16_t component = stop.color.GetConvertedCopy(space).GetComponent16(channel);
    stops.push_back({stop.location, stop.midpoint, EngineComponentToByte(component)});
  }
  ComputeStopRamp(stops, gradient.GetSmoothness(), ramp);
}

}  // namespace

struct Gradient::Rep {
  UnicodeString name;
  GradientForm form = GradientForm::kCustomStops;
  int16_t smoothness = kMaxSmoothness;
  std::vector<ColorStop> colorStops;
  std::vector<TransparencyStop> transparencyStops;
  // Seeded from the clock, so new gradients can differ here. Comparison skips the noise unless one
  // side uses it.
  GradientNoise noise{.randomSeed = ParkMillerStep(static_cast<int32_t>(GetTicks()))};
  RampCache ramps;
};

Gradient::Gradient() : rep_(Quellmark::MakeRef<Rep>()) {}

Gradient::Gradient(const SharedColor& color) : Gradient(color, color) {
  rep_->transparencyStops = {{.location = 0, .opacity = 255}, {.location = 1, .opacity = 0}};
}

Gradient::Gradient(const SharedColor& first, const SharedColor& last, ColorStopKind firstKind,
                   ColorStopKind lastKind, const UnicodeString& name)
    : Gradient() {
  rep_->name = name;
  rep_->colorStops = {{.location = 0, .color = first, .kind = firstKind},
                      {.location = 1, .color = last, .kind = lastKind}};
}

void Gradient::MakeUnique() { rep_.MakeUnique(); }

// Clears the ramps before handing out the body, so the change must follow at once: a ramp asked
// for in between would be cached with the old values. The change shows in all handles that share
// the body.
Gradient::Rep& Gradient::ChangeInPlace() {
  rep_->ramps.Clear();
  return *rep_;
}

Gradient::Rep& Gradient::ChangeOwnCopy() {
  // Before the clearing, so that handles left on the old body keep their ramps.
  MakeUnique();
  return ChangeInPlace();
}

// --- Fields

const UnicodeString& Gradient::GetName() const { return rep_->name; }
GradientForm Gradient::GetForm() const { return rep_->form; }
int16_t Gradient::GetSmoothness() const { return rep_->smoothness; }
const GradientNoise& Gradient::GetNoise() const { return rep_->noise; }

// Leaves the ramps, which do not depend on the name.
void Gradient::SetName(const UnicodeString& name) { rep_->name = name; }

void Gradient::SetForm(GradientForm form) {
  Require(form == GradientForm::kCustomStops || form == GradientForm::kColorNoise);
  ChangeInPlace().form = form;
}

void Gradient::SetSmoothness(int32_t smoothness) {
  ChangeInPlace().smoothness = PinToRange(0, smoothness, kMaxSmoothness);
}

void Gradient::SetNoise(const GradientNoise& noise) {
  GradientNoise& own = ChangeInPlace().noise = noise;
  // Pins what was just stored: this call writes into the same body, so `own` stays valid.
  SetRoughness(own.roughness);
  for (uint16_t& bound : own.minimum) bound = PinBound(bound);
  for (uint16_t& bound : own.maximum) bound = PinBound(bound);
}

void Gradient::SetRandomSeed(int32_t seed) { ChangeInPlace().noise.randomSeed = seed; }

void Gradient::SetRoughness(int32_t roughness) {
  ChangeInPlace().noise.roughness = PinToRange(0, roughness, GradientNoise::kMaxRoughness);
}

void Gradient::SetRestrictColors(bool restrictColors) {
  ChangeInPlace().noise.restrictColors = restrictColors;
}

void Gradient::SetAddTransparency(bool addTransparency) {
  ChangeInPlace().noise.addTransparency = addTransparency;
}

void Gradient::SetColorModel(ColorRecordSpace model) { ChangeInPlace().noise.colorModel = model; }

void Gradient::SetMinimum(int index, uint16_t value) {
  Require(IsIndexOf(index, rep_->noise.minimum));
  ChangeInPlace().noise.minimum[index] = PinBound(value);
}

void Gradient::SetMaximum(int index, uint16_t value) {
  Require(IsIndexOf(index, rep_->noise.maximum));
  ChangeInPlace().noise.maximum[index] = PinBound(value);
}

// --- Stops

std::span<const ColorStop> Gradient::GetColorStops() const { return rep_->colorStops; }

std::span<const TransparencyStop> Gradient::GetTransparencyStops() const {
  return rep_->transparencyStops;
}

int32_t Gradient::CountColorStops() const { return std::ssize(rep_->colorStops); }
int32_t Gradient::CountTransparencyStops() const { return std::ssize(rep_->transparencyStops); }

const ColorStop& Gradient::GetColorStop(int32_t index) const {
  Require(IsIndexOf(index, rep_->colorStops));
  return rep_->colorStops[index];
}

const TransparencyStop& Gradient::GetTransparencyStop(int32_t index) const {
  Require(IsIndexOf(index, rep_->transparencyStops));
  return rep_->transparencyStops[index];
}

bool Gradient::HasColorStopAt(double location) const {
  return HasStopAt(rep_->colorStops, location);
}

bool Gradient::HasTransparencyStopAt(double location) const {
  return HasStopAt(rep_->transparencyStops, location);
}

// The stop comes by value, so one taken from this gradient's own list survives the growth of that
// list.
void Gradient::AddColorStop(ColorStop stop) { InsertStop(ChangeOwnCopy().colorStops, stop); }

void Gradient::AddTransparencyStop(TransparencyStop stop) {
  InsertStop(ChangeOwnCopy().transparencyStops, stop);
}

// A bad index changes no stop, but the body has by then been made unique and its ramps dropped.
void Gradient::SetColorStop(int32_t index, ColorStop stop) {
  ReplaceStop(ChangeOwnCopy().colorStops, index, stop);
}

void Gradient::SetTransparencyStop(int32_t index, TransparencyStop stop) {
  ReplaceStop(ChangeOwnCopy().transparencyStops, index, stop);
}

void Gradient::RemoveColorStop(int32_t index) { RemoveStop(ChangeOwnCopy().colorStops, index); }

void Gradient::RemoveTransparencyStop(int32_t index) {
  RemoveStop(ChangeOwnCopy().transparencyStops, index);
}

void Gradient::SetColorStops(std::vector<ColorStop> stops) {
  SortStops(stops);
  ChangeOwnCopy().colorStops = std::move(stops);
}

void Gradient::SetTransparencyStops(std::vector<TransparencyStop> stops) {
  SortStops(stops);
  ChangeOwnCopy().transparencyStops = std::move(stops);
}

void Gradient::ResolveColorKinds() {
  // Avoids a copy of the body and the loss of its ramps when there is nothing to replace.
  if (!UsesForegroundOrBackground()) return;
  for (ColorStop& stop : ChangeOwnCopy().colorStops) {
    const bool isForeground = stop.kind == ColorStopKind::kForeground;
    if (!isForeground && stop.kind != ColorStopKind::kBackground) continue;
    const NativeQuad quad = isForeground ? GetForegroundColor() : GetBackgroundColor();
    stop.color = SharedColor(quad.red, quad.green, quad.blue);
    stop.kind = ColorStopKind::kUser;
  }
}

// --- Queries

bool Gradient::IsOpaque() const {
  if (IsNoise()) return !rep_->noise.addTransparency;
  return std::ranges::all_of(rep_->transparencyStops,
                             [](const TransparencyStop& stop) { return stop.opacity == 255; });
}

bool Gradient::UsesForegroundOrBackground() const {
  return std::ranges::any_of(
      rep_->colorStops, [](const ColorStop& stop) { return stop.kind != ColorStopKind::kUser; });
}

bool Gradient::IsSingleColor() const {
  // `front` is reached only from within the test of a stop, so it is not called on an empty list,
  // which yields true.
  return !IsNoise() && std::ranges::all_of(rep_->colorStops, [&](const ColorStop& stop) {
    return stop.color == rep_->colorStops.front().color;
  });
}

bool Gradient::HasManyColors() const { return IsNoise() || CountColorStops() > 2; }

bool Gradient::HasComplexTransparency() const {
  return !IsOpaque() && (IsNoise() || CountTransparencyStops() > 2);
}

bool Gradient::IsSimpleFade(bool reverse) const {
  const auto& stops = rep_->transparencyStops;
  // The bool serves as an index: with `reverse` false, stop 0 must be opaque and stop 1 clear;
  // with true, the other way round.
  return stops.size() == 2 && stops[reverse].opacity == 255 && stops[!reverse].opacity == 0;
}

bool Gradient::CanConvertTo(ColorRecordSpace space) const {
  if (IsNoise()) return SharedColor(ColorRecord(rep_->noise.colorModel, 0)).CanConvertTo(space);
  return std::ranges::all_of(rep_->colorStops,
                             [&](const ColorStop& stop) { return stop.color.CanConvertTo(space); });
}

SharedColor Gradient::GetFirstColor() const {
  return rep_->colorStops.empty() ? SharedColor() : rep_->colorStops.front().color;
}

SharedColor Gradient::GetDisplayColor() const {
  return IsNoise() ? SharedColor() : GetFirstColor();
}

bool Gradient::EqualsApartFromColorStops(const Gradient& other) const {
  if (rep_->name != other.rep_->name || rep_->smoothness != other.rep_->smoothness) return false;
  if ((IsNoise() || other.IsNoise()) && rep_->noise != other.rep_->noise) return false;
  return (IsOpaque() && other.IsOpaque()) ||
         rep_->transparencyStops == other.rep_->transparencyStops;
}

bool Gradient::operator==(const Gradient& other) const {
  return rep_ == other.rep_ ||
         (EqualsApartFromColorStops(other) && rep_->colorStops == other.rep_->colorStops);
}

bool Gradient::EqualsInSpace(const Gradient& other, const ColorSpace& space) const {
  const auto sameStop = [&](const ColorStop& a, const ColorStop& b) {
    return a.location == b.location && a.midpoint == b.midpoint && a.kind == b.kind &&
           a.color.EqualsInSpace(b.color, space);
  };
  return rep_ == other.rep_ ||
         (EqualsApartFromColorStops(other) &&
          std::ranges::equal(rep_->colorStops, other.rep_->colorStops, sameStop));
}

// --- Ramps

const GradientRamp& Gradient::CachedRamp(bool reversed, int channel,
                                         const ColorSpace* space) const {
  Require(channel >= kOpacityChannel && channel < kMaxColorChannels);
  // The slot lies in the shared body, so a ramp computed through one handle serves its copies too.
  std::unique_ptr<RampCache::Entry>& cached = rep_->ramps[channel];
  if (cached && cached->reversed == reversed && cached->space == space) return cached->samples;

  // Filled apart from the cache, so if the computation throws, the earlier entry stays whole.
  auto entry = std::make_unique<RampCache::Entry>();
  entry->reversed = reversed;
  entry->space = space;
  if (channel == kOpacityChannel) {
    ComputeOpacityRamp(*this, entry->samples);
  } else {
    // The opacity needs no space, so null is refused only here.
    RequireNonNull(space);
    ComputeColorRamp(*this, space->GetColorRecordSpace(), channel, entry->samples);
  }
  if (reversed) ReverseSamples(entry->samples);
  cached = std::move(entry);
  // The reference lasts until the gradient changes or this channel is asked for with another
  // direction or space, so GetRamp copies the samples.
  return cached->samples;
}

void Gradient::GetRamp(GradientRamp& ramp, bool reversed, int channel,
                       const ColorSpace* space) const {
  ramp = CachedRamp(reversed, channel, space);
}

void Gradient::Get256Ramp(WordTable& ramp, bool reversed, int channel,
                          const ColorSpace* space) const {
  // Each group has 16 samples. The count comes from the last index, not from the size, so the
  // sample at kGradientRampLast is in no group.
  constexpr int32_t kGroup = kGradientRampLast / std::tuple_size_v<WordTable>;
  const uint16_t* group = CachedRamp(reversed, channel, space).data();
  for (uint16_t& entry : ramp) {
    // Starting at half a group rounds to the nearest: a sum of 40 gives (40 + 8) / 16 = 3, where
    // 40 / 16 is 2.5.
    entry = std::accumulate(group, group + kGroup, kGroup / 2) / kGroup;
    group += kGroup;
  }
}

void Gradient::ReverseSamples(std::span<uint16_t> samples) { std::ranges::reverse(samples); }

}  // namespace gvf::Teluvar
