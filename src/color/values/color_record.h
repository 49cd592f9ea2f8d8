#pragma once

#include <array>
#include <cstdint>

#include "foundation/image_mode.h"

namespace gvf {

// Full ink and full lightness in the editor's encoding: hundredths of a percent.
inline constexpr int32_t kFullPercent = 10000;
// The reach of Lab's a and b to either side of neutral, in hundredths.
inline constexpr int32_t kLabChromaLimit = 12800;

// A colour as a space code and four components. Codes without a name are kept as they are.
//
// The editor's encoding, which is the one kept and stored:
//   RGB, HSB    0..65535 each; a hue of 65536 would be 360 degrees
//   CMYK, gray  signed ink, nominally 0..10000
//   Lab         L 0..10000; a and b signed, -12800..12800
// The engine's encoding, in which colours are converted, spans 0..65535 throughout: inks are
// inverted (65535 is no ink), and a and b are centred on 32768.
struct ColorRecord {
  constexpr ColorRecord() = default;
  // Keeps the low 16 bits of each component, so that signed ones can be given as they are.
  constexpr ColorRecord(ColorRecordSpace code, int32_t c0, int32_t c1 = 0, int32_t c2 = 0,
                        int32_t c3 = 0)
      : space(code),
        components{static_cast<uint16_t>(c0), static_cast<uint16_t>(c1), static_cast<uint16_t>(c2),
                   static_cast<uint16_t>(c3)} {}

  constexpr int32_t Signed(int index) const { return static_cast<int16_t>(components[index]); }

  bool operator==(const ColorRecord&) const = default;

  ColorRecordSpace space = ColorRecordSpace::kRGB;
  std::array<uint16_t, 4> components{};
};

// Between the two encodings. A component outside its nominal range is pinned.
uint16_t EngineComponent(const ColorRecord& editorRecord, int index);
ColorRecord ToEngineEncoding(const ColorRecord& editorRecord);
ColorRecord FromEngineEncoding(const ColorRecord& engineRecord);

// A value of 0..65535 as a byte, rounded.
constexpr uint8_t EngineComponentToByte(uint16_t value) { return (value * 255 + 32768) / 65535; }

constexpr uint32_t Div10000(uint32_t value) { return value / 10000; }

}  // namespace gvf
