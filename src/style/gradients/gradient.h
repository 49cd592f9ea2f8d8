#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "color/values/shared_color.h"
#include "foundation/image_mode.h"
#include "foundation/memory/auto_ref.h"
#include "foundation/text/unicode_string.h"
#include "pixels/routines/gradients/gradient_ramp.h"
#include "pixels/routines/tables/shared_tables.h"

namespace gvf::Teluvar {

// The numbers of both are those that files store.
enum class GradientForm : int32_t { kCustomStops = 0, kColorNoise = 1 };
enum class ColorStopKind : int32_t { kUser = 0, kForeground = 1, kBackground = 2 };

// A stop's location runs from 0 to 1 along the gradient. Its midpoint is where the blend from the
// stop before it is half done, as a fraction of the way between the two.
struct ColorStop {
  double location = 0;
  double midpoint = 0.5;
  SharedColor color;
  ColorStopKind kind = ColorStopKind::kUser;

  bool operator==(const ColorStop&) const = default;
};

struct TransparencyStop {
  double location = 0;
  double midpoint = 0.5;
  uint8_t opacity = 255;

  bool operator==(const TransparencyStop&) const = default;
};

// What defines a gradient of the noise form.
struct GradientNoise {
  static constexpr int32_t kMaxRoughness = 4096;
  static constexpr int32_t kFullBound = 32768;
  // Of three colour channels, then of the opacity.
  using Bounds = std::array<uint16_t, 4>;

  int32_t randomSeed = 0;
  bool addTransparency = false;
  // Keeps the channels together inside the unit ball, instead of clamping each.
  bool restrictColors = true;
  int32_t roughness = kMaxRoughness / 2;
  ColorRecordSpace colorModel = ColorRecordSpace::kRGB;  // RGB, HSB or Lab.
  Bounds minimum{};
  Bounds maximum{kFullBound, kFullBound, kFullBound, kFullBound};

  bool operator==(const GradientNoise&) const = default;
};

using GradientRamp = std::array<uint16_t, kGradientRampSize>;

// A named run of colour and opacity, made of stops or of seeded noise. Copies share their body and
// the ramps computed for it.
class Gradient {
 public:
  static constexpr int kOpacityChannel = -1;
  static constexpr int32_t kMaxSmoothness = 4096;

  // No stops.
  Gradient();
  // The colour, fading from opaque to clear.
  explicit Gradient(const SharedColor& color);
  // Opaque, from one colour to the other.
  Gradient(const SharedColor& first, const SharedColor& last,
           ColorStopKind firstKind = ColorStopKind::kUser,
           ColorStopKind lastKind = ColorStopKind::kUser, const UnicodeString& name = {});

  // There are no moves, so a handle is never without a body.
  Gradient(const Gradient&) = default;
  Gradient& operator=(const Gradient&) = default;

  void MakeUnique();

  // --- Fields

  const UnicodeString& GetName() const;
  GradientForm GetForm() const;
  bool IsNoise() const { return GetForm() == GradientForm::kColorNoise; }
  // From 0 (straight lines between the stops) to kMaxSmoothness.
  int16_t GetSmoothness() const;
  const GradientNoise& GetNoise() const;

  // These write into the body even when it is shared: call MakeUnique first. Numbers are pinned to
  // their ranges; an unknown form or a bad index throws the assertion exception.
  void SetName(const UnicodeString& name);
  void SetForm(GradientForm form);
  void SetSmoothness(int32_t smoothness);
  void SetNoise(const GradientNoise& noise);
  void SetRandomSeed(int32_t seed);
  void SetRoughness(int32_t roughness);
  void SetRestrictColors(bool restrictColors);
  void SetAddTransparency(bool addTransparency);
  void SetColorModel(ColorRecordSpace model);
  void SetMinimum(int index, uint16_t value);
  void SetMaximum(int index, uint16_t value);

