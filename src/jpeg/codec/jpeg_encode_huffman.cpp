// The encoder's entropy coding: bit writer, block coders, progressive scans, optimal tables.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "jpeg/codec/jpeg_codec_internal.h"
#include "jpeg/codec/jpeg_encoder_internal.h"
#include "jpeg/codec/jpeg_tables.h"

namespace gvf {

namespace {

// Turns quantised coefficient blocks into Huffman-coded bytes. Sequential coding takes each block
// straight from the transform or replays it from a kept list. Progressive coding first stores all
// coefficients, then JPEGEncodeScan walks them once per scan. With c.statistics set, the same
// coders only count symbols. Those counts go through JPEGBuildOptimalTables and
// JPEGBuildEncodeTable before the writing pass, so both passes must see the same blocks,
// predictors and restarts. Bits collect in c.bits and c.freeBits, whole bytes in c.outBuffer, and
// the buffer is passed on once it reaches kOutputChunk bytes.
constexpr int kOutputChunk = 4096;
// The longest end-of-block run that fits: 32767 has 15 bits, so FlushEobRun codes it as symbol 14
// with 14 extra bits. One more would need symbol 15, which already means sixteen zeros.
constexpr int32_t kMaxEobRun = 32767;
// Caps the correction bits held back behind a pending end-of-block run. ProgressiveBlock flushes
// the run before a block would push the total past it.
constexpr int kMaxCorrectionBits = 256;
constexpr int kRST0Code = 0xD0;
constexpr int kZeroRun16 = 15;  // AC index of sixteen zeros
constexpr int kEndOfBlock = 0;

// Writes the byte as given, without stuffing a zero after 0xFF. That is left to the entropy-coded
// paths, since markers and headers must go out unchanged.
void Emit(JPEGCodec& c, uint8_t byte) {
  c.outBuffer.push_back(byte);
  ++c.bytesWritten;
  if (c.outBuffer.size() >= kOutputChunk) JPEGFlushOutput(c);
}

}  // namespace

// Hands over whole bytes only. The partial byte in c.bits stays behind, so a flush in the middle
// of a scan does not disturb the bit stream.
void JPEGFlushOutput(JPEGCodec& c) {
  if (c.outBuffer.empty()) return;
  JPEGPortWrite(c.outBuffer.data(), 1, std::ssize(c.outBuffer), *c.compressed);
  c.outBuffer.clear();
}

void JPEGResetBitWriter(JPEGCodec& c) {
  c.bits = 0;
  // Eight free bits means there is no partial byte. JPEGPadToByte relies on this to add nothing at
  // a byte boundary.
  c.freeBits = 8;
  c.bytesWritten = 0;
}

void JPEGPutBits(JPEGCodec& c, uint32_t value, int count) {
  if (count == 0) JPEGFail(c, 4, 49);
  // The partial byte holds 8 - freeBits bits in the low end of `bits`.
  uint64_t acc = (c.bits << count) | (value & ((uint64_t{1} << count) - 1));
  int held = 8 - c.freeBits + count;
  while (held >= 8) {
    const uint8_t byte = static_cast<uint8_t>(acc >> (held - 8));
    Emit(c, byte);
    // Inside entropy-coded data a 0xFF byte would read as the start of a marker, so a zero byte
    // follows it.
    if (byte == 0xFF) Emit(c, 0);
    held -= 8;
  }
  c.bits = acc & ((uint64_t{1} << held) - 1);
  c.freeBits = 8 - held;
}

void JPEGPadToByte(JPEGCodec& c) {
  // Fills the partial byte with ones. With 3 bits free, the low 3 bits of 0x7F complete it. If
  // that makes 0xFF, JPEGPutBits stuffs it like any other byte.
  if (c.freeBits < 8) JPEGPutBits(c, 0x7F, c.freeBits);
}

void JPEGPutByte(JPEGCodec& c, int32_t byte) { Emit(c, static_cast<uint8_t>(byte)); }
void JPEGPutWord(JPEGCodec& c, int32_t word) {
  JPEGPutByte(c, word >> 8);
  JPEGPutByte(c, word);
}
void JPEGPutLong(JPEGCodec& c, uint32_t value) {
  JPEGPutWord(c, static_cast<int32_t>(value >> 16));
  JPEGPutWord(c, static_cast<int32_t>(value & 0xFFFF));
}
void JPEGPutBytes(JPEGCodec& c, const uint8_t* bytes, int64_t count) {
  for (int64_t i = 0; i < count; ++i) Emit(c, bytes[i]);
}

// Padding comes first because a marker must start on a byte boundary. The two marker bytes bypass
// JPEGPutBits, so their 0xFF is not stuffed.
void JPEGPutMarker(JPEGCodec& c, int32_t code) {
  JPEGPadToByte(c);
  JPEGPutByte(c, 0xFF);
  JPEGPutByte(c, code);
}

// Builds the lookup from symbol index to code. The stored length already includes the extra bits,
// so code and extras go out in a single write, and a length of zero marks a symbol that has no
// code.
void JPEGBuildEncodeTable(JPEGCodec& c, const JPEGHuffmanSpec& spec, JPEGEncodeTable& table,
                          bool isAC) {
  const JPEGHuffmanCodes codes = JPEGMakeHuffmanCodes(c, spec, isAC);
  table = JPEGEncodeTable{};
  for (int i = 0; i < codes.count; ++i) {
    const int value = spec.values[i];
    int index, extra;
    if (!isAC) {
      if (value >= 12) JPEGFail(c, 16, 2, value);
      index = extra = value;
    } else {
      const int size = value & 15, run = value >> 4;
      if (size > 10 || (size == 0 && run >= 1 && run <= 14 && c.process != kJPEGProgressive))
        JPEGFail(c, 16, 1, value);
      // Swaps the nibbles of the table value, putting size above run: 0x21, a run of 2 with size
      // 1, becomes 1 * 16 + 2 = 18. The AC counts use the same index.
      index = size == 0 ? run : size * 16 + run;
      // With size 0, runs 0 to 14 are end-of-block runs that carry that many extra bits, while run
      // 15 is sixteen zeros and carries none.
      extra = size == 0 ? (run == 15 ? 0 : run) : size;
    }
    table.code[index] = codes.codes[i];
    table.length[index] = static_cast<uint8_t>(codes.sizes[i] + extra);
  }
}

void JPEGInitStatistics(JPEGCodec& c) {
  // With the bias, symbols that never occur start at 1 and so still receive a code. Without it
  // they stay at zero and get none.
  const uint32_t start = (c.options & kJPEGBiasedStatistics) != 0 ? 1 : 0;
  for (auto& counts : c.dcCounts) {
    counts.fill(start);
    // An extra entry past the real DC symbols 0 to 11. JPEGOptimalTable spends one code on it and
    // then drops it, so that no real symbol gets the code of all ones.
    counts[12] = 1;
  }
  for (auto& counts : c.acCounts) {
    counts.fill(start);
    // The same reserved entry for AC, whose highest real index is 10 * 16 + 15 = 175.
    counts[176] = 1;
  }
}

namespace {

// One symbol: its code and extra bits, composed by WithCode, in one call.
inline void PutSymbol(JPEGCodec& c, const JPEGEncodeTable& table, int index, uint32_t value) {
  const int total = table.length[index];
  if (total == 0) JPEGFail(c, 4, 49);
  JPEGPutBits(c, value, total);
}

// The value of a symbol with `size` extra bits: code shifted above the extras.
inline uint32_t WithCode(const JPEGEncodeTable& table, int index, int size, uint32_t extraBits) {
  return (uint32_t{table.code[index]} << size) | (extraBits & ((1u << size) - 1));
}

// Negative values are sent as the low bits of value - 1, and WithCode masks them to size. For -5,
// size 3, that is -6, whose low bits are 010, while +5 sends 101.
inline uint32_t ExtraBits(int32_t value) {
  return value >= 0 ? static_cast<uint32_t>(value) : static_cast<uint32_t>(value - 1);
}

struct ScanTables {
  JPEGEncodeTable* dc;
  JPEGEncodeTable* ac;
  uint32_t* dcCounts;
  uint32_t* acCounts;
};

ScanTables TablesOf(JPEGCodec& c, const JPEGScanComponent& sc) {
  return {&c.dcEncode[sc.dcTable], &c.acEncode[sc.acTable], c.dcCounts[sc.dcTable].data(),
          c.acCounts[sc.acTable].data()};
}

// The size doubles as the table index and the number of extra bits. A counting pass stops after
// the tally and leaves the bit writer alone.
void CodeDC(JPEGCodec& c, const ScanTables& t, int32_t difference) {
  const uint32_t magnitude = static_cast<uint32_t>(std::abs(difference));
  const int s = JPEGBitLength(magnitude);
  if (c.statistics) {
    ++t.dcCounts[s];
    return;
  }
  PutSymbol(c, *t.dc, s, WithCode(*t.dc, s, s, ExtraBits(difference)));
}

// The run must be below 16, or it would spill into the size part of the index. Callers first send
// longer runs as sixteen-zero symbols.
void CodeAC(JPEGCodec& c, const ScanTables& t, int run, int32_t value) {
  const int s = JPEGBitLength(static_cast<uint32_t>(std::abs(value)));
  const int index = s * 16 + run;
  if (c.statistics) {
    ++t.acCounts[index];
    return;
  }
  PutSymbol(c, *t.ac, index, WithCode(*t.ac, index, s, ExtraBits(value)));
}

void CodeACIndex(JPEGCodec& c, const ScanTables& t, int index, int extraCount, uint32_t extra) {
  if (c.statistics) {
    ++t.acCounts[index];
    return;
  }
  PutSymbol(c, *t.ac, index, WithCode(*t.ac, index, extraCount, extra));
}

// The bit writer's state held in registers while a block is coded, with its bytes gathered on
// the stack: what JPEGPutBits would write, symbol by symbol.
class BlockBits {
 public:
  // Takes over the codec's partial byte. Until Finish puts it back, c.bits and c.freeBits are
  // stale, so nothing else may write bits in between.
  explicit BlockBits(JPEGCodec& c) : c_(c), acc_(c.bits), held_(8 - c.freeBits) {}

