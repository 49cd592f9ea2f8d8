/*
 * Gives the kernel table bare function pointer types, so it can be declared without the headers of
 * the kernels. S is the sample type, and one template serves the several depths of a routine.
 * Sizes run rows, then cols, and row strides are in bytes, not samples. Where a signature carries
 * no histogram, selection table or colour range, the routine depends on one stored by an earlier
 * call through a setter or prepare slot.
 */
#pragma once

// The routine types of the selection, histogram, seed-fill and mask-propagation slots of the
// kernel routine table, for the table's own declaration.

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect.h"

namespace gvf::kernels::slots {

using Histogram = uint32_t*;  // 256 counters
// An alias adds no type checking, length or stride of its own: a row of 3 uint16_t samples needs a
// stride of at least 6 beside it.
template <class S>
using Plane = const S*;

using SetHistogram = void (*)(Histogram histograms);
using SetChannelHistogram = void (*)(int16_t channel, Histogram histogram);
// Nothing here is writable and nothing is returned, so the counts must land in storage registered
// beforehand, as through SetHistogram. The mask is 8-bit at each depth and has its own stride.
// threshold is wider than a mask byte: under MaskAdmits, 127 lets 128 and up count, and -1 would
// admit even a mask byte of 0.
template <class S>
using CountSix3 = void (*)(Plane<S> a, Plane<S> b, Plane<S> c, const uint8_t* mask, int32_t rows,
                           int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes,
                           int16_t threshold);
template <class S>
using CountSixOverAlpha3 = void (*)(Plane<S> a, Plane<S> b, Plane<S> c, Plane<S> alpha,
                                    const uint8_t* mask, int32_t rows, int32_t cols,
                                    ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes,
                                    int16_t threshold);
template <class S>
using CountSix2 = void (*)(Plane<S> a, Plane<S> b, const uint8_t* mask, int32_t rows, int32_t cols,
                           ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes, int16_t threshold);
// The same type as CountSix3, not a new one: the compiler accepts either routine in either slot,
// and a mix-up would read alpha as the channel c.
template <class S>
using CountSixOverAlpha2 = CountSix3<S>;  // a, b, alpha
template <class S>
using CountSix1 = void (*)(Plane<S> a, const uint8_t* mask, int32_t rows, int32_t cols,
                           ptrdiff_t srcRowBytes, ptrdiff_t maskRowBytes, int16_t threshold);
template <class S>
using CountSixOverAlpha1 = CountSix2<S>;  // a, alpha
template <class S>
using CountChannelFast = void (*)(Plane<S> plane, const uint8_t* mask, int16_t channel,
                                  int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                                  ptrdiff_t maskRowBytes, int16_t threshold);
using CountChannel8 = void (*)(Plane<uint8_t> plane, int16_t channel, int32_t rows, int32_t cols,
                               ptrdiff_t pixelStep, ptrdiff_t rowBytes);
using CountChannelMasked8 = void (*)(Plane<uint8_t> plane, const uint8_t* mask, int16_t channel,
                                     int32_t rows, int32_t cols, ptrdiff_t pixelStep,
                                     ptrdiff_t maskStep, ptrdiff_t rowBytes, ptrdiff_t maskRowBytes,
                                     int16_t threshold);
template <class S>
using CountLuminosity = CountSix3<S>;  // red, green, blue
template <class S>
using CountLuminosityOverAlpha = CountSixOverAlpha3<S>;  // red, green, blue, alpha
using LuminosityFromIndexCounts = void (*)(const uint32_t* counts, const uint8_t* colourTable,
                                           Histogram histogram);
template <class S>
using CountBoundary = void (*)(Plane<S> plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes);

using SetSelectionTables = void (*)(const uint8_t* tables);
using SetChannelTable = void (*)(int16_t channel, const uint8_t* table);
using NoArguments = void (*)();
// dst is 8-bit whatever S is, so the strides differ for deeper sources: 3 samples of 16 bits take
// 6 source bytes and 3 destination bytes a row. The six tables are not passed; SetSelectionTables
// has to come first.
template <class S>
using SelectBySixTables3 = void (*)(Plane<S> a, Plane<S> b, Plane<S> c, uint8_t* dst, int32_t rows,
                                    int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
template <class S>
using SelectBySixTablesOverAlpha3 = void (*)(Plane<S> a, Plane<S> b, Plane<S> c, Plane<S> alpha,
                                             uint8_t* dst, int32_t rows, int32_t cols,
                                             ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
template <class S>
using SelectBySixTables2 = void (*)(Plane<S> a, Plane<S> b, uint8_t* dst, int32_t rows,
                                    int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
template <class S>
using SelectBySixTablesOverAlpha2 = SelectBySixTables3<S>;  // a, b, alpha
template <class S>
using SelectBySixTables1 = void (*)(Plane<S> a, uint8_t* dst, int32_t rows, int32_t cols,
                                    ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
template <class S>
using SelectBySixTablesOverAlpha1 = SelectBySixTables2<S>;  // a, alpha
// dst is read as well as written: the result is the lesser of the old value and the channel's
// table entry, so dst must hold a selection before the call.
template <class S>
using IntersectChannelTable = void (*)(Plane<S> src, uint8_t* dst, int16_t channel, int32_t rows,
                                       int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
// Takes its tables with each call, so no setter comes first. Table is separate from S, so the
// entry width can differ from the sample width; dst has the depth of the source.
template <class S, class Table>
using SelectByThreeTables = void (*)(Plane<S> a, Plane<S> b, Plane<S> c, S* dst, const Table* t0,
                                     const Table* t1, const Table* t2, int32_t rows, int32_t cols,
                                     ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
template <class S>
using ChannelExcess = void (*)(Plane<S> a, Plane<S> b, Plane<S> c, S* dst, int32_t rows,
                               int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);

template <class S>
using GrowBoundary = void (*)(S* plane, int32_t rows, int32_t cols, ptrdiff_t rowBytes);
template <class S>
using SeedFromSource = bool (*)(Plane<S> src, S* marker, int32_t rows, int32_t cols,
                                ptrdiff_t srcRowBytes, ptrdiff_t markerRowBytes, uint8_t threshold);
template <class S>
using SeedFromBits = void (*)(S* markerLine, const uint8_t* bits, int32_t count, ptrdiff_t step);
template <class S>
using MarkIsolatedFull = bool (*)(Plane<S> planeLine, const uint8_t* previousBits, uint8_t* bits,
                                  int32_t count, ptrdiff_t step);
// regions comes without a capacity, so the caller has to know how many rectangles may be written;
// scratch does come with its size, in bytes.
template <class S>
using MarkRegions = bool (*)(S* marker, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                             CRect* regions, void* scratch, uint32_t scratchBytes);

template <class S>
using ClassifyMask = int32_t (*)(Plane<S> base, int32_t rows, int32_t cols, ptrdiff_t rowBytes);
// The two steps set the direction: a row stride as lineStep and a sample step as positionStep walk
// along rows, swapped they walk down columns, and a negative positionStep walks backwards.
// strength and data share both steps, so their layouts must match. With integer samples, strengths
// 3, 0, 0, 0 become 3, 2, 1, 1, and the first position's data goes with them.
template <class S>
using PropagateStrength = void (*)(S* strength, S* data, int32_t lineCount, int32_t lineLength,
                                   ptrdiff_t lineStep, ptrdiff_t positionStep);
// With falloff 30 a line of 100, 0, 50, 0 becomes 100, 70, 50, 20: the carried value drops by 30
// at each position until a sample at least as large takes over.
template <class S>
using SpreadWithFalloff = void (*)(S* plane, int32_t lineCount, int32_t lineLength,
                                   ptrdiff_t lineStep, ptrdiff_t positionStep, S falloff);
using SubtractMask8 = void (*)(Plane<uint8_t> src, uint8_t* dst, int32_t rows, int32_t cols,
                               ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, uint8_t invert);
using UpscaleByFactor8 = void (*)(Plane<uint8_t> src, uint8_t* dst, int32_t rows, int32_t cols,
                                  int32_t rowPhase, int32_t colPhase, ptrdiff_t srcRowBytes,
                                  ptrdiff_t dstRowBytes, int16_t factor);
using MarkEdgeBits8 = void (*)(Plane<uint8_t> src, uint8_t* bits, int32_t rows, int32_t cols,
                               ptrdiff_t srcRowBytes, ptrdiff_t bitsRowBytes, uint8_t mode);
using ClearBitsBelowThreshold8 = void (*)(Plane<uint8_t> src, uint8_t* bits, int32_t rows,
                                          int32_t cols, int16_t bitOffset, ptrdiff_t srcPixelStep,
                                          ptrdiff_t srcRowBytes, ptrdiff_t bitsRowBytes,
                                          uint8_t threshold, uint8_t invert, int16_t factor);

// Colour range: three, four or one sample of the colour, then k, tolerance, fuzziness, the extra
// colour and how many of its samples count.
using PrepareColorRange = void (*)(const uint8_t* colour, uint8_t k, int32_t tolerance,
                                   int32_t fuzziness, const uint8_t* extraColour,
                                   int32_t extraCount);
using PrepareGrayRange = void (*)(uint8_t gray, uint8_t k, int32_t tolerance, int32_t fuzziness,
                                  uint8_t extra, int32_t extraCount);
// planes has no count: the routine in the slot fixes it, three for plain colour and four when
// alpha follows. extra may be null. The ranges are those of the latest prepare call.
template <class S>
using SelectColorRange = void (*)(const S* const* planes, Plane<S> extra, S* dst, int32_t rows,
                                  int32_t cols, ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
template <class S>
using RemoveMatteColor = void (*)(S* const* planes, Plane<S> alpha, const S* matte, int32_t rows,
                                  int32_t cols, ptrdiff_t colourRowBytes, ptrdiff_t alphaRowBytes);

// The seed goes in as y, then x, in the order of rows and cols; all four are int32_t, so a swap
// compiles unnoticed.
template <class S>
using SeedFill = void (*)(S* mask, S* work, Plane<S> cost, int32_t rows, int32_t cols, int32_t y,
                          int32_t x, ptrdiff_t maskRowBytes, ptrdiff_t workRowBytes,
                          ptrdiff_t costRowBytes, S limit);
template <class S>
using GradientMax3 = void (*)(Plane<S> plane0, Plane<S> plane1, Plane<S> plane2, S* dst,
                              int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                              ptrdiff_t dstRowBytes);
template <class S>
using GradientMax = void (*)(Plane<S> plane, S* dst, int32_t rows, int32_t cols,
                             ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes);
using StretchOutsideMask8 = void (*)(Plane<uint8_t> mask, uint8_t* dst, int32_t rows, int32_t cols,
                                     ptrdiff_t maskRowBytes, ptrdiff_t dstRowBytes, uint8_t low,
                                     uint8_t high);

}  // namespace gvf::kernels::slots
