// The decoder's buffers, scan drivers and row driver.

#include <algorithm>
#include <bit>
#include <cstring>

#include "jpeg/codec/jpeg_codec_internal.h"
#include "jpeg/codec/jpeg_decoder_internal.h"

namespace gvf {

namespace {

constexpr int kRowSlack = 16;

void AllocateDecodeBuffers(JPEGCodec& c) {
  JPEGResize(c, c.rowBuffer, c.convertedRowBytes + 3 * int64_t{c.components} + kRowSlack);
  for (int i = 0; i < c.components; ++i) {
    JPEGComponent& comp = c.component[i];
    const int64_t samples = comp.rowStride * 8 * comp.v;
    if (comp.elevenBit)
      JPEGResize(c, comp.samples11, samples);
    else
      JPEGResize(c, comp.samples, samples);
  }
  if (c.buffered) JPEGAllocateCoefficients(c);
  if (c.transform != kJPEGNoTransform) {
    if (c.elevenBit)
      JPEGBuildColorTables11(c);
    else
      JPEGBuildColorTables(c);
  }
}

// The component's dequantisation values are fixed by the tables in force at its first scan.
void LatchDequantisation(JPEGCodec& c) {
  for (int i = 0; i < c.scanComponents; ++i) {
    JPEGComponent& comp = *c.scan[i].component;
    if (comp.quantLatched) continue;
    JPEGPrepareDequantTable(c, comp.quantTable);
    comp.dequant = c.dequant[comp.quantTable];
    comp.quantLatched = true;
  }
}

void UseAllComponents(JPEGCodec& c) {
  c.scanComponents = c.components;
  for (int i = 0; i < c.components; ++i) {
    c.scan[i].component = &c.component[i];
    c.scan[i].index = i;
  }
}

// Bounds the work of a buffered image by what a file can need, since a scan of end-of-band runs
// costs the file a few bytes and the decoder a pass over the whole component: a coefficient is
// coded by at most kJPEGMostScansOfACoefficient scans (13, 54, component, coefficient), and a
// progressive AC scan follows the DC scan of its component (12, 55, component), which codes every
// block.
void CountScanCoefficients(JPEGCodec& c) {
  for (int i = 0; i < c.scanComponents; ++i) {
    const JPEGScanComponent& sc = c.scan[i];
    auto& scans = sc.component->scansOfCoefficient;
    if (c.process == kJPEGProgressive && c.ss > 0 && scans[0] == 0) JPEGFail(c, 12, 55, sc.index);
    for (int k = c.ss; k <= c.se; ++k) {
      if (scans[k] == kJPEGMostScansOfACoefficient) JPEGFail(c, 13, 54, sc.index, k);
    }
  }
  for (int i = 0; i < c.scanComponents; ++i) {
    auto& scans = c.scan[i].component->scansOfCoefficient;
    for (int k = c.ss; k <= c.se; ++k) ++scans[k];
  }
}

void ResetScanPosition(JPEGCodec& c) {
  c.currentMcu = 0;
  for (JPEGScanComponent& sc : c.scan) sc.dcPredictor = 0;
  c.restartsLeft = c.restartInterval + 1;
  c.eobRun = 0;
  JPEGResetBitReader(c);
}

template <class T>
void DecodeBlock(JPEGCodec& c, JPEGScanComponent& sc, T* block, uint8_t* lastIndex) {
  if (c.process == kJPEGProgressive)
    JPEGDecodeProgressive(c, sc, block, lastIndex);
  else
    JPEGDecodeSequential(c, sc, block, lastIndex);
}

// How many of the next blocks, up to `limit`, an end-of-band run of a progressive AC scan leaves
// as they are: every block in a first pass; in a refinement, those whose last index lies before
// the band, which hold no coefficient to correct. They are passed over here rather than decoded
// one by one, short of the next restart, so that a run costs little more than its bits.
int64_t PassedBlocks(const JPEGCodec& c, const uint8_t* lastIndex, int64_t limit) {
  if (c.process != kJPEGProgressive || c.ss == 0 || c.eobRun <= 0) return 0;
  limit = std::min<int64_t>(limit, c.eobRun);
  if (c.restartInterval != 0) limit = std::min<int64_t>(limit, c.restartsLeft - 1);
  if (c.ah == 0) return std::max<int64_t>(limit, 0);
  return JPEGCountLeadingBelow(lastIndex, limit, c.ss);
}

// Decodes a whole scan into the coefficient buffers.
void DecodeScan(JPEGCodec& c) {
  ResetScanPosition(c);
  if (c.scanComponents == 1) {
    JPEGScanComponent& sc = c.scan[0];
    JPEGComponent& comp = *sc.component;
    for (int64_t row = 0; row < c.mcuRows; ++row) {
      for (int64_t column = 0; column < c.mcusAcross;) {
        const int64_t block = row * comp.blocksAcross + column;
        const int64_t passed =
            PassedBlocks(c, comp.lastIndex.data() + block, c.mcusAcross - column);
        if (passed > 0) {
          c.eobRun -= static_cast<int32_t>(passed);
          if (c.restartInterval != 0) c.restartsLeft -= static_cast<int32_t>(passed);
          c.currentMcu += passed;
          column += passed;
          continue;
        }
        JPEGCheckRestart(c);
        JPEGWithCoefficients(comp, [&](auto* blocks) {
          DecodeBlock(c, sc, blocks + block * kJPEGBlockSize, comp.lastIndex.data() + block);
        });
        ++c.currentMcu;
        ++column;
      }
    }
    return;
  }
  for (int64_t row = 0; row < c.mcuRows; ++row) {
    for (int64_t mcu = 0; mcu < c.mcusAcross; ++mcu) {
      JPEGCheckRestart(c);
      for (int i = 0; i < c.scanComponents; ++i) {
        JPEGScanComponent& sc = c.scan[i];
        JPEGComponent& comp = *sc.component;
        for (int y = 0; y < comp.v; ++y) {
          for (int x = 0; x < comp.h; ++x) {
            const int64_t block = (row * comp.v + y) * comp.blocksAcross + mcu * comp.h + x;
            JPEGWithCoefficients(comp, [&](auto* blocks) {
              DecodeBlock(c, sc, blocks + block * kJPEGBlockSize, comp.lastIndex.data() + block);
            });
          }
        }
      }
      ++c.currentMcu;
    }
  }
}

void DecodeDirect(JPEGCodec& c, JPEGScanComponent& sc, int64_t x, int64_t y) {
  alignas(32) int32_t work[kJPEGBlockSize];
  JPEGZeroBlock(work);
  JPEGComponent& comp = *sc.component;
  const int last = JPEGDecodeDequantised(c, sc, comp.dequant.data(), work);
  JPEGTransformWork(comp, work, last, x, y);
}

// Fills the sample buffers with the next MCU row, from the stream or the coefficient buffers.
void DecodeMcuRow(JPEGCodec& c) {
  const int64_t row = c.mcuRow;
  if (c.buffered) {
    for (int i = 0; i < c.components; ++i) {
      JPEGComponent& comp = c.component[i];
      for (int y = 0; y < comp.v; ++y) {
        const int64_t blockRow = row * comp.v + y;
        for (int64_t x = 0; x < comp.blocksAcross; ++x) {
          const int64_t block = blockRow * comp.blocksAcross + x;
          JPEGWithCoefficients(comp, [&](const auto* blocks) {
            JPEGTransformBlock(comp, blocks + block * kJPEGBlockSize, comp.lastIndex.data()[block],
                               8 * x, 8 * y);
          });
        }
      }
    }
    return;
  }
  if (c.scanComponents == 1) {
    for (int64_t x = 0; x < c.mcusAcross; ++x) {
      JPEGCheckRestart(c);
      DecodeDirect(c, c.scan[0], 8 * x, 0);
      ++c.currentMcu;
    }
    return;
  }
  for (int64_t mcu = 0; mcu < c.mcusAcross; ++mcu) {
    JPEGCheckRestart(c);
    for (int i = 0; i < c.scanComponents; ++i) {
      JPEGScanComponent& sc = c.scan[i];
      for (int y = 0; y < sc.component->v; ++y)
        for (int x = 0; x < sc.component->h; ++x)
          DecodeDirect(c, sc, 8 * (mcu * sc.component->h + x), 8 * y);
    }
    ++c.currentMcu;
  }
}

}  // namespace

// A file may hold some nine hundred refinement scans, each of whose runs can pass over the whole
// picture, so the indices are taken eight at a time.
int64_t JPEGCountLeadingBelow(const uint8_t* indices, int64_t count, int ss) {
  int64_t n = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101;
    constexpr uint64_t kHighBits = kOnes * 0x80;
    // Added to an index's low seven bits, it sets their eighth exactly when they reach `ss`; no
    // sum carries into the next index.
    const uint64_t lift = kOnes * static_cast<uint64_t>(0x80 - ss);
    for (; n + 8 <= count; n += 8) {
      uint64_t word;
      std::memcpy(&word, indices + n, sizeof word);
      const uint64_t reached = (((word & ~kHighBits) + lift) | word) & kHighBits;
      if (reached != 0) return n + std::countr_zero(reached) / 8;
    }
  }
  while (n < count && indices[n] < ss) ++n;
  return n;
}

