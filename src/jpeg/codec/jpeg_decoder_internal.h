#pragma once

// The decoder's steps, shared between its files.

#include <cstdint>

#include "jpeg/codec/jpeg_codec.h"

namespace gvf {

// Marker codes.
enum : int32_t {
  kSOF0 = 0xC0,
  kSOF1 = 0xC1,
  kSOF2 = 0xC2,
  kSOF3 = 0xC3,
  kDHT = 0xC4,
  kSOF5 = 0xC5,
  kSOF7 = 0xC7,
  kJPG = 0xC8,
  kSOF9 = 0xC9,
  kDAC = 0xCC,
  kSOF15 = 0xCF,
  kRST0 = 0xD0,
  kRST7 = 0xD7,
  kSOI = 0xD8,
  kEOI = 0xD9,
  kSOS = 0xDA,
  kDQT = 0xDB,
  kDRI = 0xDD,
  kAPP0 = 0xE0,
  kAPP14 = 0xEE,
  kAPP15 = 0xEF,
  kJPG0 = 0xF0,
  kJPG13 = 0xFD,
  kCOM = 0xFE,
};

// The work buffers are allocated at the first scan header; the frame's geometry, transform and
// layout stand from then on.
inline bool JPEGDecodeBuffersReady(const JPEGCodec& codec) { return !codec.rowBuffer.empty(); }

// Byte input through the look-ahead byte.
void JPEGStartInput(JPEGCodec& codec);
int32_t JPEGGetByte(JPEGCodec& codec);
int32_t JPEGGetWord(JPEGCodec& codec);
void JPEGGetBytes(JPEGCodec& codec, uint8_t* buffer, int64_t count);
void JPEGSkipBytes(JPEGCodec& codec, int64_t count);
int32_t JPEGNextMarker(JPEGCodec& codec);
void JPEGReadMarkers(JPEGCodec& codec);

// Called by the marker loop once a frame or scan header has been read.
void JPEGAfterScanHeader(JPEGCodec& codec);

// Entropy decoding.
void JPEGBuildDecodeTable(JPEGCodec& codec, JPEGDecodeTable& table, const JPEGHuffmanSpec& spec,
                          bool isAC);
void JPEGResetBitReader(JPEGCodec& codec);
// Blocks of 8-bit or 16-bit coefficients (int8_t or int16_t).
template <class T>
void JPEGDecodeSequential(JPEGCodec& codec, JPEGScanComponent& sc, T* block, uint8_t* lastIndex);
// A sequential block of 16-bit coefficients, dequantised into a zeroed work block in natural
// order as it is decoded, as a buffered block would be by JPEGTransformBlock; returns the zig-zag
// index of the last non-zero AC coefficient, or 0.
int JPEGDecodeDequantised(JPEGCodec& codec, JPEGScanComponent& sc, const int32_t* dequant,
                          int32_t* work);
template <class T>
void JPEGDecodeProgressive(JPEGCodec& codec, JPEGScanComponent& sc, T* block, uint8_t* lastIndex);
void JPEGCheckRestart(JPEGCodec& codec);
// How many of the `count` last indices from `indices` lie below `ss` (1 to 63) before the first
// that does not: the blocks that a refinement's end-of-band run passes over.
int64_t JPEGCountLeadingBelow(const uint8_t* indices, int64_t count, int ss);

// Dequantisation and inverse transform.
void JPEGPrepareDequantTable(JPEGCodec& codec, int table);
template <class T>
void JPEGTransformBlock(JPEGComponent& component, const T* block, int lastIndex, int64_t x,
                        int64_t y);
// The inverse transform of a dequantised work block whose last non-zero coefficient has zig-zag
// index `last`, into the component's samples at (x, y); the work block is spent.
void JPEGTransformWork(JPEGComponent& component, int32_t* work, int last, int64_t x, int64_t y);
// The inverse transform of a work block whose last non-zero column and row are given, into 8-bit
// or 11-bit samples; the work block is spent. The plain form is the definition, column by column
// and row by row; the other takes shortcuts and whole-block passes with the same results.
void JPEGInverseDCT(int32_t* work, int lastColumn, int lastRow, bool eleven, uint8_t* out8,
                    uint16_t* out16, int64_t stride);
void JPEGInverseDCTPlain(int32_t* work, int lastColumn, int lastRow, bool eleven, uint8_t* out8,
                         uint16_t* out16, int64_t stride);

// Output rows.
void JPEGBuildColorTables(JPEGCodec& codec);
void JPEGBuildColorTables11(JPEGCodec& codec);
void JPEGConvertRow(JPEGCodec& codec, int blockRow, int subRow);
void JPEGConvertRow11(JPEGCodec& codec, int blockRow, int subRow);
// The one-pass loops of layouts 1 to 5, which JPEGConvertRow takes; they give the samples of its
// general path (layout 0).
void JPEGConvertRowFused(JPEGCodec& codec, int blockRow, int subRow);

}  // namespace gvf