  // `count` is 1 to 32.
  void Put(uint32_t value, int count) {
    acc_ = (acc_ << count) | (value & Mask(count));
    held_ += count;
    // Fewer than 32 bits remain after each call, so adding up to 32 more cannot overflow the
    // 64-bit accumulator.
    if (held_ < 32) return;
    held_ -= 32;
    const auto word = static_cast<uint32_t>(acc_ >> held_);
    acc_ &= Mask(held_);
    const uint32_t inverse = ~word;
    // Tests four bytes at once: a 0xFF byte in word is a zero byte in inverse, which makes the
    // expression nonzero. Only then are the bytes written one by one with stuffing.
    if (((inverse - 0x01010101u) & ~inverse & 0x80808080u) == 0) {
      end_[0] = static_cast<uint8_t>(word >> 24);
      end_[1] = static_cast<uint8_t>(word >> 16);
      end_[2] = static_cast<uint8_t>(word >> 8);
      end_[3] = static_cast<uint8_t>(word);
      end_ += 4;
    } else {
      for (int shift = 24; shift >= 0; shift -= 8) Byte(static_cast<uint8_t>(word >> shift));
    }
  }

  // Writes the whole bytes and leaves the partial one in the codec.
  void Finish() {
    while (held_ >= 8) {
      held_ -= 8;
      Byte(static_cast<uint8_t>(acc_ >> held_));
    }
    c_.bits = acc_ & Mask(held_);
    c_.freeBits = 8 - held_;
    const int64_t count = end_ - bytes_;
    c_.outBuffer.insert(c_.outBuffer.end(), bytes_, end_);
    c_.bytesWritten += count;
    if (std::ssize(c_.outBuffer) >= kOutputChunk) JPEGFlushOutput(c_);
  }

