// Assembles layered files byte by byte, with no help from the code under test and none of its
// checks, so a fixture may be as wrong as a test likes. It needs only the standard library.
//
//   fixture::File file(fixture::kRGB, 4, 3);
//   file.merged = {fixture::Plane(12, 255), fixture::Plane(12, 0), fixture::Plane(12, 0)};
//   file.AddLayer("Sky", {0, 0, 4, 3}, file.merged).blendKey = "mul ";
//   Use(file.Build());

#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/byte_builder.h"

namespace gvf::fixture {

using Bytes = std::vector<uint8_t>;
// The rows of one channel as a file stores them unpacked: big-endian and without padding.
using Plane = Bytes;

enum Mode : uint16_t {
  kBitmap = 0,
  kGray = 1,
  kIndexed = 2,
  kRGB = 3,
  kCMYK = 4,
  kMultichannel = 7,
  kDuotone = 8,
  kLab = 9,
};
enum Compression : uint16_t { kRaw = 0, kPackBits = 1, kPackBitsInlineCounts = 2 };
enum ChannelID : int16_t { kRealUserMask = -3, kUserMask = -2, kTransparency = -1 };

// Stores 8-bit samples at a depth of 8, 16 or 32, from which they narrow to what they were.
inline Plane AtDepth(const Bytes& samples, int depth) {
  ByteBuilder out;
  for (const uint8_t sample : samples) {
    if (depth == 16) {
      // Repeats the byte in both halves: 200 becomes 51400, or 0xC8C8, whose high byte is 200
      // again.
      out.U16(sample * 257);
    } else if (depth == 32) {
      // Maps 0 to 255 onto 0.0 to 1.0 and stores the bits of the float, not a rounded integer.
      out.U32(std::bit_cast<uint32_t>(sample / 255.0f));
    } else {
      out.U8(sample);
    }
  }
  return out.Bytes();
}

// Any three equal bytes make a run, wherever they lie.
inline Bytes PackRow(const Bytes& row) {
  const auto runAt = [&](size_t start, size_t limit) {
    size_t end = start;
    while (end < std::min(row.size(), start + limit) && row[end] == row[start]) ++end;
    return end - start;
  };
  Bytes packed;
  for (size_t x = 0, count; x < row.size(); x += count) {
    // A run or a literal stretch ends at 128 bytes, the most that its one leading byte can
    // express.
    count = runAt(x, 128);
    // Two equal bytes stay in a literal stretch, which then grows until a run of three begins. The
    // row 7 7 1 2 2 2 becomes a literal of three bytes, 7 7 1, and a run of three 2s.
    const bool isRun = count >= 3;
    while (!isRun && count < 128 && x + count < row.size() && runAt(x + count, 3) < 3) ++count;
    // A literal of three bytes is led by 2 and a run of three by -2, stored as 0xFE. The longest
    // run gives -127, or 0x81, so 0x80 is not produced.
    packed.push_back(static_cast<uint8_t>(isRun ? 1 - count : count - 1));
    for (size_t i = 0; i < (isRun ? 1 : count); ++i) packed.push_back(row[x + i]);
  }
  return packed;
}

// The compression word, then the row sizes of all planes if they have a table, then all rows.
inline Bytes ImageData(const std::vector<Plane>& planes, int32_t rows, uint16_t compression) {
  const bool packed = compression == kPackBits || compression == kPackBitsInlineCounts;
  ByteBuilder out;
  // Kept apart from `out` so that with kPackBits the row sizes of all planes gather ahead of the
  // first row. With kPackBitsInlineCounts each size goes in here, right before its row.
  ByteBuilder data;
  out.U16(compression);
  for (const Plane& plane : planes) {
    if (!packed) data.Append(plane);
    for (int32_t y = 0; packed && y < rows; ++y) {
      // The row width comes from the plane's size, not from any stated width: 12 bytes in 3 rows
      // make 4 per row. Bytes left over by the division are not written. With 0 rows the loop
      // doesn't run, so nothing divides by zero.
      const size_t rowBytes = plane.size() / rows;
      const Bytes row = PackRow({plane.data() + y * rowBytes, plane.data() + (y + 1) * rowBytes});
      (compression == kPackBits ? out : data).U16(row.size());
      data.Append(row);
    }
  }
  return out.Append(data.Bytes()).Bytes();
}

inline Bytes PaddedTo(size_t multiple, Bytes bytes) {
  while (bytes.size() % multiple != 0) bytes.push_back(0);
  return bytes;
}

// Counts exactly what it is given, so padding added before the call is part of the length and
// padding added afterwards is not.
inline Bytes WithLength(const Bytes& bytes) {
  return ByteBuilder().U32(bytes.size()).Append(bytes).Bytes();
}

// The length takes one byte, so the text must not exceed 255 bytes. Empty text still gives one
// zero byte.
inline Bytes PascalString(std::string_view text) {
  return ByteBuilder().U8(text.size()).Text(text).Bytes();
}

// A 32-bit count and the units.
inline Bytes UnicodeText(std::u16string_view text) {
  ByteBuilder out;
  out.U32(text.size());
  for (const char16_t unit : text) out.U16(unit);
  return out.Bytes();
}

struct Rect {
  // Subtracts in 64 bits, since extreme coordinates in a fixture could overflow a 32-bit
  // difference.
  int32_t Height() const { return static_cast<int32_t>(int64_t{bottom} - top); }
  // Written as top, left, bottom, right, while the members, and so braced initializers, go left,
  // top, right, bottom.
  Bytes Build() const { return ByteBuilder().U32(top).U32(left).U32(bottom).U32(right).Bytes(); }

  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct Resource {
  Bytes Build() const {
    ByteBuilder out;
    out.Text(signature).U16(id).Append(PaddedTo(2, PascalString(name)));
    // The size leaves out the padding: 5 bytes of data state 5 and take up 6. A claimed size
    // changes only the stated number, not the bytes that follow.
    return out.U32(claimedSize.value_or(data.size())).Append(PaddedTo(2, data)).Bytes();
  }

  int32_t id = 0;
  Bytes data{};
  std::string name{};
  std::string signature = "8BIM";
  std::optional<uint32_t> claimedSize{};
};

// In dots per inch.
inline Resource ResolutionResource(double horizontal, double vertical) {
  ByteBuilder out;
  for (const double dpi : {horizontal, vertical}) {
    // Fixed point with 16 fractional bits: 72 is stored as 72 * 65536 = 4718592.
    out.U32(static_cast<uint32_t>(dpi * 65536)).U16(1).U16(1);
  }
  return {1005, out.Bytes()};
}

inline Resource VersionResource(bool hasRealMergedData, uint32_t fileVersion = 1) {
  ByteBuilder out;
  out.U32(1).U8(hasRealMergedData).Append(UnicodeText(u"Writer")).Append(UnicodeText(u"Reader"));
  return {1057, out.U32(fileVersion).Bytes()};
}

// A tagged block of a layer or of the document.
struct Block {
  Bytes Build() const {
    const uint64_t length = claimedLength.value_or(data.size());
    ByteBuilder out;
    out.Text(signature).Text(key);
    // The "lnkD" key alone takes a 64-bit length. The data isn't padded here; BuildLayerSection
    // pads the document's blocks, while a layer's blocks are written as they are.
    return (key == "lnkD" ? out.U64(length) : out.U32(length)).Append(data).Bytes();
  }

