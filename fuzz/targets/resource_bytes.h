// The body of an image resource as a vector, the form in which targets take their input.

#pragma once

#include <cstdint>
#include <vector>

#include "format/resources/image_resource_data.h"

namespace gvf::fuzz {

inline std::vector<uint8_t> BytesOf(const ImageResourceData& data) {
  std::vector<uint8_t> bytes(data.GetSize());
  data.GetBuffer().Read(0, data.GetSize(), bytes.data());
  return bytes;
}

}  // namespace gvf::fuzz
