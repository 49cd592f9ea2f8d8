#pragma once

// Kernels that step a source position along a straight line, and the edge scanners that hand the
// covered span of each destination row to one of them (textured spans) or fill it (flat spans).
//
// Positions are (x, y): x along a source row, y across rows. Runs of at most 250 samples step in
// 16.16 fixed point; longer runs are halved until they are that short, each half starting from a
// position computed afresh. The unclipped runs read wherever their positions fall.

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect.h"

namespace gvf::kernels {

// Positions (row, column) with 0 <= row < rows and 0 <= column < cols are inside.
struct RunBounds {
  int32_t rows;
  int32_t cols;
};

// The source row stride is in bytes. The clipped runs write only the first stretch of samples that
// lie inside the bounds.
using AffineRunRoutine = void (*)(float x, float y, float dx, float dy, const void* src, void* dst,
                                  const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes);

void AffineRun8(float x, float y, float dx, float dy, const void* src, void* dst,
                const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes);
void AffineRun8Clip(float x, float y, float dx, float dy, const void* src, void* dst,
                    const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes);
void AffineRun8To16(float x, float y, float dx, float dy, const void* src, void* dst,
                    const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes);
void AffineRun8To16Clip(float x, float y, float dx, float dy, const void* src, void* dst,
                        const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes);
void AffineRun16To8(float x, float y, float dx, float dy, const void* src, void* dst,
                    const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes);
void AffineRun16To8Clip(float x, float y, float dx, float dy, const void* src, void* dst,
                        const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes);
void AffineRun16(float x, float y, float dx, float dy, const void* src, void* dst,
                 const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes);
void AffineRun16Clip(float x, float y, float dx, float dy, const void* src, void* dst,
                     const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes);
void AffineRun32(float x, float y, float dx, float dy, const void* src, void* dst,
                 const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes);
void AffineRun32Clip(float x, float y, float dx, float dy, const void* src, void* dst,
                     const RunBounds* bounds, int32_t count, ptrdiff_t srcRowBytes);

// trunc(value * 65536 + 0.5) as a 16.16 number.
int32_t FloatToFixed16(float value);

// One edge of a textured polygon at the current row, and its change per row.
struct TexturedEdge {
  float x;
  float dx;
  float u;  // source column
  float v;  // source row
  float du;
  float dv;
};

// For each destination row, the columns whose centres lie between the edges go to the run; the
// edges then advance a row. `sampleShift` is 0, 1 or 2 for 1, 2 or 4-byte destination samples.
void ScanTexturedSpans(AffineRunRoutine run, const void* src, void* dst, const RunBounds* bounds,
                       TexturedEdge* edgeA, TexturedEdge* edgeB, int32_t lastColumn, int32_t rows,
                       ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, int32_t sampleShift);
// The same, skipping spans wholly outside the bounds and clipping only those that cross them.
void ScanTexturedSpansClip(AffineRunRoutine run, AffineRunRoutine clippedRun, const void* src,
                           void* dst, const RunBounds* bounds, TexturedEdge* edgeA,
                           TexturedEdge* edgeB, int32_t lastColumn, int32_t rows,
                           ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, int32_t sampleShift);

// Fills each row's span between two edges, within the columns left .. right of `clip`. `dst` is
// the sample at the clip's top-left corner; the first row is an image row.
void FillSpans8(double x1, double dx1, double x2, double dx2, uint8_t* dst, const VRect& clip,
                uint8_t value, int32_t rows, ptrdiff_t dstRowBytes, int32_t firstRow);
void FillSpans16(double x1, double dx1, double x2, double dx2, uint16_t* dst, const VRect& clip,
                 uint16_t value, int32_t rows, ptrdiff_t dstRowBytes, int32_t firstRow);
void FillSpans32(double x1, double dx1, double x2, double dx2, uint32_t* dst, const VRect& clip,
                 uint32_t value, int32_t rows, ptrdiff_t dstRowBytes, int32_t firstRow);

}  // namespace gvf::kernels