void JPEGAfterScanHeader(JPEGCodec& c) {
  if (!JPEGDecodeBuffersReady(c)) {
    if (c.scanComponents < c.components) c.buffered = true;
    AllocateDecodeBuffers(c);
  }
  LatchDequantisation(c);
  if (c.scanComponents < c.components && !c.buffered) JPEGFail(c, 12, 39);
  if (c.buffered) {
    CountScanCoefficients(c);
    JPEGSetupScan(c);
    DecodeScan(c);
    ++c.scansDone;
    UseAllComponents(c);
  }
  JPEGSetupScan(c);
  ResetScanPosition(c);
  c.rowsProduced = 0;
  c.mcuRow = 0;
  c.state = kJPEGDecodeScan;
}

int JPEGConsumeInput(JPEGCodec& c) {
  switch (c.state) {
    case kJPEGDecodeNew:
      JPEGStartInput(c);
      break;
    case kJPEGDecodeHeader:
      if (!c.buffered) return 1;
      break;
    case kJPEGDecodeFinished:
    case kJPEGDecodeFinishedToo:
      JPEGFreeBuffers(c);
      return 1;
    default:
      if (c.endOfImage || !c.buffered) return 1;
  }
  JPEGReadMarkers(c);
  return c.state < kJPEGDecodeScan || c.endOfImage ? 1 : 0;
}

