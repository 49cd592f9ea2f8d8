#pragma once

#include <cstddef>
#include <cstdint>

namespace gvf {

// A plane of any depth, which may be one channel of interleaved pixels. A step of 0 makes all rows,
// or all columns, the same samples.
template <class Void>
struct BasicPlaneDescriptor {
  Void* data;
  int32_t rows;
  ptrdiff_t rowBytes;
  int32_t cols;
  ptrdiff_t colBytes;

  // Sample is const for a ConstPlaneDescriptor. Steps are rounded toward zero to whole samples.
  template <class Sample>
  Sample& At(ptrdiff_t row, ptrdiff_t col) const {
    constexpr auto kSize = static_cast<ptrdiff_t>(sizeof(Sample));
    return static_cast<Sample*>(data)[row * (rowBytes / kSize) + col * (colBytes / kSize)];
  }
};

using PlaneDescriptor = BasicPlaneDescriptor<void>;
using ConstPlaneDescriptor = BasicPlaneDescriptor<const void>;

// The same for one bit to a pixel.
template <class Byte>
struct BasicBitmapDescriptor {
  Byte* data;
  int32_t rows;
  ptrdiff_t rowBytes;
  int32_t cols;
  ptrdiff_t colBits;
  int32_t bitOffset;  // Of the first column.

  Byte* Row(ptrdiff_t row) const { return data + row * rowBytes; }
  ptrdiff_t BitOf(ptrdiff_t col) const { return bitOffset + col * colBits; }
};

using BitmapDescriptor = BasicBitmapDescriptor<uint8_t>;
using ConstBitmapDescriptor = BasicBitmapDescriptor<const uint8_t>;

}  // namespace gvf
