#pragma once

#include <algorithm>
#include <cstdint>

#include "pixels/neighborhood/sample_rows.h"

namespace gvf::fx {

// Fades an effect out toward the edge of its reach, whatever its contour does there. All in 8.8.
class ToeRamp {
 public:
  explicit ToeRamp(int32_t threshold)
      : threshold_(threshold), slope_((uint32_t{kFull88} << 16) / std::max(threshold, 1)) {}

  // Where `limit` is below the threshold, the value is held under a ramp from 0 to full scale.
  uint32_t Limit(uint32_t value, uint16_t limit) const {
    return limit < threshold_ ? std::min(value, (limit * slope_) >> 16) : value;
  }

 private:
  int32_t threshold_;
  uint32_t slope_;
};

}  // namespace gvf::fx
