#pragma once

// Channels sent through display transfer curves, blended back towards a base curve by a mask. The
// tables hold 15-bit fixed point (32768 is 1.0): weight, curve and base tables have 256 entries,
// which the wide routines read between; output tables have 4097, read by eighths.

#include <cstddef>
#include <cstdint>

namespace gvf::display {

// The only kind of record that the routines act on.
inline constexpr int32_t kTransferKindCurves = 2;

struct TransferRecord3 {
  int32_t kind = 0;
  const uint16_t* weight = nullptr;
  const uint16_t* curve[3] = {};
  const uint16_t* base = nullptr;    // Shared by the three channels.
  const uint16_t* output = nullptr;  // Shared by the three channels.
};

struct TransferRecord4 {
  int32_t kind = 0;
  const uint16_t* weight = nullptr;
  const uint16_t* curve[4] = {};
  const uint16_t* base[4] = {};
  const uint16_t* output[4] = {};
};

// Where the mask's weight is full the pixel is left alone; elsewhere each channel takes its curve,
// moved back towards the base by the weight, through the output table. A null record, or one of
// another kind, changes nothing. The 8-bit routines write 8-bit samples; the wide ones, on 16-bit
// masks and channels, write the output table's values.
void TransferMasked3(const uint8_t* mask, uint8_t* channel0, uint8_t* channel1, uint8_t* channel2,
                     int32_t rows, int32_t cols, ptrdiff_t maskRowBytes, ptrdiff_t channelRowBytes,
                     const TransferRecord3* record);
void TransferMasked4(const uint8_t* mask, uint8_t* channel0, uint8_t* channel1, uint8_t* channel2,
                     uint8_t* channel3, int32_t rows, int32_t cols, ptrdiff_t maskRowBytes,
                     ptrdiff_t channelRowBytes, const TransferRecord4* record);
void TransferMasked3Wide(const uint16_t* mask, uint16_t* channel0, uint16_t* channel1,
                         uint16_t* channel2, int32_t rows, int32_t cols, ptrdiff_t maskRowBytes,
                         ptrdiff_t channelRowBytes, const TransferRecord3* record);
void TransferMasked4Wide(const uint16_t* mask, uint16_t* channel0, uint16_t* channel1,
                         uint16_t* channel2, uint16_t* channel3, int32_t rows, int32_t cols,
                         ptrdiff_t maskRowBytes, ptrdiff_t channelRowBytes,
                         const TransferRecord4* record);

}  // namespace gvf::display
