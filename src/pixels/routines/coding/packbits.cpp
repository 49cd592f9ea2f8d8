#include "pixels/routines/coding/packbits.h"

#include <algorithm>
#include <cstring>

#include "pixels/routines/planes/copy_fill.h"
#include "pixels/routines/row_loops.h"
#include "pixels/routines/vectorized.h"

namespace gvf::routines {
namespace {

constexpr int32_t kMaxCodeItems = 128;
constexpr int8_t kSpareHeader = -128;

constexpr uint8_t LiteralHeader(int32_t items) { return items - 1; }
constexpr uint8_t RunHeader(int32_t items) { return 1 - items; }
constexpr int32_t ItemsOf(int8_t header) { return header >= 0 ? header + 1 : 1 - header; }

template <class Item>
Item ItemAt(const uint8_t* items, ptrdiff_t index) {
  return LoadSample<Item>(items + index * sizeof(Item));
}

// How many of the first `limit` items equal the first.
template <class Item>
int32_t RunLength(const uint8_t* items, int32_t limit) {
  int32_t length = 1;
  while (length < limit && ItemAt<Item>(items, length) == ItemAt<Item>(items, 0)) ++length;
  return length;
}

// How many items, at most one code's worth, come before the first three equal ones.
template <class Item>
int32_t LiteralLength(const uint8_t* items, int32_t available) {
  const int32_t limit = std::min(available, kMaxCodeItems);
  // Any three equal items include a pair that starts at an odd index.
  for (int32_t i = 1; i <= limit && i + 1 < available; i += 2) {
    const Item item = ItemAt<Item>(items, i);
    if (item != ItemAt<Item>(items, i + 1)) continue;
    if (item == ItemAt<Item>(items, i - 1)) return i - 1;
    if (i + 2 < available && item == ItemAt<Item>(items, i + 2)) return i;
  }
  return limit;
}

// Calls emit(header, data, dataSize) for each code of a row. Two equal bytes make a run only where
// a code starts anyway; it takes three to end a literal.
template <class Emit>
void ForEachCode(const uint8_t* row, int32_t cols, Emit emit) {
  for (int32_t x = 0; x < cols;) {
    const int32_t available = std::min(cols - x, kMaxCodeItems - x % kMaxCodeItems);
    int32_t length = RunLength<uint8_t>(row + x, available);
    if (length > 1) {
      emit(RunHeader(length), row + x, 1);
    } else {
      length = LiteralLength<uint8_t>(row + x, available);
      emit(LiteralHeader(length), row + x, length);
    }
    x += length;
  }
}

void WriteCode(uint8_t*& output, uint8_t header, const uint8_t* data, size_t dataSize) {
  *output = header;
  std::memcpy(output + 1, data, dataSize);
  output += 1 + dataSize;
}

// While the longest code fits both the input and the output, nothing needs checking, and copies and
// fills can have one of two fixed sizes that need no call: later codes overwrite the excess. Stops
// at the spare header.
void DecodeWhileRoomy(const uint8_t*& input, const uint8_t* inputEnd, uint8_t*& output,
                      const uint8_t* outputEnd) {
  constexpr int32_t kShortCode = 32;
  const uint8_t* in = input;
  uint8_t* out = output;
  while (inputEnd - in > kMaxCodeItems && outputEnd - out >= kMaxCodeItems) {
    const auto header = static_cast<int8_t>(*in);
    if (header >= 0) {
      std::memcpy(out, in + 1, kShortCode);
      if (header >= kShortCode) {
        std::memcpy(out + kShortCode, in + 1 + kShortCode, kMaxCodeItems - kShortCode);
      }
      out += header + 1;
      in += header + 2;
    } else {
      if (header == kSpareHeader) break;
      const uint8_t value = in[1];
      std::memset(out, value, kShortCode);
      if (1 - header > kShortCode) {
        for (int32_t i = kShortCode; i < kMaxCodeItems; i += kShortCode) {
          std::memset(out + i, value, kShortCode);
        }
      }
      out += 1 - header;
      in += 2;
    }
  }
  input = in;
  output = out;
}

enum class SpareHeader { kSkip, kLongestRun };
enum class Overrun { kFail, kCut };

bool DecodeBytes(const uint8_t* in, const uint8_t* inputEnd, uint8_t* out, const uint8_t* outputEnd,
                 SpareHeader spareHeader, Overrun overrun = Overrun::kFail) {
  return Vectorized([=]() mutable {
    for (;;) {
      DecodeWhileRoomy(in, inputEnd, out, outputEnd);
      if (out >= outputEnd) return true;
      if (in >= inputEnd) return false;
      const auto header = static_cast<int8_t>(*in++);
      if (header == kSpareHeader && spareHeader == SpareHeader::kSkip) continue;

      const ptrdiff_t count = std::min<ptrdiff_t>(ItemsOf(header), outputEnd - out);
      if (count < ItemsOf(header) && overrun == Overrun::kFail) return false;
      const ptrdiff_t dataSize = header >= 0 ? count : 1;
      if (dataSize > inputEnd - in) return false;
      if (header >= 0) {
        CopyBytes(in, out, count);
      } else {
        FillBytes(out, count, *in);
      }
      in += dataSize;
      out += count;
    }
  });
}

}  // namespace

void PackBitsRowSizes(const uint8_t* src, uint32_t* sizes, int32_t rows, int32_t cols,
                      ptrdiff_t srcRowBytes) {
  for (int32_t y = 0; y < rows; ++y) {
    uint32_t size = 0;
    ForEachCode(RowAt(src, y, srcRowBytes), cols,
                [&](uint8_t, const uint8_t*, int32_t dataSize) { size += 1 + dataSize; });
    sizes[y] += size;
  }
}

void PackBitsEncodeRows(const uint8_t* src, uint8_t** outputs, int32_t rows, int32_t cols,
                        ptrdiff_t srcRowBytes) {
  for (int32_t y = 0; y < rows; ++y) {
    ForEachCode(RowAt(src, y, srcRowBytes), cols,
                [&](uint8_t header, const uint8_t* data, int32_t dataSize) {
                  WriteCode(outputs[y], header, data, dataSize);
                });
  }
}

void PackBitsConstantRowSizes(uint32_t* sizes, int32_t rows, int32_t cols) {
  const uint32_t codes = cols < 1 ? 0 : (cols - 1) / kMaxCodeItems + 1;
  for (int32_t y = 0; y < rows; ++y) sizes[y] += 2 * codes;
}

void PackBitsEncodeConstantRows(uint8_t value, uint8_t** outputs, int32_t rows, int32_t cols) {
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t rest = cols; rest > 0; rest -= kMaxCodeItems) {
      WriteCode(outputs[y], RunHeader(std::min(rest, kMaxCodeItems)), &value, 1);
    }
  }
}

