// 8-bit RGBA pictures as PNG bytes.

#pragma once

#include <png.h>

#include <cstdint>
#include <span>
#include <vector>

namespace gvf::edit {

// Takes a picture row by row from the top, so that it need never be held whole. Rows hold
// straight red, green, blue and opacity.
class PNGEncoder {
 public:
  PNGEncoder(int32_t width, int32_t height);
  PNGEncoder(const PNGEncoder&) = delete;
  PNGEncoder& operator=(const PNGEncoder&) = delete;
  ~PNGEncoder();

  // Whole rows, as many as `rgba` holds.
  void WriteRows(std::span<const uint8_t> rgba);
  // After the last row.
  std::vector<uint8_t> Finish();

 private:
  const size_t rowBytes_;
  std::vector<uint8_t> out_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// `rgba` holds straight red, green, blue and opacity, row after row.
std::vector<uint8_t> EncodePNG(int32_t width, int32_t height, const std::vector<uint8_t>& rgba);

}  // namespace gvf::edit
