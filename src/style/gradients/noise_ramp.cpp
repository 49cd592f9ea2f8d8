// A noise gradient is a sum of sine waves for each channel. Their frequencies rise and their
// amplitudes fall from octave to octave, the more slowly the rougher the gradient.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/math/park_miller.h"
#include "pixels/neighborhood/sample_rows.h"
#include "style/gradients/ramps.h"

namespace gvf::Teluvar {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kChannels = 4;
constexpr int kOpacity = 3;
constexpr int32_t kHalfBound = GradientNoise::kFullBound / 2;

// A value for each of the three colour channels and the opacity.
using Channels = std::array<double, kChannels>;

struct Octave {
  Channels amplitude;
  Channels phase;
  double frequency;
};

// Takes eight draws for each octave, whether or not opacity is in use, so a seed gives the same
// octaves with and without transparency. Reordering the two inner loops would change the look of
// existing seeds.
std::vector<Octave> DrawOctaves(const GradientNoise& noise) {
  constexpr int kMaxOctaves = 64;
  constexpr double kMinAmplitude = 1.0 / 65535;
  constexpr double kMaxFrequency = 8192 / kPi;

  int32_t seed = noise.randomSeed;
  // Between -2^30 and 2^30.
  const auto draw = [&seed] {
    seed = ParkMillerStep(seed);
    return static_cast<double>(seed - kParkMillerModulus / 2);
  };

  // Runs from 5 at roughness 0 down to about 1.11 at the greatest roughness. An octave then keeps
  // about 0.79 or 0.98 of the strength of the one before.
  const double falloff = 1 / (noise.roughness * 0.7 / GradientNoise::kMaxRoughness + 0.2);
  std::vector<Octave> octaves;
  for (int i = 0; i < kMaxOctaves; ++i) {
    const double strength = std::pow(falloff, -0.15 * i);
    Octave& octave = octaves.emplace_back();
    for (double& amplitude : octave.amplitude) amplitude = draw() * 0x1p-30 * strength;
    for (double& phase : octave.phase) phase = draw() * (2 * kPi) / 0x1p31;
    octave.frequency = std::pow(1.18, i) * (0.24 * kPi);
    // The check follows the draws, so the first octave past a limit is kept. At roughness 0 the
    // strength ends the list after 47 octaves; at the greatest roughness the frequency does after
    // 51.
    if (strength < kMinAmplitude || octave.frequency > kMaxFrequency) break;
  }
  return octaves;
}

class SineTable {
 public:
  static const SineTable& Get() {
    static const SineTable table;
    return table;
  }

  // `radians` is within a few thousand of 0.
  float operator()(double radians) const {
    // The cast truncates to a table step and the mask wraps it into one turn, also below 0: step
    // -1 becomes 4095. The bound on `radians` keeps the cast within int32_t.
    return sines_[static_cast<int32_t>(radians * kSize / (2 * kPi)) & (kSize - 1)];
  }

 private:
  static constexpr int32_t kSize = 4096;

  SineTable() {
    for (int32_t i = 0; i < kSize; ++i) sines_[i] = std::sin(i * (2 * kPi) / kSize);
  }

  std::array<float, kSize> sines_;
};

class NoiseSampler {
 public:
  explicit NoiseSampler(const GradientNoise& noise) : noise_(noise), octaves_(DrawOctaves(noise)) {}

  // Each channel that is in use lies within -1..1.
  Channels At(int32_t position) const {
    const double fraction = static_cast<double>(position) / kGradientRampLast;
    // kOpacity doubles as the number of colour channels. An opacity left out stays 0, so it adds
    // nothing to the length in IntoUnitBall.
    const int used = noise_.addTransparency ? kChannels : kOpacity;
    Channels sums{};
    for (const Octave& octave : octaves_) {
      for (int i = 0; i < used; ++i) {
        sums[i] += octave.amplitude[i] * sine_(octave.phase[i] + octave.frequency * fraction);
      }
    }
    return noise_.restrictColors ? IntoUnitBall(sums) : IntoUnitCube(sums);
  }

