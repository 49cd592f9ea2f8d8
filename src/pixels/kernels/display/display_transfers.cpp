/*
 * Pushes masked channel samples through lookup tables in place, in integer arithmetic where 32768
 * stands for 1.0. Each public routine hands its record to a template for three or four channels,
 * which checks it and gathers one set of tables per channel; a shared loop then visits the pixels.
 * There the mask sample picks a weight, the channel sample picks a curve value and, for partial
 * weights, a base value, and their blend goes through the output table back into the same sample.
 * The sample type decides how tables are read and how results are scaled.
 */
#include "pixels/kernels/display/display_transfers.h"

#include <algorithm>
#include <array>

#include "pixels/routines/sample_math.h"

namespace gvf::display {
namespace {

constexpr int32_t kOne = 32768;

// The tables of one channel.
struct ChannelTables {
  const uint16_t* curve;
  const uint16_t* base;
  const uint16_t* output;
};

// A 256-entry table at an 8-bit sample, or between entries at a 16-bit one. Full scale lands on
// entry 255 exactly, so the entry after it is never read.
template <class Sample>
int32_t LookUp(const uint16_t* table, Sample sample) {
  if constexpr (sizeof(Sample) == 1) {
    return table[sample];
  } else {
    // The product carries the entry number above bit 15 and the fraction below it: a sample of
    // 16384 gives i = 127 and f = 16384, halfway between entries 127 and 128.
    const int32_t scaled = PinSample16(sample) * 255;
    const int32_t i = scaled >> 15;
    const int32_t f = scaled & 0x7FFF;
    if (f == 0) return table[i];
    return table[i] + (((table[i + 1] - table[i]) * f + 16384) >> 15);
  }
}

// The output table by eighths; values beyond full scale are pinned to it.
int32_t Output(const uint16_t* table, int32_t value) {
  // Pinning holds i to 4096 at most, and there f is 0, so the early return keeps entry 4097 from
  // being read. A value of 20 falls halfway between entries 2 and 3.
  const int32_t v = std::clamp(value, 0, kOne);
  const int32_t i = v >> 3;
  const int32_t f = v & 7;
  if (f == 0) return table[i];
  return table[i] + (((table[i + 1] - table[i]) * f + 4) >> 3);
}

template <class Sample, size_t Channels>
void TransferMasked(const Sample* mask, const std::array<Sample*, Channels>& channels, int32_t rows,
                    int32_t cols, ptrdiff_t maskRowBytes, ptrdiff_t channelRowBytes,
                    const uint16_t* weightTable,
                    const std::array<ChannelTables, Channels>& tables) {
  for (int32_t y = 0; y < rows; ++y) {
    const Sample* m = RowAt(mask, y, maskRowBytes);
    for (int32_t x = 0; x < cols; ++x) {
      // Inverted, the weight becomes the share of the curve: a table entry of 32768 gives 0, and
      // the pixel is skipped without being rewritten.
      const int32_t w = kOne - LookUp(weightTable, m[x]);
      if (w == 0) continue;
      for (size_t k = 0; k < Channels; ++k) {
        Sample& c = RowAt(channels[k], y, channelRowBytes)[x];
        // Both lookups need the original sample, so the store into c has to stay last.
        int32_t v = LookUp(tables[k].curve, c);
        if (w != kOne) {
          const int32_t base = LookUp(tables[k].base, c);
          // A weight of 8192 makes w 24576; with a curve value of 20000 and a base of 12000 the
          // result is 12000 + 6000 = 18000.
          v = base + (((v - base) * w + 16384) >> 15);
        }
        const int32_t o = Output(tables[k].output, v);
        // Bytes are scaled back with rounding, so 32768 becomes 255 and 16384 becomes 128; wide
        // samples keep the table's scale.
        c = static_cast<Sample>(sizeof(Sample) == 1 ? (o * 255 + 16384) >> 15 : o);
      }
    }
  }
}

template <class Sample>
void Transfer3(const Sample* mask, Sample* c0, Sample* c1, Sample* c2, int32_t rows, int32_t cols,
               ptrdiff_t maskRowBytes, ptrdiff_t channelRowBytes, const TransferRecord3* r) {
  // The null test must come before the kind is read.
  if (r == nullptr || r->kind != kTransferKindCurves) return;
  TransferMasked<Sample, 3>(mask, {c0, c1, c2}, rows, cols, maskRowBytes, channelRowBytes,
                            r->weight,
                            {{{r->curve[0], r->base, r->output},
                              {r->curve[1], r->base, r->output},
                              {r->curve[2], r->base, r->output}}});
}

template <class Sample>
void Transfer4(const Sample* mask, Sample* c0, Sample* c1, Sample* c2, Sample* c3, int32_t rows,
               int32_t cols, ptrdiff_t maskRowBytes, ptrdiff_t channelRowBytes,
               const TransferRecord4* r) {
  if (r == nullptr || r->kind != kTransferKindCurves) return;
  std::array<ChannelTables, 4> tables;
  // Unlike the three-channel record, this one has a base and an output table for each channel.
  for (int k = 0; k < 4; ++k) tables[k] = {r->curve[k], r->base[k], r->output[k]};
  TransferMasked<Sample, 4>(mask, {c0, c1, c2, c3}, rows, cols, maskRowBytes, channelRowBytes,
                            r->weight, tables);
}

}  // namespace

void TransferMasked3(const uint8_t* mask, uint8_t* channel0, uint8_t* channel1, uint8_t* channel2,
                     int32_t rows, int32_t cols, ptrdiff_t maskRowBytes, ptrdiff_t channelRowBytes,
                     const TransferRecord3* record) {
  Transfer3(mask, channel0, channel1, channel2, rows, cols, maskRowBytes, channelRowBytes, record);
}

void TransferMasked4(const uint8_t* mask, uint8_t* channel0, uint8_t* channel1, uint8_t* channel2,
                     uint8_t* channel3, int32_t rows, int32_t cols, ptrdiff_t maskRowBytes,
                     ptrdiff_t channelRowBytes, const TransferRecord4* record) {
  Transfer4(mask, channel0, channel1, channel2, channel3, rows, cols, maskRowBytes, channelRowBytes,
            record);
}

void TransferMasked3Wide(const uint16_t* mask, uint16_t* channel0, uint16_t* channel1,
                         uint16_t* channel2, int32_t rows, int32_t cols, ptrdiff_t maskRowBytes,
                         ptrdiff_t channelRowBytes, const TransferRecord3* record) {
  Transfer3(mask, channel0, channel1, channel2, rows, cols, maskRowBytes, channelRowBytes, record);
}

void TransferMasked4Wide(const uint16_t* mask, uint16_t* channel0, uint16_t* channel1,
                         uint16_t* channel2, uint16_t* channel3, int32_t rows, int32_t cols,
                         ptrdiff_t maskRowBytes, ptrdiff_t channelRowBytes,
                         const TransferRecord4* record) {
  Transfer4(mask, channel0, channel1, channel2, channel3, rows, cols, maskRowBytes, channelRowBytes,
            record);
}

}  // namespace gvf::display
