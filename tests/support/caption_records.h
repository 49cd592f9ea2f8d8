#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/byte_builder.h"

namespace gvf {

// A caption resource that cannot be read: the record's version, then a caption that claims 5,000
// bytes and holds 13.
inline std::vector<uint8_t> DamagedCaptionRecord() {
  return ByteBuilder()
      .U16(0x1C02)
      .U8(0)
      .U16(2)
      .U16(2)
      .U16(0x1C02)
      .U8(120)
      .U16(5000)
      .Text("short caption")
      .Bytes();
}

}  // namespace gvf
