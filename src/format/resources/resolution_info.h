#pragma once

#include <cstdint>

namespace gvf {

class SReadStream;
class SWriteStream;

// The resolution resource. Resolutions are dots per inch in 16.16 fixed point, whatever the units,
// which only say how the editor shows them.
struct ResolutionInfo {
  static constexpr uint32_t kSize = 16;
  static constexpr int32_t kDefaultResolution = 72 << 16;
  static constexpr uint16_t kInches = 1;
  static constexpr uint16_t kCentimetres = 2;

  // Reads no more than the `size` bytes of the resource. One that is too short to hold both
  // resolutions gives the defaults.
  static ResolutionInfo Read(SReadStream& stream, uint32_t size = kSize);
  void Write(SWriteStream& stream) const;

  int32_t horizontal = kDefaultResolution;
  uint16_t horizontalUnit = kInches;
  uint16_t widthUnit = kInches;
  int32_t vertical = kDefaultResolution;
  uint16_t verticalUnit = kInches;
  uint16_t heightUnit = kInches;
};

}  // namespace gvf