  std::string key{};
  Bytes data{};
  std::string signature = "8BIM";
  std::optional<uint64_t> claimedLength{};
};

struct Channel {
  int16_t id = 0;
  Plane plane{};
  // The layer's, unless given.
  std::optional<uint16_t> compression{};
  std::optional<uint32_t> claimedLength{};
};

struct Mask {
  Rect bounds{};
  uint8_t defaultColor = 0;
  uint8_t flags = 0;
};

struct Layer {
  static constexpr uint8_t kHiddenFlag = 2;

  Layer& AddChannel(int16_t id, Plane plane) {
    channels.push_back({id, std::move(plane)});
    return *this;
  }
  Layer& AddBlock(std::string key, Bytes data) {
    blocks.push_back({std::move(key), std::move(data)});
    return *this;
  }
  Layer& SetMask(const Mask& userMask, Plane plane) {
    mask = userMask;
    return AddChannel(kUserMask, std::move(plane));
  }

  Bytes BuildChannel(const Channel& channel) const {
    // A mask's plane has the height of its own rectangle, which ImageData needs to split it into
    // rows. Without that mask set, the layer's bounds serve instead.
    const Rect area = channel.id == kUserMask && mask           ? mask->bounds
                      : channel.id == kRealUserMask && realMask ? realMask->bounds
                                                                : bounds;
    // A channel without samples still has its compression word, so its length is 2 and not 0.
    if (channel.plane.empty()) return ImageData({}, 0, kRaw);
    return ImageData({channel.plane}, area.Height(), channel.compression.value_or(compression));
  }

  Bytes BuildMaskData() const {
    if (!mask) return {};
    ByteBuilder out;
    out.Append(mask->bounds.Build()).U8(mask->defaultColor).U8(mask->flags);
    // Without a real mask the data is 16 + 1 + 1 + 2 = 20 bytes, and with one 18 + 1 + 1 + 16 =
    // 36. The real mask puts its flags before its color, the reverse of the user mask, and is left
    // out altogether when there is no user mask.
    if (!realMask) return out.U16(0).Bytes();
    return out.U8(realMask->flags)
        .U8(realMask->defaultColor)
        .Append(realMask->bounds.Build())
        .Bytes();
  }

