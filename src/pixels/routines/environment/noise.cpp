#include "pixels/routines/environment/noise.h"

#include <array>
#include <functional>

#include "foundation/math/park_miller.h"

namespace gvf {

void BuildNoiseTable() {
  // Made as the library is compiled, so that a start spends nothing on it. Aligned, so that the
  // words of the readers that take two bytes a sample lie on even addresses.
  alignas(uint16_t) static constexpr auto kTable = [] {
    std::array<uint8_t, kNoiseTableSize> table{};
    int32_t seed = 1129900996;
    for (uint8_t& byte : table) {
      seed = ParkMillerStep(seed);
      byte = static_cast<uint8_t>(seed >> 8);
    }
    return table;
  }();
  SetNoiseTable(kTable.data(), kNoiseTableSize, kNoiseCycle);
}

void SetNoiseTable(const uint8_t* base, uint32_t size, uint32_t cycle) {
  SharedNoise() = {.base = base,
                   .cursor = base,
                   .end = base + cycle,
                   .size = size,
                   .cycle = cycle,
                   .runBytes = std::bit_floor(size - cycle)};
}

void SetNoiseCursor(const uint8_t* cursor) {
  NoiseState& noise = SharedNoise();
  const std::less<const uint8_t*> before;
  noise.cursor = !before(cursor, noise.base) && before(cursor, noise.end) ? cursor : noise.base;
}

}  // namespace gvf
