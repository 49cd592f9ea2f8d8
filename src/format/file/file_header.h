#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "document/image/image_limits.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/image_mode.h"

namespace gvf {

class SReadStream;
class SWriteStream;

// Sections, and most things in them, begin with a length of this many bytes.
inline constexpr int64_t kLengthSize = sizeof(uint32_t);

// White in a 16-bit file.
inline constexpr uint16_t kStoredWhite16 = 65535;

// How the rows of a channel are stored.
enum class ChannelCompression : uint16_t {
  kRaw = 0,
  // A table of the packed sizes precedes the rows.
  kPackBits = 1,
  // Each row follows its own packed size.
  kPackBitsInlineCounts = 2,
};

inline constexpr int64_t kCompressionWordSize = sizeof(ChannelCompression);

// Bytes of one unpacked row.
constexpr int64_t RowBytes(int64_t width, int32_t depth) { return (width * depth + 7) / 8; }

// The first bytes of a layered file. Reading checks nothing, so any field may hold any number.
struct FileHeader {
  static constexpr int64_t kSize = 26;
  static constexpr uint32_t kSignature = FourCC("8BGV");
  static constexpr uint16_t kStandardVersion = 1;
  // Its section lengths mean nothing, so that it can be written without going back.
  static constexpr uint16_t kSequentialVersion = 3;

  // Whether a file begins with the signature, whatever its version and whatever follows.
  static bool BeginsWithSignature(std::span<const uint8_t> fileBytes);
  static FileHeader Read(SReadStream& stream);
  // For a caller that has already read the signature and the version.
  void ReadAfterVersion(SReadStream& stream);
  void Write(SWriteStream& stream) const;

  bool IsStandardVersion() const { return signature == kSignature && version == kStandardVersion; }
  bool HasValidSize() const {
    return rows >= 1 && rows <= kMaxImageSide && columns >= 1 && columns <= kMaxImageSide;
  }
  bool HasKnownMode() const;
  // The channels of the merged image that hold colour: an indexed image has one, and a multichannel
  // image none. 0 for an unknown mode.
  int32_t StoredColorChannels() const;

  uint32_t signature = kSignature;
  uint16_t version = kStandardVersion;
  std::array<uint8_t, 6> reserved{};
  uint16_t channels = 0;
  int32_t rows = 0;
  int32_t columns = 0;
  uint16_t depth = 8;
  ImageMode mode = ImageMode::kRGB;
};

// The colour-mode data of an indexed image: all reds, then all greens, then all blues.
using StoredPalette = std::array<std::array<uint8_t, 256>, 3>;
static_assert(sizeof(StoredPalette) == 768);

}  // namespace gvf
