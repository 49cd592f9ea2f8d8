// The parts of a file that describe its extra channels, inks and paths.

#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/gvf_builder.h"
#include "tests/support/random.h"

namespace gvf::fixture {

// A flat file of noise, at a depth of 8.
inline File NoiseFile(Mode mode, int32_t width, int32_t height, int32_t channels,
                      uint64_t seed = 1) {
  Random random(seed);
  File file(mode, width, height);
  for (int32_t i = 0; i < channels; ++i) file.merged.push_back(random.Bytes(width * height));
  return file;
}

// Makes the first extra channel the stored composite's transparency.
inline void MarkTransparency(File& file) {
  file.AddLayer("Only");
  file.mergedHasTransparency = true;
}

struct StoredColor {
  Bytes Build() const { return ByteBuilder().U16(space).U16(c0).U16(c1).U16(c2).U16(c3).Bytes(); }

  int32_t space = 0;
  int32_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
};

struct ExtraChannel {
  static constexpr uint8_t kSpot = 2;

  std::string name;
  uint8_t kind = 0;
  StoredColor color{};
};

// Adds their names and their display records, each with an opacity of 40 percent.
inline void DescribeChannels(File& file, const std::vector<ExtraChannel>& channels) {
  ByteBuilder names;
  ByteBuilder records;
  for (const ExtraChannel& channel : channels) {
    names.Append(PascalString(channel.name));
    records.Append(channel.color.Build()).U16(40).U8(channel.kind).U8(0);
  }
  file.resources.push_back({1006, names.Bytes()});
  file.resources.push_back({1007, records.Bytes()});
}

struct Ink {
  std::string name;
  StoredColor color{};
  std::vector<int32_t> curve = {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1000};
};

// The colour-mode data of a duotone file.
inline Bytes DuotoneData(std::vector<Ink> inks) {
  ByteBuilder out;
  out.U16(1).U16(inks.size());
  inks.resize(4);
  for (const Ink& ink : inks) out.Append(ink.color.Build());
  for (const Ink& ink : inks) {
    Bytes name = PascalString(ink.name);
    name.resize(64);
    out.Append(name);
  }
  for (const Ink& ink : inks) {
    for (const int32_t value : ink.curve) out.U16(value);
    out.U16(0);
  }
  return out.Append(Bytes(2 + 11 * 10)).Bytes();
}

// As a path's records spell it.
enum StoredOperation { kPathExclude = 0, kPathAdd = 1, kPathSubtract = 2, kPathIntersect = 3 };

// The records of a path with a rectangle for each component, in a square image.
inline Bytes RectanglesPath(const std::vector<std::pair<Rect, StoredOperation>>& components,
                            int32_t imageSide) {
  ByteBuilder out;
  out.U16(6).Append(Bytes(24)).U16(8).Append(Bytes(24));
  for (const auto& [rect, operation] : components) {
    out.U16(0).U16(4).U16(operation).U16(1).Append(Bytes(18));
    const std::pair<int64_t, int64_t> corners[] = {{rect.top, rect.left},
                                                   {rect.top, rect.right},
                                                   {rect.bottom, rect.right},
                                                   {rect.bottom, rect.left}};
    for (const auto& [y, x] : corners) {
      out.U16(2);
      for (int i = 0; i < 3; ++i) out.U32((y << 24) / imageSide).U32((x << 24) / imageSide);
    }
  }
  return out.Bytes();
}

}  // namespace gvf::fixture