  // --- Stops, in order of location. Views and references last until the next change.

  std::span<const ColorStop> GetColorStops() const;
  std::span<const TransparencyStop> GetTransparencyStops() const;
  int32_t CountColorStops() const;
  int32_t CountTransparencyStops() const;
  // A bad index throws the assertion exception.
  const ColorStop& GetColorStop(int32_t index) const;
  const TransparencyStop& GetTransparencyStop(int32_t index) const;
  bool HasColorStopAt(double location) const;
  bool HasTransparencyStopAt(double location) const;

  // These leave other handles as they are, and ignore a bad index. A new stop goes after those at
  // the same location.
  void AddColorStop(ColorStop stop);
  void AddTransparencyStop(TransparencyStop stop);
  void SetColorStop(int32_t index, ColorStop stop);
  void SetTransparencyStop(int32_t index, TransparencyStop stop);
  void RemoveColorStop(int32_t index);
  void RemoveTransparencyStop(int32_t index);
  // Replace all stops, as if these were added one by one.
  void SetColorStops(std::vector<ColorStop> stops);
  void SetTransparencyStops(std::vector<TransparencyStop> stops);

  // Turns foreground and background stops into user stops of those colours.
  void ResolveColorKinds();

  // --- Queries

  bool IsOpaque() const;
  bool UsesForegroundOrBackground() const;
  // Never for noise.
  bool IsSingleColor() const;
  // Noise, or more than two colour stops.
  bool HasManyColors() const;
  // Not opaque, and noise or more than two transparency stops.
  bool HasComplexTransparency() const;
  // Just two transparency stops, from opaque to clear or, with `reverse`, from clear to opaque.
  bool IsSimpleFade(bool reverse) const;
  bool CanConvertTo(ColorRecordSpace space) const;

  // Of the first colour stop; black without one.
  SharedColor GetFirstColor() const;
  // The same, but always black for noise.
  SharedColor GetDisplayColor() const;

  // The form does not count, nor do the transparency stops of opaque gradients, nor the noise
  // fields of gradients made of stops.
  bool operator==(const Gradient& other) const;
  // The same, with colours equal when they give the same pixel in `space`.
  bool EqualsInSpace(const Gradient& other, const ColorSpace& space) const;

  // --- Ramps, of a colour channel 0..3 of `space` or of kOpacityChannel. Any other channel throws
  // the assertion exception, and so does a lone stop, or more than 100, of the kind needed. Without
  // colour stops a gradient is black.

  void GetRamp(GradientRamp& ramp, bool reversed, int channel, const ColorSpace* space) const;
  // Each entry is the mean of 16 samples, still in 8.8 fixed point.
  void Get256Ramp(WordTable& ramp, bool reversed, int channel, const ColorSpace* space) const;
  static void ReverseSamples(std::span<uint16_t> samples);

  // --- Stored forms. A read that fails leaves the gradient as it was.

  // The descriptor form, which has no smoothness, and opacities and bounds in whole percent.
  TActionValue ToDescriptor() const;
  static Gradient FromDescriptor(const TActionValue& value);

  // The long record. Stops that it lacks read as opaque black to white.
  int32_t GetBinarySize() const;
  void WriteBinary(SWriteStream& stream) const;
  void ReadBinary(SReadStream& stream);

  // The short record, of colour stops only. Reading it keeps the transparency stops.
  void WriteSimple(SWriteStream& stream) const;
  void ReadSimple(SReadStream& stream);

 private:
  struct Rep;

  // The body with its ramps forgotten: as it is shared, or made unique.
  Rep& ChangeInPlace();
  Rep& ChangeOwnCopy();

  bool EqualsApartFromColorStops(const Gradient& other) const;
  const GradientRamp& CachedRamp(bool reversed, int channel, const ColorSpace* space) const;

  Quellmark::auto_ref<Rep> rep_;
};

}  // namespace gvf::Teluvar