 private:
  static uint64_t Mask(int count) { return (uint64_t{1} << count) - 1; }
  void Byte(uint8_t byte) {
    *end_++ = byte;
    if (byte == 0xFF) *end_++ = 0;
  }

  JPEGCodec& c_;
  uint64_t acc_;
  int held_;
  // A block has at most 66 symbols (DC, 63 AC or zero runs, end of block) of at most 27 bits;
  // with the partial byte before them, every byte of them stuffed.
  uint8_t bytes_[2 * (66 * 27 / 8 + 2)];
  uint8_t* end_ = bytes_;
};

// A sequential block, in zig-zag order up to its last coded position: counted, or written.
template <bool kCounting>
void CodeBlockAs(JPEGCodec& c, JPEGScanComponent& sc, const int16_t* q, int last) {
  const ScanTables t = TablesOf(c, sc);
  const int32_t difference = WrapAdd(q[0], -sc.dcPredictor);
  // Updated when counting as well as when writing, so both passes arrive at the same differences.
  sc.dcPredictor = q[0];
  const int dcSize = JPEGBitLength(static_cast<uint32_t>(std::abs(difference)));
  uint64_t coded = 0;
  // Bit k is set where q[k] is nonzero, so the loops below jump from one nonzero coefficient to
  // the next. Nothing past last is read, which lets kept blocks be stored cut short.
  for (int k = 1; k <= last; ++k) coded |= uint64_t{q[k] != 0} << k;
  if constexpr (kCounting) {
    ++t.dcCounts[dcSize];
    int previous = 0;
    for (; coded != 0; coded &= coded - 1) {
      const int k = __builtin_ctzll(coded);
      int run = k - previous - 1;
      previous = k;
      for (; run >= 16; run -= 16) ++t.acCounts[kZeroRun16];
      ++t.acCounts[JPEGBitLength(static_cast<uint32_t>(std::abs(int32_t{q[k]}))) * 16 + run];
    }
    if (last != 63) ++t.acCounts[kEndOfBlock];
  } else {
    BlockBits out(c);
    auto put = [&](const JPEGEncodeTable& table, int index, int size, uint32_t extra) {
      const int total = table.length[index];
      if (total == 0) JPEGFail(c, 4, 49);
      out.Put(WithCode(table, index, size, extra), total);
    };
    put(*t.dc, dcSize, dcSize, ExtraBits(difference));
    int previous = 0;
    for (; coded != 0; coded &= coded - 1) {
      const int k = __builtin_ctzll(coded);
      int run = k - previous - 1;
      previous = k;
      // With nonzero values at 1 and 20 only, the run before 20 is 18. That sends one sixteen-zero
      // symbol and leaves a run of 2.
      for (; run >= 16; run -= 16) put(*t.ac, kZeroRun16, 0, 0);
      const int32_t value = q[k];
      const int size = JPEGBitLength(static_cast<uint32_t>(std::abs(value)));
      put(*t.ac, size * 16 + run, size, ExtraBits(value));
    }
    // A block whose last position is 63 is complete without an end-of-block symbol, so one is sent
    // only for shorter blocks.
    if (last != 63) put(*t.ac, kEndOfBlock, 0, 0);
    out.Finish();
  }
}

void CodeBlock(JPEGCodec& c, JPEGScanComponent& sc, const int16_t* q, int last) {
  if (c.statistics)
    CodeBlockAs<true>(c, sc, q, last);
  else
    CodeBlockAs<false>(c, sc, q, last);
}

// Call exactly once per MCU, before coding it, because each call counts down. When a restart is
// due it also zeroes the predictors, since DC differences must not reach across a marker.
bool RestartDue(JPEGCodec& c) {
  if (c.restartInterval == 0) return false;
  if (--c.restartsLeft > 0) return false;
  c.restartsLeft = c.restartInterval;
  for (JPEGScanComponent& sc : c.scan) sc.dcPredictor = 0;
  return true;
}

void WriteRestart(JPEGCodec& c) {
  if (!c.statistics) JPEGPutMarker(c, kRST0Code + c.nextRestart);
  // Restart markers cycle through eight codes. The number also advances in a counting pass, where
  // no marker is written.
  c.nextRestart = (c.nextRestart + 1) % 8;
}

// The block divisor of an MCU: from the 8 × 8 mask block at column 8 × (MCU index) of the MCU
// row's mask rows, whatever the sampling factors.
void SetBlockDivisor(JPEGCodec& c, int64_t mcu) {
  const int64_t x = 8 * mcu;
  const int64_t stride = int64_t{8} * c.maxH * c.mcusAcross;
  uint32_t sum = 0;
  for (int r = 0; r < 8; ++r)
    for (int i = 0; i < 8; ++i) sum += c.mask[r * stride + x + i];
  // 64 mask entries of 255 add up to 16320, giving m = 1 and a divisor of 1. An all-zero mask
  // gives 1 + maskStrength.
  const float m = static_cast<float>(sum) / 16320.0f;
  c.blockDivisor = 1.0f + (1.0f - m) * c.maskStrength;
}

// Transforms, quantises and codes or stores one block of the MCU row.
void EncodeBlock(JPEGCodec& c, JPEGScanComponent& sc, int64_t blockX, int y, bool padding) {
  JPEGComponent& comp = *sc.component;
  alignas(32) int16_t q[64];
  int last = 0;
  if (padding) {
    std::fill_n(q, 64, int16_t{0});
    // Repeating the predictor makes the DC difference zero, and with no AC values the padding
    // block costs very few bits.
    q[0] = static_cast<int16_t>(sc.dcPredictor);
  } else {
    alignas(32) int32_t work[64];
    JPEGForwardDCT(comp, 8 * blockX, 8 * y, work);
    last = JPEGQuantiseBlock(c, comp.quantTable, work, q);
  }
  if (c.keptBlocks.data() != nullptr && c.keptEnd + kJPEGBlockSize + 1 > c.keptBlocks.size())
    c.keptBlocks = {};  // more blocks than foreseen: the rows will be given again
  if (c.keptBlocks.data() != nullptr) {
    int16_t* kept = c.keptBlocks.data() + c.keptEnd;
    // Each record is the last index followed by last + 1 coefficients, so a block with last = 5
    // takes 7 slots. JPEGEncodeKeptBlocks steps through the list by the same rule.
    kept[0] = static_cast<int16_t>(last);
    std::copy_n(q, last + 1, kept + 1);
    c.keptEnd += last + 2;
  }
  if (c.buffered) {
    const int64_t block = (c.mcuRow * comp.v + y) * comp.blocksAcross + blockX;
    JPEGWithCoefficients(comp, [&](auto* blocks) {
      using T = std::remove_pointer_t<decltype(blocks)>;
      for (int k = 0; k < 64; ++k) blocks[block * 64 + k] = static_cast<T>(q[k]);
    });
    comp.lastIndex.data()[block] = static_cast<uint8_t>(last);
    // No coding happens here, but a later padding block copies its DC from the predictor, so it
    // still has to follow the stored blocks.
    sc.dcPredictor = q[0];
    return;
  }
  CodeBlock(c, sc, q, last);
}

}  // namespace

void JPEGEncodeMcuRow(JPEGCodec& c) {
  // The MCU row count is rounded up: height 17 with maxV 2 gives (17 + 15) / 16 = 2 rows, so row 1
  // is the last.
  const bool lastRow = c.mcuRow == (c.height + 8 * c.maxV - 1) / (8 * c.maxV) - 1;
  for (int64_t mcu = 0; mcu < c.mcusAcross; ++mcu) {
    // Buffered blocks are only stored at this point. JPEGEncodeScan places the restarts when it
    // codes them.
    if (!c.buffered && RestartDue(c)) WriteRestart(c);
    if (c.extraChannels > 0) SetBlockDivisor(c, mcu);
    for (int i = 0; i < c.scanComponents; ++i) {
      JPEGScanComponent& sc = c.scan[i];
      const JPEGComponent& comp = *sc.component;
      const int64_t dataBlocks = (comp.samplesAcross + 7) / 8;
      for (int y = 0; y < comp.v; ++y) {
        const bool bottom = lastRow && y >= comp.v - comp.bottomPadding;
        for (int x = 0; x < comp.h; ++x) {
          const int64_t blockX = mcu * comp.h + x;
          EncodeBlock(c, sc, blockX, y, bottom || blockX >= dataBlocks);
        }
      }
    }
  }
  // The row position lives in the codec, so call this once per MCU row, from top to bottom.
  ++c.mcuRow;
}

// Replays the kept blocks in the order EncodeBlock stored them: MCU, then component, then block.
// The records carry no position, so a change to either loop order must be made in both. Predictors
// and restart counters are used as found, not reset here.
void JPEGEncodeKeptBlocks(JPEGCodec& c) {
  const int16_t* kept = c.keptBlocks.data();
  for (c.mcuRow = 0; c.mcuRow < c.keptMcuRows; ++c.mcuRow) {
    for (int64_t mcu = 0; mcu < c.mcusAcross; ++mcu) {
      if (RestartDue(c)) WriteRestart(c);
      for (int i = 0; i < c.scanComponents; ++i) {
        JPEGScanComponent& sc = c.scan[i];
        for (int b = sc.component->h * sc.component->v; b > 0; --b) {
          const int last = kept[0];
          CodeBlock(c, sc, kept + 1, last);
          kept += last + 2;
        }
      }
    }
    JPEGFlushOutput(c);
  }
}

namespace {

void FlushEobRun(JPEGCodec& c, const ScanTables& t) {
  if (c.eobRun > 0) {
    // A run of 5 has 3 bits, so r = 2, and the two extra bits 01 stand for 5 - 4. A run of 1 gives
    // r = 0, the plain end of block.
    const int r = JPEGBitLength(static_cast<uint32_t>(c.eobRun)) - 1;
    CodeACIndex(c, t, r, r, static_cast<uint32_t>(c.eobRun));
    c.eobRun = 0;
  }
  if (!c.statistics)
    for (uint8_t bit : c.correctionBits) JPEGPutBits(c, bit, 1);
  c.correctionBits.clear();
}

// Rounds towards zero: -5 with al 1 gives -2, where a plain shift would give -3.
int32_t ShiftMagnitude(int32_t value, int al) {
  return value < 0 ? -((-value) >> al) : value >> al;
}

template <class T>
void ProgressiveBlock(JPEGCodec& c, JPEGScanComponent& sc, const T* q) {
  const ScanTables t = TablesOf(c, sc);
  if (c.ss == 0) {
    if (c.ah == 0) {
      // DC uses the plain arithmetic shift, unlike AC. -5 with al 1 is sent as -3, and a later
      // refinement bit of 1 restores -3 * 2 + 1 = -5.
      const int32_t value = q[0] >> c.al;
      CodeDC(c, t, WrapAdd(value, -sc.dcPredictor));
      sc.dcPredictor = value;
    } else if (!c.statistics) {
      JPEGPutBits(c, (q[0] >> c.al) & 1, 1);
    }
    return;
  }
  if (c.ah == 0) {
    int run = 0;
    for (int k = c.ss; k <= c.se; ++k) {
      const int32_t value = ShiftMagnitude(q[k], c.al);
      if (value == 0) {
        ++run;
        continue;
      }
      // The pending run covers earlier blocks, so it must go out before this block's first symbol.
      // Later calls within the block find it empty.
      FlushEobRun(c, t);
      for (; run > 15; run -= 16) CodeACIndex(c, t, kZeroRun16, 0, 0);
      CodeAC(c, t, run, value);
      run = 0;
    }
    // Zeros up to the end of the band are not coded here. The block joins the end-of-block run,
    // which may span many blocks.
    if (run > 0 && ++c.eobRun == kMaxEobRun) FlushEobRun(c, t);
    return;
  }
  // Refinement: newly significant coefficients are coded, older ones send a correction bit.
  int32_t magnitude[64];
  int lastNew = 0;
  for (int k = c.ss; k <= c.se; ++k) {
    magnitude[k] = std::abs(int32_t{q[k]}) >> c.al;
    // A shifted magnitude of exactly 1 first becomes nonzero at this bit position. Larger ones
    // were already sent in an earlier scan and now need only their low bit.
    if (magnitude[k] == 1) lastNew = k;
  }
  // Correction bits of this block that wait for its next symbol. They stay apart from
  // c.correctionBits, which belong to earlier blocks and must be written first.
  std::vector<uint8_t> pending;
  int run = 0;
  for (int k = c.ss; k <= c.se; ++k) {
    const int32_t m = magnitude[k];
    if (m == 0) {
      ++run;
      continue;
    }
    // Sixteen-zero symbols are needed only while a new coefficient is still ahead. Past lastNew,
    // the end-of-block run covers the remaining zeros.
    for (; run > 15 && k <= lastNew; run -= 16) {
      FlushEobRun(c, t);
      CodeACIndex(c, t, kZeroRun16, 0, 0);
      if (!c.statistics)
        for (uint8_t bit : pending) JPEGPutBits(c, bit, 1);
      pending.clear();
    }
    if (m > 1) {
      pending.push_back(static_cast<uint8_t>(m & 1));
      continue;
    }
    FlushEobRun(c, t);
    // Index 16 + run means size 1, as a new coefficient has magnitude 1. Its single extra bit is
    // the sign: 1 for positive, 0 for negative.
    CodeACIndex(c, t, 16 + run, 1, q[k] < 0 ? 0 : 1);
    if (!c.statistics)
      for (uint8_t bit : pending) JPEGPutBits(c, bit, 1);
    pending.clear();
    run = 0;
  }
  if (run > 0 || !pending.empty()) {
    // Flushes the run of earlier blocks before this one joins, so its corrections then start a new
    // run of length 1.
    if (std::ssize(c.correctionBits) + std::ssize(pending) > kMaxCorrectionBits) FlushEobRun(c, t);
    ++c.eobRun;
    c.correctionBits.insert(c.correctionBits.end(), pending.begin(), pending.end());
    if (c.eobRun == kMaxEobRun) FlushEobRun(c, t);
  }
}

}  // namespace

void JPEGEncodeScan(JPEGCodec& c) {
  c.eobRun = 0;
  c.correctionBits.clear();
  // One more than the interval, because RestartDue counts down before the first MCU too. With
  // interval 2, restarts fall before MCUs 2, 4 and so on, never before MCU 0.
  c.restartsLeft = c.restartInterval + 1;
  c.nextRestart = 0;
  for (JPEGScanComponent& sc : c.scan) sc.dcPredictor = 0;
  auto restart = [&](const JPEGScanComponent& sc) {
    if (!RestartDue(c)) return;
    // An end-of-block run may not cross a restart marker, so it is written out before the marker.
    FlushEobRun(c, TablesOf(c, sc));
    WriteRestart(c);
  };
  if (c.scanComponents == 1) {
    JPEGScanComponent& sc = c.scan[0];
    JPEGComponent& comp = *sc.component;
    for (int64_t row = 0; row < c.mcuRows; ++row) {
      for (int64_t column = 0; column < c.mcusAcross; ++column) {
        restart(sc);
        const int64_t block = row * comp.blocksAcross + column;
        JPEGWithCoefficients(
            comp, [&](const auto* blocks) { ProgressiveBlock(c, sc, blocks + block * 64); });
      }
    }
  } else {
    for (int64_t row = 0; row < c.mcuRows; ++row) {
      for (int64_t mcu = 0; mcu < c.mcusAcross; ++mcu) {
        restart(c.scan[0]);
        for (int i = 0; i < c.scanComponents; ++i) {
          JPEGScanComponent& sc = c.scan[i];
          JPEGComponent& comp = *sc.component;
          for (int y = 0; y < comp.v; ++y)
            for (int x = 0; x < comp.h; ++x) {
              const int64_t block = (row * comp.v + y) * comp.blocksAcross + mcu * comp.h + x;
              JPEGWithCoefficients(
                  comp, [&](const auto* blocks) { ProgressiveBlock(c, sc, blocks + block * 64); });
            }
        }
      }
    }
  }
  // Writes the run still open after the last block. The partial byte remains and is padded when
  // the next marker is put.
  FlushEobRun(c, TablesOf(c, c.scan[0]));
}

// Builds a Huffman table from counts by repeatedly merging the two rarest entries, then limits
// codes to 16 bits. counts has limit + 1 entries, the last being the reserved one. If nothing else
// was counted, no merge happens and the table is empty.
JPEGHuffmanSpec JPEGOptimalTable(JPEGCodec& c, const uint32_t* counts, int limit, bool isAC) {
  constexpr uint32_t kBias = 256;
  std::vector<uint64_t> freq(counts, counts + limit + 1);
  std::vector<int> codeSize(limit + 1, 0), others(limit + 1, -1);
  bool biased = (c.options & kJPEGBiasedStatistics) != 0;
  for (uint64_t& f : freq) {
    if (f >= (uint64_t{1} << 31)) JPEGFail(c, 16, 50);
    // Lifts symbols that really occurred above those holding only the starting 1, so the unused
    // ones are merged first. One occurrence gives 2 + 256 = 258.
    if (biased && f >= 2) f += kBias;
  }
  for (;;) {
    int c1 = -1, c2 = -1;
    for (int i = limit; i >= 0; --i)
      if (freq[i] != 0 && (c1 < 0 || freq[i] < freq[c1])) c1 = i;
    for (int i = limit; i >= 0; --i)
      if (freq[i] != 0 && i != c1 && (c2 < 0 || freq[i] < freq[c2])) c2 = i;
    if (c2 < 0) break;
    // Only occurring symbols remain beside c1, the merged group of unused ones. The group now
    // weighs 1, and taking off 257 brings the others back to their true counts, 258 to 1.
    if (biased && freq[c2] - 1 >= kBias) {
      freq[c1] = 1;
      for (uint64_t& f : freq)
        if (f >= kBias + 1) f -= kBias + 1;
      biased = false;
    } else if (!biased && freq[c2] - 1 >= (uint64_t{1} << 31)) {
      // Halving keeps sums in range. Rounding up keeps a nonzero entry nonzero, so no symbol drops
      // out of the tree.
      for (uint64_t& f : freq) f = (f + 1) / 2;
    }
    freq[c2] += freq[c1];
    freq[c1] = 0;
    // others links the members of each merged group. Every member of both groups moves one level
    // down, so its code grows by one bit, and c1's chain is hung on the end of c2's.
    for (int i = c2;; i = others[i]) {
      ++codeSize[i];
      if (others[i] < 0) {
        others[i] = c1;
        break;
      }
    }
    for (int i = c1; i >= 0; i = others[i]) ++codeSize[i];
  }
  std::vector<int> bits(std::max(33, limit + 2), 0);
  for (int i = 0; i <= limit; ++i)
    if (codeSize[i] != 0) ++bits[codeSize[i]];
  for (int i = std::ssize(bits) - 1; i > 16; --i) {
    while (bits[i] > 0) {
      int j = i - 2;
      while (bits[j] == 0) --j;
      // Takes two codes of length i. One moves up to their shared prefix of length i - 1, and the
      // other joins a shorter code of length j, which splits into two of length j + 1. The number
      // of codes and the code space used stay the same.
      bits[i] -= 2;
      ++bits[i - 1];
      bits[j + 1] += 2;
      --bits[j];
    }
  }
  int longest = 16;
  while (longest > 0 && bits[longest] == 0) --longest;
  if (longest > 0) --bits[longest];  // the reserved entry
  JPEGHuffmanSpec spec;
  for (int l = 1; l <= 16; ++l) spec.counts[l - 1] = static_cast<uint8_t>(bits[l]);
  int p = 0;
  const int total = spec.ValueCount();
  for (int l = 1; l <= 64 && p < total; ++l) {
    // Stops before limit, so the reserved entry is never listed, matching the code just removed
    // from the counts.
    for (int i = 0; i < limit && p < total; ++i) {
      if (codeSize[i] != l) continue;
      // Turns the index back into a table value, undoing the swap in JPEGBuildEncodeTable: index
      // 18 gives 2 * 16 + 1 = 0x21.
      spec.values[p++] = static_cast<uint8_t>(!isAC ? i : i < 16 ? i * 16 : (i % 16) * 16 + i / 16);
    }
  }
  return spec;
}

// Needs the counts of a finished statistics pass. The limits 12 and 176 are the reserved entries
// set by JPEGInitStatistics.
void JPEGBuildOptimalTables(JPEGCodec& c) {
  for (int t = 0; t < c.dcTableCount; ++t)
    c.dcSpec[t] = JPEGOptimalTable(c, c.dcCounts[t].data(), 12, false);
  for (int t = 0; t < c.acTableCount; ++t)
    c.acSpec[t] = JPEGOptimalTable(c, c.acCounts[t].data(), 176, true);
}

}  // namespace gvf
