/*
 * Turns a size into the lengths of the chamfer steps, scaled so that size + 1 pixels make the full
 * value and capped there.
 */
#include "effects/kernels/chamfer.h"

#include "foundation/math/saturate.h"

namespace gvf::fx {

ChamferWeights::ChamferWeights(Fixed size, int32_t fullValue)
    : full(fullValue), unit(fullValue / (FixedAsDouble(size) + 1)) {
  const auto weightOf = [this](double length) {
    return std::min(SaturateCast<int32_t>(length), full);
  };
  straight = weightOf(unit);
  diagonal = weightOf(1.414213562 * unit);
  // Taken from the truncated straight step, so it equals two of them exactly unless capped.
  doubleStraight = weightOf(2.0 * straight);
  knight = weightOf(2.236067977 * unit);
  doubleDiagonal = weightOf(2.828427125 * unit);
}

}  // namespace gvf::fx
