#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/byte_builder.h"

namespace gvf {

// A caption resource: the record's version, then a caption whose length field says `claimed`
// bytes, followed by the caption's own bytes.
inline std::vector<uint8_t> CaptionRecord(std::string_view caption, uint16_t claimed) {
  return ByteBuilder()
      .U16(0x1C02)
      .U8(0)
      .U16(2)
      .U16(2)
      .U16(0x1C02)
      .U8(120)
      .U16(claimed)
      .Text(caption)
      .Bytes();
}

inline std::vector<uint8_t> CaptionRecord(std::string_view caption) {
  return CaptionRecord(caption, static_cast<uint16_t>(caption.size()));
}

// A caption resource that cannot be read: a caption that claims 5,000 bytes and holds 13.
inline std::vector<uint8_t> DamagedCaptionRecord() { return CaptionRecord("short caption", 5000); }

}  // namespace gvf
