#include <algorithm>

#include "fuzz/targets/targets.h"
#include "jpeg/codec/jpeg_error.h"
#include "jpeg/format/jpeg_memory_codec.h"

namespace gvf::fuzz {
namespace {

// Frames larger than this are legal, but would need more memory than a fuzzer grants.
constexpr int64_t kLargestArea = int64_t{1} << 24;

// The area of the first frame header, or 0.
int64_t FrameArea(Input input) {
  for (size_t i = 0; i + 9 < input.size(); ++i) {
    if (input[i] == 0xFF && input[i + 1] >= 0xC0 && input[i + 1] <= 0xC2) {
      const int64_t height = input[i + 5] << 8 | input[i + 6];
      const int64_t width = input[i + 7] << 8 | input[i + 8];
      return width * height;
    }
  }
  return 0;
}

}  // namespace

void DecodeJPEG(Input input) {
  if (FrameArea(input) > kLargestArea) return;
  for (const bool elevenBit : {true, false}) {
    Attempt<JPEGFailure>([&] {
      const JPEGImage image = JPEGDecodeToImage(input, {elevenBit});
      if (image.pixels.size() !=
          size_t(image.width) * size_t(image.height) * size_t(image.components))
        std::abort();
    });
  }
}

}  // namespace gvf::fuzz
