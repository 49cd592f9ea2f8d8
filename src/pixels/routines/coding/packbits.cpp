#include "pixels/routines/coding/packbits.h"

#include <algorithm>
#include <array>
#include <cstdlib>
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

// One row's codes and the room for its bytes, as far as they are decoded.
struct CodeStream {
  // The longest code fits both the input and the output: nothing needs checking.
  bool IsRoomy() const { return inEnd - in > kMaxCodeItems && outEnd - out >= kMaxCodeItems; }

  const uint8_t* in;
  const uint8_t* inEnd;
  uint8_t* out;
  const uint8_t* outEnd;
};

// Writes the longest code's worth: the data's bytes where `keep` is all ones, else `fill`. Later
// codes overwrite the excess. Every load comes before the first store, so that the words stay in
// vector registers whether or not the output overlaps the data.
[[gnu::always_inline]] inline void CopyOrFill(uint8_t* out, const uint8_t* data, uint64_t keep,
                                              uint64_t fill) {
  constexpr int32_t kWords = kMaxCodeItems / sizeof(uint64_t);
  std::array<uint64_t, kWords> words;
  for (int32_t i = 0; i < kWords; ++i) words[i] = LoadSample<uint64_t>(data + i * 8);
  for (uint64_t& word : words) word = (word & keep) | fill;
  for (int32_t i = 0; i < kWords; ++i) StoreSample<uint64_t>(out + i * 8, words[i]);
}

// Decodes the code at the start of a roomy stream, without a branch on its kind, and false for the
// spare header, which it leaves to the checked loop.
[[gnu::always_inline]] inline bool DecodeRoomyCode(CodeStream& stream) {
  const int32_t header = static_cast<int8_t>(*stream.in);
  if (header == kSpareHeader) return false;
  const int32_t isRun = header >> 7;  // All ones for a run.
  const uint64_t keep = ~static_cast<uint64_t>(int64_t{isRun});
  CopyOrFill(stream.out, stream.in + 1, keep, stream.in[1] * uint64_t{0x0101010101010101} & ~keep);
  stream.out += (header ^ isRun) - isRun + 1;
  stream.in += 2 + (header & ~isRun);
  return true;
}

// Decodes while the stream is roomy; stops at the spare header.
void DecodeWhileRoomy(CodeStream& stream) {
  while (stream.IsRoomy() && DecodeRoomyCode(stream)) {
  }
}

// The same for two rows at once: each code's position hangs on the previous one's header, so two
// rows side by side keep the processor twice as busy.
void DecodeBothWhileRoomy(CodeStream& first, CodeStream& second) {
  while (first.IsRoomy() && second.IsRoomy() && DecodeRoomyCode(first) && DecodeRoomyCode(second)) {
  }
}

enum class SpareHeader { kSkip, kLongestRun };
enum class Overrun { kFail, kCut };

// Decodes the rest of the stream with every check.
bool DecodeStream(CodeStream stream, SpareHeader spareHeader, Overrun overrun) {
  for (;;) {
    DecodeWhileRoomy(stream);
    auto& [in, inputEnd, out, outputEnd] = stream;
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
}

bool DecodeBytes(const uint8_t* in, const uint8_t* inputEnd, uint8_t* out, const uint8_t* outputEnd,
                 SpareHeader spareHeader, Overrun overrun = Overrun::kFail) {
  return Vectorized([=] {
    return DecodeStream({in, inputEnd, out, outputEnd}, spareHeader, overrun);
  });
}

// Decodes rows two at a time where their bytes lie apart, else one after another, so that where
// rows overlap the later one's bytes stay; calls streamOf(row) for each row's stream.
template <class StreamOf>
bool DecodeRows(int32_t rows, bool rowsApart, SpareHeader spareHeader, Overrun overrun,
                StreamOf streamOf) {
  if (rows < 1) return true;
  return Vectorized([=] {
    int32_t y = 0;
    for (; rowsApart && y + 1 < rows; y += 2) {
      CodeStream first = streamOf(y);
      CodeStream second = streamOf(y + 1);
      DecodeBothWhileRoomy(first, second);
      if (!DecodeStream(first, spareHeader, overrun) || !DecodeStream(second, spareHeader, overrun))
        return false;
    }
    for (; y < rows; ++y) {
      if (!DecodeStream(streamOf(y), spareHeader, overrun)) return false;
    }
    return true;
  });
}

bool RowsLieApart(int32_t cols, ptrdiff_t rowBytes) { return std::abs(rowBytes) >= cols; }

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
  return DecodeRows(rows, RowsLieApart(cols, dstRowBytes), SpareHeader::kSkip, Overrun::kFail,
                    [=](int32_t y) {
                      uint8_t* row = RowAt(dst, y, dstRowBytes);
                      return CodeStream{inputs[y], inputEnd, row, row + cols};
                    });
}

bool PackBitsDecodeRowStart(const uint8_t* input, const uint8_t* inputEnd, uint8_t* dst,
                            int32_t cols) {
  return cols < 1 ||
         DecodeBytes(input, inputEnd, dst, dst + cols, SpareHeader::kSkip, Overrun::kCut);
}

bool PackBitsDecodeRowStarts(const uint8_t* const* bounds, uint8_t* dst, int32_t rows, int32_t cols,
                             ptrdiff_t dstRowBytes) {
  if (cols < 1) return true;
  return DecodeRows(rows, RowsLieApart(cols, dstRowBytes), SpareHeader::kSkip, Overrun::kCut,
                    [=](int32_t y) {
                      uint8_t* row = RowAt(dst, y, dstRowBytes);
                      return CodeStream{bounds[y], bounds[y + 1], row, row + cols};
                    });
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
