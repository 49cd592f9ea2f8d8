#pragma once

#include <cstdint>

namespace gvf {

class SReadStream;
class SWriteStream;

// The fixed part of a thumbnail resource, which a JPEG stream follows. Readers look only at the
// format; the other fields describe the picture for programs that show it without decoding.
struct ThumbnailHeader {
  static constexpr int64_t kSize = 28;
  static constexpr uint32_t kJPEGFormat = 1;  // JPEG data of an RGB picture follows
  static constexpr uint16_t kBitsPerPixel = 24;
  static constexpr uint16_t kPlanes = 1;

  // The header of a JPEG picture of that size, whose stream is not yet written.
  static ThumbnailHeader ForJPEG(int32_t width, int32_t height);

  static ThumbnailHeader Read(SReadStream& stream);
  void Write(SWriteStream& stream) const;

  // The offset of `jpegSize` from the start of the header.
  static constexpr int64_t kJPEGSizeOffset = 20;

  uint32_t format = kJPEGFormat;
  int32_t width = 0;
  int32_t height = 0;
  // Rows of 24-bit pixels padded to 32 bits, and all of them.
  int32_t rowBytes = 0;
  int32_t totalSize = 0;
  int32_t jpegSize = 0;
  uint16_t bitsPerPixel = kBitsPerPixel;
  uint16_t planes = kPlanes;
};

}  // namespace gvf