int JPEGReadRow(JPEGCodec& c) {
  if (c.state == kJPEGDecodeNew || c.state == kJPEGDecodeHeader) {
    // A sequential image that has given all its rows has nothing more to give.
    const bool done = c.scansProduced > 0 && !c.buffered;
    if (!done) {
      if (c.state == kJPEGDecodeNew) JPEGStartInput(c);
      JPEGReadMarkers(c);
    }
    if (done || c.state < kJPEGDecodeScan || c.scansProduced > 0) {
      JPEGFreeBuffers(c);
      return 1;
    }
  }
  if (c.state == kJPEGDecodeFinished || c.state == kJPEGDecodeFinishedToo) {
    JPEGFreeBuffers(c);
    return 1;
  }
  if (c.state == kJPEGDecodeScan) {
    DecodeMcuRow(c);
    c.chromaEntriesRow = -1;
    c.blockRow = c.subRow = 0;
    c.state = kJPEGDecodeRows;
  }
  if (c.elevenBit)
    JPEGConvertRow11(c, c.blockRow, c.subRow);
  else
    JPEGConvertRow(c, c.blockRow, c.subRow);
  if (++c.subRow == c.maxV) {
    c.subRow = 0;
    if (++c.blockRow == 8) {
      c.blockRow = 0;
      ++c.mcuRow;
      c.state = kJPEGDecodeScan;
    }
  }
  if (++c.rowsProduced < c.height) return 0;
  if (!c.buffered) ++c.scansDone;
  c.scansProduced = c.scansDone;
  c.state = c.endOfImage ? kJPEGDecodeFinished : kJPEGDecodeHeader;
  return 0;
}

}  // namespace gvf