bool PackBitsDecodeRows(const uint8_t* const* inputs, uint8_t* dst, int32_t rows, int32_t cols,
                        ptrdiff_t dstRowBytes, const uint8_t* inputEnd) {
  if (cols < 1) return true;
  for (int32_t y = 0; y < rows; ++y) {
    uint8_t* row = RowAt(dst, y, dstRowBytes);
    if (!DecodeBytes(inputs[y], inputEnd, row, row + cols, SpareHeader::kSkip)) return false;
  }
  return true;
}

bool PackBitsDecodeRowStart(const uint8_t* input, const uint8_t* inputEnd, uint8_t* dst,
                            int32_t cols) {
  return cols < 1 ||
         DecodeBytes(input, inputEnd, dst, dst + cols, SpareHeader::kSkip, Overrun::kCut);
}

bool PackBitsDecode(const uint8_t* input, uint8_t* output, int32_t inputLength,
                    int32_t outputLength) {
  return outputLength >= 0 && DecodeBytes(input, input + std::max(inputLength, 0), output,
                                          output + outputLength, SpareHeader::kLongestRun);
}

void PackBitsEncode16(const uint8_t*& input, uint8_t*& output, int16_t count) {
  for (int32_t rest = count; rest > 0;) {
    int32_t length = LiteralLength<uint16_t>(input, rest);
    if (length > 0) {
      WriteCode(output, LiteralHeader(length), input, length * sizeof(uint16_t));
    } else {
      length = RunLength<uint16_t>(input, std::min(rest, kMaxCodeItems));
      WriteCode(output, RunHeader(length), input, sizeof(uint16_t));
    }
    input += length * sizeof(uint16_t);
    rest -= length;
  }
}

bool PackBitsDecode16(const uint8_t*& input, uint8_t*& output, int16_t count,
                      const uint8_t* inputEnd) {
  const uint8_t* in = input;
  uint8_t* out = output;
  for (int32_t rest = count; rest > 0;) {
    if (in >= inputEnd) return false;
    const auto header = static_cast<int8_t>(*in++);
    const int32_t length = std::min(ItemsOf(header), rest);
    const ptrdiff_t dataSize = (header >= 0 ? length : 1) * sizeof(uint16_t);
    if (dataSize > inputEnd - in) return false;
    if (header >= 0) {
      CopyBytes(in, out, dataSize);
    } else {
      FillRun16(out, length, LoadSample<uint16_t>(in));
    }
    in += dataSize;
    out += length * sizeof(uint16_t);
    rest -= length;
  }
  input = in;
  output = out;
  return true;
}

}  // namespace gvf::routines
