// The colours in which inks are shown where their colour book is not at hand. Both readers take no
// more than the `size` bytes of the resource, whatever count it claims.

#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "color/values/shared_color.h"

namespace gvf {

struct DuotoneAltColors {
  static constexpr uint16_t kMaxInks = 4;

  static DuotoneAltColors Read(SReadStream& stream, uint32_t size);

  uint16_t version = 0;
  uint16_t count = 0;  // Of the colours held.
  std::array<SharedColor, kMaxInks> colors;
};

struct SpotAltColor {
  uint32_t channelID = 0;
  SharedColor color;
};

class SpotAltColorArray {
 public:
  // That of a file without the resource.
  SpotAltColorArray() = default;
  SpotAltColorArray(SReadStream& stream, uint32_t size);

  bool IsLoaded() const { return loaded_; }
  uint16_t GetVersion() const { return version_; }
  int32_t GetCount() const { return static_cast<int32_t>(entries_.size()); }
  // An index outside the count throws AssertionFailedException.
  const SpotAltColor& GetEntry(int32_t index) const;
  // The first entry of that channel, or null.
  const SpotAltColor* Find(uint32_t channelID) const;

 private:
  bool loaded_ = false;
  uint16_t version_ = 0;
  std::vector<SpotAltColor> entries_;
};

}  // namespace gvf