 private:
  static Channels IntoUnitCube(Channels values) {
    for (double& value : values) value = std::clamp(value, -1.0, 1.0);
    return values;
  }

  // Shrinks all channels by one factor, which keeps their proportions: 1, 1, 1 has length 1.73 and
  // becomes 0.58 each. Opacity counts towards the length when it is in use.
  static Channels IntoUnitBall(Channels values) {
    double squares = 0;
    for (const double value : values) squares += value * value;
    if (squares <= 1) return values;
    const double length = std::sqrt(squares);
    for (double& value : values) value /= length;
    return values;
  }

  // Held by reference, so the settings must outlive the sampler.
  const GradientNoise& noise_;
  const std::vector<Octave> octaves_;
  const SineTable& sine_ = SineTable::Get();
};

// Maps -1..1 onto a channel's bounds, on a scale where the full bound becomes `full`.
int32_t WithinBounds(const GradientNoise& noise, int channel, double value, double full,
                     double shift = 0) {
  const int32_t minimum = noise.minimum[channel];
  const double base = minimum * full / GradientNoise::kFullBound + shift;
  // Half the distance between the bounds, since value + 1 runs from 0 to 2. With bounds 8192 and
  // 24576 on the full scale, value 0 gives 1 * 8192 + 8192 = 16384. A minimum above the maximum
  // makes this negative and reverses the channel.
  const double range = (noise.maximum[channel] - minimum) * full / (2 * GradientNoise::kFullBound);
  return SaturateCast<int32_t>((value + 1) * range + base);
}

ColorRecord ColorOf(const GradientNoise& noise, const Channels& values) {
  const auto bounded = [&](int channel, double shift = 0) {
    return WithinBounds(noise, channel, values[channel], GradientNoise::kFullBound, shift);
  };
  const auto component = [&](int channel) -> int32_t {
    if (noise.colorModel == ColorRecordSpace::kHSB) {
      return WithinBounds(noise, channel, values[channel], UINT16_MAX);
    }
    if (noise.colorModel != ColorRecordSpace::kLab) {
      // Adding half before the shift rounds to nearest: 16384 becomes 32768 of 65535.
      return (int64_t{bounded(channel)} * UINT16_MAX + kHalfBound) >> 15;
    }
    if (channel == 0) {
      return PinToRange(0, (bounded(channel) * kFullPercent + kHalfBound) >> 15, kFullPercent);
    }
    constexpr int32_t kHighestChroma = 12700;
    // The shift has centred the bounds on 0, and 25 / 32 turns them into hundredths: 16384 gives
    // 12800, which is then pinned to 12700, as the positive side ends one unit sooner.
    const int32_t chroma = (bounded(channel, -kHalfBound) * 25 + 16) >> 5;
    return PinToRange(-kLabChromaLimit, chroma, kHighestChroma);
  };
  return ColorRecord(noise.colorModel, component(0), component(1), component(2));
}

}  // namespace

void ComputeNoiseOpacityRamp(const GradientNoise& noise, GradientRamp& ramp) {
  const NoiseSampler sampler(noise);
  for (int32_t x = 0; x < kGradientRampSize; ++x) {
    ramp[x] = WithinBounds(noise, kOpacity, sampler.At(x)[kOpacity], kFull88);
  }
}

void ComputeNoiseColorRamp(const GradientNoise& noise, ColorRecordSpace space, int channel,
                           GradientRamp& ramp) {
  const NoiseSampler sampler(noise);
  SharedColor color;
  for (int32_t x = 0; x < kGradientRampSize; ++x) {
    // Conversion can mix the channels, so all three are computed for the one that is wanted. The
    // colour must be set afresh each time, because ConvertTo has left it in the target space.
    color.SetColor(ColorOf(noise, sampler.At(x)));
    color.ConvertTo(space);
    // The product reaches about 4.28e9, beyond int32_t. Adding 32768 rounds to nearest.
    ramp[x] = (int64_t{color.GetComponent16(channel)} * kFull88 + 32768) / UINT16_MAX;
  }
}

}  // namespace gvf::Teluvar
