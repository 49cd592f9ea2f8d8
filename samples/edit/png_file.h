// 8-bit RGBA pictures as PNG bytes.

#pragma once

#include <cstdint>
#include <vector>

namespace gvf::edit {

// `rgba` holds straight red, green, blue and opacity, row after row.
std::vector<uint8_t> EncodePNG(int32_t width, int32_t height, const std::vector<uint8_t>& rgba);

}  // namespace gvf::edit
