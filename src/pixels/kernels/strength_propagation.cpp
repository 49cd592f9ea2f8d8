#include "pixels/kernels/strength_propagation.h"

#include <algorithm>
#include <type_traits>

#include "pixels/routines/sample_math.h"

namespace gvf::kernels {
namespace {

// The least strength that still carries data: one step of the depth.
template <class Sample>
constexpr Sample kLeastStrength = 1;
template <>
constexpr float kLeastStrength<float> = 0x1p-15f;

// Whether `current` gives way to what `previous` carries, and the strength it then takes.
template <class Sample>
constexpr bool Carries(Sample previous, Sample current, Sample& carried) {
  constexpr Sample kLeast = kLeastStrength<Sample>;
  if constexpr (std::is_same_v<Sample, float>) {
    // Unlike the integer depths, a strength of at most one step, 0 and below included, still
    // hands its data on to a position no stronger than that step.
    if (previous > kLeast) {
      carried = std::max(previous - kLeast, 0.0f);
      return current <= carried;
    }
    carried = kLeast;
    return current <= kLeast;
  } else {
    if (previous == 0) return false;
    carried = std::max<Sample>(previous - 1, kLeast);
    return current <= carried;
  }
}

}  // namespace

template <class Sample>
void PropagateStrength(Sample* strength, Sample* data, int32_t lineCount, int32_t lineLength,
                       ptrdiff_t lineStep, ptrdiff_t positionStep) {
  if (lineLength < 2) return;
  for (int32_t line = 0; line < lineCount; ++line) {
    Sample* s = RowAt(strength, line, lineStep);
    Sample* d = RowAt(data, line, lineStep);
    for (int32_t i = 1; i < lineLength; ++i) {
      Sample* nextS = RowAt(s, 1, positionStep);
      Sample* nextD = RowAt(d, 1, positionStep);
      Sample carried{};
      if (Carries(*s, *nextS, carried)) {
        *nextS = carried;
        *nextD = *d;
      }
      s = nextS;
      d = nextD;
    }
  }
}

template <class Sample>
void SpreadWithFalloff(Sample* plane, int32_t lineCount, int32_t lineLength, ptrdiff_t lineStep,
                       ptrdiff_t positionStep, Sample falloff) {
  if (lineLength < 1) return;
  for (int32_t line = 0; line < lineCount; ++line) {
    Sample* sample = RowAt(plane, line, lineStep);
    Sample value = *sample;
    for (int32_t i = 1; i < lineLength; ++i) {
      sample = RowAt(sample, 1, positionStep);
      value = value > falloff ? value - falloff : 0;
      if (value > *sample) {
        *sample = value;
      } else {
        value = *sample;
      }
    }
  }
}

template void PropagateStrength(uint8_t*, uint8_t*, int32_t, int32_t, ptrdiff_t, ptrdiff_t);
template void PropagateStrength(uint16_t*, uint16_t*, int32_t, int32_t, ptrdiff_t, ptrdiff_t);
template void PropagateStrength(float*, float*, int32_t, int32_t, ptrdiff_t, ptrdiff_t);
template void SpreadWithFalloff(uint8_t*, int32_t, int32_t, ptrdiff_t, ptrdiff_t, uint8_t);
template void SpreadWithFalloff(uint16_t*, int32_t, int32_t, ptrdiff_t, ptrdiff_t, uint16_t);

}  // namespace gvf::kernels