  Bytes BuildRecord() const {
    ByteBuilder extra;
    extra.Append(WithLength(BuildMaskData())).Append(WithLength(blendingRanges));
    extra.Append(PaddedTo(4, PascalString(name)));
    for (const Block& block : blocks) extra.Append(block.Build());

    ByteBuilder out;
    out.Append(bounds.Build()).U16(channels.size());
    for (const Channel& channel : channels) {
      // The length includes the compression word. It is found by building the channel, which
      // BuildLayerInfo does again for the data, so BuildChannel must give the same bytes both
      // times.
      out.U16(channel.id).U32(channel.claimedLength.value_or(BuildChannel(channel).size()));
    }
    out.Text(blendSignature).Text(blendKey).U8(opacity).U8(clipped).U8(flags).U8(0);
    return out.Append(WithLength(extra.Bytes())).Bytes();
  }

  std::string name{};
  Rect bounds{};
  std::vector<Channel> channels{};
  uint16_t compression = kPackBits;
  std::string blendSignature = "8BIM";
  std::string blendKey = "norm";
  uint8_t opacity = 255;
  bool clipped = false;
  uint8_t flags = 0;
  std::optional<Mask> mask{};
  std::optional<Mask> realMask{};
  Bytes blendingRanges{};
  std::vector<Block> blocks{};
};

struct File {
  File(uint16_t mode, uint32_t width, uint32_t height, uint16_t depth = 8)
      : mode(mode), width(width), height(height), depth(depth) {}

  // On top of the others, with channels numbered from 0. The reference stays valid.
  Layer& AddLayer(std::string name, const Rect& bounds = {},
                  const std::vector<Plane>& colors = {}) {
    Layer& layer = layers.emplace_back(Layer{std::move(name), bounds});
    // The size before each addition serves as the ID, which numbers the planes 0, 1, 2.
    for (const Plane& plane : colors) layer.AddChannel(layer.channels.size(), plane);
    return layer;
  }

  Bytes BuildHeader() const {
    ByteBuilder out;
    out.Text(signature).U16(version).U32(0).U16(0).U16(claimedChannels.value_or(merged.size()));
    return out.U32(height).U32(width).U16(depth).U16(mode).Bytes();
  }

  // The three sections are given without their lengths.
  Bytes BuildResources() const {
    ByteBuilder out;
    for (const Resource& resource : resources) out.Append(resource.Build());
    return out.Bytes();
  }

  Bytes BuildLayerInfo() const {
    // Version 3 writes a layer count even when it is 0, so its layer section isn't empty.
    if (layers.empty() && version != 3) return {};
    ByteBuilder out;
    // The negation wraps around and its low 16 bits are the two's complement count: 2 layers
    // become 0xFFFE, read as -2.
    out.U16(mergedHasTransparency ? -layers.size() : layers.size());
    for (const Layer& layer : layers) out.Append(layer.BuildRecord());
    // A second pass, because all records come before the first channel's data, and both follow the
    // same order of layers and channels.
    for (const Layer& layer : layers) {
      for (const Channel& channel : layer.channels) out.Append(layer.BuildChannel(channel));
    }
    // Padded before BuildLayerSection measures it, so here the padding counts toward the length.
    return PaddedTo(2, out.Bytes());
  }

  Bytes BuildLayerSection() const {
    const Bytes layerInfo = BuildLayerInfo();
    if (layerInfo.empty() && globalMask.empty() && blocks.empty()) return {};
    ByteBuilder out;
    out.Append(WithLength(layerInfo)).Append(WithLength(globalMask));
    for (const Block& block : blocks) out.Append(PaddedTo(4, block.Build()));
    return out.Bytes();
  }

  Bytes Build() const {
    ByteBuilder out;
    out.Append(BuildHeader()).Append(WithLength(colorModeData));
    out.Append(WithLength(BuildResources())).Append(WithLength(BuildLayerSection()));
    return out.Append(ImageData(merged, height, compression)).Bytes();
  }

  std::string signature = "8BGV";
  uint16_t version = 1;
  uint16_t mode;
  uint32_t width;
  uint32_t height;
  uint16_t depth;
  std::optional<uint16_t> claimedChannels;  // In place of the number of merged planes.
  Bytes colorModeData;
  std::vector<Resource> resources;

  // A deque, because a vector would move its layers as it grows and invalidate the references that
  // AddLayer returned.
  std::deque<Layer> layers;  // From the bottom.
  // Said by the sign of the layer count, so it takes a layer.
  bool mergedHasTransparency = false;
  Bytes globalMask;
  std::vector<Block> blocks;

  uint16_t compression = kPackBits;
  std::vector<Plane> merged;
};

}  // namespace gvf::fixture
