// Huffman decoding of sequential and progressive scans: tables, the bit reader, block decoders.

#include <algorithm>
#include <cstring>

#include "jpeg/codec/jpeg_codec_internal.h"
#include "jpeg/codec/jpeg_decoder_internal.h"
#include "jpeg/codec/jpeg_tables.h"

namespace gvf {

void JPEGBuildDecodeTable(JPEGCodec& codec, JPEGDecodeTable& table, const JPEGHuffmanSpec& spec,
                          bool isAC) {
  const JPEGHuffmanCodes codes = JPEGMakeHuffmanCodes(codec, spec, isAC);
  for (int i = 0; i < codes.count; ++i) {
    const int value = spec.values[i];
    if (isAC) {
      const int size = value & 15;
      if (size > 10 ||
          (size == 0 && value != 0x00 && value != 0xF0 && codec.process != kJPEGProgressive))
        JPEGFail(codec, 12, 1, value);
    } else if (value >= 12) {
      JPEGFail(codec, 12, 2, value);
    }
  }
  table = JPEGDecodeTable{};
  int index = 0;
  int longest = 0;
  for (int length = 1; length <= 16; ++length) {
    const int count = spec.counts[length - 1];
    if (count == 0) {
      table.maxCode[length] = -1;
      continue;
    }
    const int first = codes.codes[index];
    table.valueOffset[length] = index - first;
    const int last = codes.codes[index + count - 1];
    table.maxCode[length] = ((last + 1) << (16 - length)) - 1;
    longest = length;
    for (int i = 0; i < count; ++i, ++index) {
      if (length > JPEGDecodeTable::kLookBits) continue;
      const int shift = JPEGDecodeTable::kLookBits - length;
      const int start = codes.codes[index] << shift;
      for (int j = 0; j < (1 << shift); ++j)
        table.look[start + j] = static_cast<uint16_t>(length << 8 | spec.values[index]);
    }
  }
  table.maxCode[17] = longest == 0 ? 0 : table.maxCode[longest] + 1;
  if (isAC) {
    constexpr int kBits = JPEGDecodeTable::kLookBits;
    for (int window = 0; window < (1 << kBits); ++window) {
      const int look = table.look[window];
      const int length = look >> 8, run = (look >> 4) & 15, size = look & 15;
      if (look == 0 || size == 0 || length + size > kBits) continue;
      const int extra = (window >> (kBits - length - size)) & ((1 << size) - 1);
      const int top = (1 << size) - 1;
      const int32_t value = extra <= top / 2 ? extra - top : extra;
      table.coefficient[window] = WrapMul(value, 1 << 16) | run << 4 | (length + size);
    }
  }
  std::copy_n(spec.values.begin(), codes.count, table.values.begin());
  table.defined = true;
}

void JPEGResetBitReader(JPEGCodec& codec) {
  codec.bits = 0;
  codec.bitCount = 0;
  codec.markerHit = 0;
}

namespace {

// Loads whole bytes until more than 48 bits are held or a marker stops the data.
void FillBits(JPEGCodec& c) {
  JPEGPortPair& port = *c.compressed;
  // At once, when the look-ahead byte and the bytes after it in the port's buffer hold no 0xFF.
  const int count = (48 - c.bitCount) / 8 + 1;
  if (c.bitCount <= 48 && c.markerHit == 0 && c.lookAhead < 0xFF && port.pushBackCount == 0 &&
      port.filled - port.cursor >= 8) {
    // The next eight bytes in one word, the first in the top byte; the bytes appended after the
    // look-ahead byte are the count − 1 top ones. A 0xFF is a zero byte of the inverse, which the
    // test flags (and may flag above one lower down, which only sends the fill the long way).
    const uint8_t* next = port.buffer.data() + port.cursor;
    uint64_t word;
    std::memcpy(&word, next, sizeof word);
    word = __builtin_bswap64(word);
    const uint64_t inverse = ~word;
    const uint64_t flagged = (inverse - 0x0101010101010101u) & ~inverse & 0x8080808080808080u;
    const int after = 8 * (count - 1);
    const uint64_t appended = after == 0 ? 0 : ~uint64_t{0} << (64 - after);
    if ((flagged & appended) == 0) {
      const uint64_t bytes =
          uint64_t(c.lookAhead) << after | (after == 0 ? 0 : word >> (64 - after));
      c.bits = c.bits << (8 * count) | bytes;
      c.bitCount += 8 * count;
      c.lookAhead = next[count - 1];
      port.cursor += count;
      return;
    }
  } else if (c.bitCount <= 48 && c.markerHit == 0 && c.lookAhead < 0xFF &&
             port.pushBackCount == 0 && port.filled - port.cursor >= count) {
    const uint8_t* next = port.buffer.data() + port.cursor;
    uint64_t bytes = static_cast<uint64_t>(c.lookAhead);
    bool clear = true;
    for (int i = 0; i + 1 < count; ++i) {
      clear &= next[i] != 0xFF;
      bytes = bytes << 8 | next[i];
    }
    if (clear) {
      c.bits = c.bits << (8 * count) | bytes;
      c.bitCount += 8 * count;
      c.lookAhead = next[count - 1];
      port.cursor += count;
      return;
    }
  }
  while (c.bitCount <= 48 && c.markerHit == 0) {
    int32_t byte = c.lookAhead;
    if (byte == 0xFF) {
      int32_t next = JPEGPortGetByte(port);
      while (next == 0xFF) next = JPEGPortGetByte(port);
      if (next != 0) {
        // A marker (or the end): left for the marker reader, 0xFF being the look-ahead byte.
        if (next != kJPEGEndOfData) JPEGPortUngetByte(next, port);
        c.markerHit = next;
        return;
      }
    } else if (byte == kJPEGEndOfData) {
      c.markerHit = kJPEGEndOfData;
      return;
    }
    c.bits = c.bits << 8 | static_cast<uint64_t>(byte);
    c.bitCount += 8;
    c.lookAhead = JPEGPortGetByte(port);
  }
}

// Bits are needed where a marker or the end stopped the data. The byte after the marker's code
// tells the failure; a marker that ends the data has none, and fails as the end of data does.
[[noreturn]] void FailAtMarker(JPEGCodec& c) {
  if (c.markerHit == kJPEGEndOfData || c.markerHit == 0) JPEGFailInScan(c, 10, 13);
  JPEGPortPair& port = *c.compressed;
  JPEGPortGetByte(port);  // the marker's code, put back for the marker reader
  const int32_t after = JPEGPortGetByte(port);
  if (after >= kRST0 && after <= kRST7)
    JPEGFail(c, 12, 10, after - kRST0, c.scansDone, c.currentMcu);
  if (after == 0 || after == kJPEGEndOfData) JPEGFailInScan(c, 10, 13);
  JPEGFail(c, 12, 11, after, c.scansDone, c.currentMcu);
}

// The next n (at most 16) bits; missing bits after a marker read as zeros.
inline uint32_t PeekBits(JPEGCodec& c, int n) {
  if (c.bitCount < n) FillBits(c);
  if (c.bitCount >= n) return static_cast<uint32_t>(c.bits >> (c.bitCount - n)) & ((1u << n) - 1);
  return static_cast<uint32_t>(c.bits << (n - c.bitCount)) & ((1u << n) - 1);
}

inline void SkipBits(JPEGCodec& c, int n) {
  if (n > c.bitCount) FailAtMarker(c);
  c.bitCount -= n;
}

inline int32_t GetBits(JPEGCodec& c, int n) {
  if (n == 0) return 0;
  const uint32_t value = PeekBits(c, n);
  SkipBits(c, n);
  return static_cast<int32_t>(value);
}

inline int32_t Extend(int32_t v, int s) {
  const int32_t top = static_cast<int32_t>((1u << s) - 1);
  return v <= top / 2 ? v - top : v;
}

inline int DecodeSymbol(JPEGCodec& c, const JPEGDecodeTable& table) {
  const uint32_t window = PeekBits(c, 16);
  const uint16_t look = table.look[window >> (16 - JPEGDecodeTable::kLookBits)];
  if (look != 0) {
    SkipBits(c, look >> 8);
    return look & 0xFF;
  }
  const int32_t w = static_cast<int32_t>(window);
  if (w >= table.maxCode[17]) JPEGFailInScan(c, 12, 12);
  for (int length = JPEGDecodeTable::kLookBits + 1; length <= 16; ++length) {
    if (w <= table.maxCode[length]) {
      SkipBits(c, length);
      return table.values[table.valueOffset[length] + (w >> (16 - length))];
    }
  }
  JPEGFailInScan(c, 12, 12);
}

}  // namespace

void JPEGCheckRestart(JPEGCodec& codec) {
  if (codec.restartInterval == 0) return;
  if (--codec.restartsLeft > 0) return;
  codec.restartsLeft = codec.restartInterval;
  for (JPEGScanComponent& sc : codec.scan) sc.dcPredictor = 0;
  codec.restartSearch = true;
  const int32_t marker = JPEGNextMarker(codec);
  codec.restartSearch = false;
  if (marker == kJPEGEndOfData) JPEGFailInScan(codec, 10, 13);
  codec.nextRestart = (codec.nextRestart + 1) % 8;
}

namespace {

// One sequential block; `store`(k, value) takes each coefficient at its zig-zag index k up to 63.
// Returns the index reached, which corrupt data may take past 63.
template <class Store>
inline int DecodeSequentialBlock(JPEGCodec& codec, JPEGScanComponent& sc, Store store) {
  const int s = DecodeSymbol(codec, codec.dcDecode[sc.dcTable]);
  if (s != 0) sc.dcPredictor = WrapAdd(sc.dcPredictor, Extend(GetBits(codec, s), s));
  store(0, sc.dcPredictor);
  const JPEGDecodeTable& ac = codec.acDecode[sc.acTable];
  int k = 0;
  while (k < 63) {
    // Most coefficients: code and extra bits at once.
    const int32_t fast = ac.coefficient[PeekBits(codec, 16) >> (16 - JPEGDecodeTable::kLookBits)];
    if (fast != 0) {
      SkipBits(codec, fast & 15);
      k += ((fast >> 4) & 15) + 1;
      if (k <= 63) store(k, fast >> 16);
      continue;
    }
    const int rs = DecodeSymbol(codec, ac);
    const int r = rs >> 4, size = rs & 15;
    if (size != 0) {
      k += r + 1;
      const int32_t value = Extend(GetBits(codec, size), size);
      if (k <= 63) store(k, value);
    } else if (r == 0) {
      break;
    } else {
      k += 16;
    }
  }
  return k;
}

}  // namespace

template <class T>
void JPEGDecodeSequential(JPEGCodec& codec, JPEGScanComponent& sc, T* block, uint8_t* lastIndex) {
  const int k = DecodeSequentialBlock(
      codec, sc, [block](int index, int32_t value) { block[index] = static_cast<T>(value); });
  *lastIndex = static_cast<uint8_t>(std::min(k, 63));
}

int JPEGDecodeDequantised(JPEGCodec& codec, JPEGScanComponent& sc, const int32_t* dequant,
                          int32_t* work) {
  // Every AC value stored is non-zero, so the last one stored is the last non-zero one.
  int last = 0;
  DecodeSequentialBlock(codec, sc, [&](int index, int32_t value) {
    work[kJPEGNatural[index]] = WrapMul(dequant[index], static_cast<int16_t>(value));
    last = index;
  });
  return last;
}

namespace {

template <class T>
void RefineCoefficient(JPEGCodec& c, T& coefficient, int32_t step) {
  if (GetBits(c, 1) != 0)
    coefficient = static_cast<T>(coefficient < 0 ? coefficient - step : coefficient + step);
}

template <class T>
void DecodeACRefinement(JPEGCodec& c, const JPEGScanComponent& sc, T* block, uint8_t* lastIndex) {
  const int32_t step = 1 << c.al;
  int k = c.ss - 1;
  bool rest = c.eobRun > 0;
  if (rest) {
    --c.eobRun;
  } else {
    const JPEGDecodeTable& ac = c.acDecode[sc.acTable];
    while (k < c.se) {
      const int rs = DecodeSymbol(c, ac);
      int r = rs >> 4;
      const int s = rs & 15;
      int32_t value = 0;
      if (s != 0) {
        value = WrapMul(Extend(GetBits(c, s), s), step);
      } else if (r < 15) {
        c.eobRun = (1 << r) + GetBits(c, r) - 1;
        rest = true;
        break;
      } else {
        r = 15;
      }
      for (;;) {
        if (++k > c.se) JPEGFailInScan(c, 12, 9);
        if (block[k] != 0) {
          RefineCoefficient(c, block[k], step);
        } else {
          if (r == 0) break;
          --r;
        }
      }
      if (value != 0) block[k] = static_cast<T>(value);
    }
  }
  if (rest) {
    for (int j = k + 1; j <= c.se; ++j)
      if (block[j] != 0) RefineCoefficient(c, block[j], step);
  }
  *lastIndex = static_cast<uint8_t>(std::max<int>(*lastIndex, std::min(std::max(k, 0), 63)));
}

}  // namespace

template <class T>
void JPEGDecodeProgressive(JPEGCodec& codec, JPEGScanComponent& sc, T* block, uint8_t* lastIndex) {
  if (codec.ss == 0) {
    if (codec.ah == 0) {
      const int s = DecodeSymbol(codec, codec.dcDecode[sc.dcTable]);
      if (s != 0) sc.dcPredictor = WrapAdd(sc.dcPredictor, Extend(GetBits(codec, s), s));
      block[0] = static_cast<T>(WrapMul(sc.dcPredictor, 1 << codec.al));
    } else {
      block[0] = static_cast<T>(block[0] + (GetBits(codec, 1) << codec.al));
    }
    return;
  }
  if (codec.ah != 0) {
    DecodeACRefinement(codec, sc, block, lastIndex);
    return;
  }
  if (codec.eobRun > 0) {
    --codec.eobRun;
    return;
  }
  const JPEGDecodeTable& ac = codec.acDecode[sc.acTable];
  int k = codec.ss - 1;
  while (k < codec.se) {
    const int rs = DecodeSymbol(codec, ac);
    const int r = rs >> 4, s = rs & 15;
    if (s != 0) {
      k += r + 1;
      const int32_t value = WrapMul(Extend(GetBits(codec, s), s), 1 << codec.al);
      if (k <= codec.se) block[k] = static_cast<T>(value);
    } else if (r < 15) {
      codec.eobRun = (1 << r) + GetBits(codec, r) - 1;
      break;
    } else {
      k += 16;
    }
  }
  k = std::min(k, codec.se);
  *lastIndex = static_cast<uint8_t>(std::max<int>(*lastIndex, k));
}

template void JPEGDecodeSequential(JPEGCodec&, JPEGScanComponent&, int8_t*, uint8_t*);
template void JPEGDecodeSequential(JPEGCodec&, JPEGScanComponent&, int16_t*, uint8_t*);
template void JPEGDecodeProgressive(JPEGCodec&, JPEGScanComponent&, int8_t*, uint8_t*);
template void JPEGDecodeProgressive(JPEGCodec&, JPEGScanComponent&, int16_t*, uint8_t*);

}  // namespace gvf
