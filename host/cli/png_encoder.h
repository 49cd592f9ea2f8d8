// 8-bit sRGB pictures with transparency as PNG files. Every picture that the tools write goes
// through here, so that one document gives the same chunks whichever tool shows it.

#pragma once

#include <png.h>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace gvf::host {

// Takes a picture row by row from the top, so that it need never be held whole, and hands the
// file's bytes to its sink as they are made. Rows hold straight red, green, blue and opacity, in
// sRGB as a relative colorimetric conversion makes it. Failures are HostErrors.
class PNGEncoder {
 public:
  using Sink = std::function<void(std::span<const uint8_t> bytes)>;

  // Pixels per inch each way, stated in pixels per metre, rounded, and at least 1 for any
  // resolution above 0. A picture of none, or of one that is not above 0, says nothing of its size
  // on paper.
  struct Resolution {
    double horizontal = 0;
    double vertical = 0;
  };

  PNGEncoder(int32_t width, int32_t height, Resolution resolution, Sink sink);
  PNGEncoder(const PNGEncoder&) = delete;
  PNGEncoder& operator=(const PNGEncoder&) = delete;
  ~PNGEncoder();

  // Whole rows, as many as `rgba` holds.
  void WriteRows(std::span<const uint8_t> rgba);
  // After the last row.
  void Finish();

 private:
  const size_t rowBytes_;
  Sink sink_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// A whole picture's file.
std::vector<uint8_t> EncodePNG(int32_t width, int32_t height, PNGEncoder::Resolution resolution,
                               std::span<const uint8_t> rgba);

}  // namespace gvf::host
