#include "pixels/engine/gaussian/gaussian_passes.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "pixels/neighborhood/box/box_rows.h"
#include "pixels/neighborhood/convolution/separable_convolution.h"

namespace gvf {
namespace {

// A line or a block of samples: where it starts, and the step between its rows.
struct Area {
  uint8_t* base;
  ptrdiff_t rowBytes = 0;
};

// The input of a sequence is only read.
Area Input(const uint8_t* base, ptrdiff_t rowBytes = 0) {
  return {const_cast<uint8_t*>(base), rowBytes};
}

// Runs the boxes from `in`, each shortening the extent along the pass by 2w, alternately into
// `first` and `second` (which may be `in`); the last goes to `out` when there is one. `pass`
// (from, to, extent of the result, window) runs one box. Answers where the result is.
template <class Pass>
Area RunBoxSequence(const GaussianState& state, int32_t extent, Area in, Area first, Area second,
                    std::optional<Area> out, Pass pass) {
  const auto boxes = state.Boxes();
  // A box of one sample copies.
  if (boxes.empty()) {
    const Area to = out.value_or(first);
    pass(in, to, extent, 1);
    return to;
  }
  Area from = in;
  for (size_t k = 0; k < boxes.size(); ++k) {
    extent -= 2 * boxes[k];
    const Area to = out && k + 1 == boxes.size() ? *out : k % 2 == 0 ? first : second;
    pass(from, to, extent, 2 * boxes[k] + 1);
    from = to;
  }
  return from;
}

void RowBoxPass(Area from, Area to, int32_t extent, int32_t window) {
  RowBox<uint8_t>(from.base, to.base, 1, extent, 0, 0, window);
}

// The line with `margin` copies of its first sample before it and of its last after it.
void PadLine(const uint8_t* src, ptrdiff_t step, int32_t length, int32_t margin, uint8_t* padded) {
  std::memset(padded, src[0], static_cast<size_t>(margin));
  for (int32_t i = 0; i < length; ++i) padded[margin + i] = src[i * step];
  std::memset(padded + margin + length, src[(length - 1) * step], static_cast<size_t>(margin));
}

}  // namespace

void BlurRows(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
              ptrdiff_t dstRowBytes, const GaussianState& state) {
  ConvolveAlong8(src + state.halfWidth, dst, rows, cols, srcRowBytes, dstRowBytes, 1,
                 state.Kernel(), state.symmetric);
}

void BlurColumns(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                 ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, const GaussianState& state) {
  ConvolveAlong8(src + state.halfWidth * srcRowBytes, dst, rows, cols, srcRowBytes, dstRowBytes,
                 srcRowBytes, state.Kernel(), state.symmetric);
}

void BoxBlurRow(const uint8_t* src, uint8_t* dst, int32_t length, uint8_t* scratch0,
                uint8_t* scratch1, const GaussianState& state) {
  if (length < 1) return;
  PadLine(src, 1, length, state.boxTotal, scratch0);
  RunBoxSequence(state, length + 2 * state.boxTotal, {scratch0}, {scratch1}, {scratch0}, Area{dst},
                 RowBoxPass);
}

void BoxBlurColumn(const uint8_t* src, uint8_t* dst, int32_t length, ptrdiff_t srcRowBytes,
                   ptrdiff_t dstRowBytes, uint8_t* scratch0, uint8_t* scratch1,
                   const GaussianState& state) {
  if (length < 1) return;
  PadLine(src, srcRowBytes, length, state.boxTotal, scratch0);
  const Area result = RunBoxSequence(state, length + 2 * state.boxTotal, {scratch0}, {scratch1},
                                     {scratch0}, std::nullopt, RowBoxPass);
  for (int32_t i = 0; i < length; ++i) dst[i * dstRowBytes] = result.base[i];
}

void BoxBlurRows(const uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols,
                 ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, uint8_t* scratch0, uint8_t* scratch1,
                 const GaussianState& state) {
  if (cols < 1) return;
  for (int32_t y = 0; y < rows; ++y) {
    RunBoxSequence(state, cols + 2 * state.boxTotal, Input(src + y * srcRowBytes), {scratch0},
                   {scratch1}, Area{dst + y * dstRowBytes}, RowBoxPass);
  }
}

void BoxBlurColumns(uint8_t* src, uint8_t* dst, int32_t rows, int32_t cols, ptrdiff_t srcRowBytes,
                    ptrdiff_t dstRowBytes, uint8_t* scratch, const GaussianState& state) {
  if (rows < 1 || cols < 1) return;
  RunBoxSequence(
      state, rows + 2 * state.boxTotal, {src, srcRowBytes}, {scratch, cols}, {src, srcRowBytes},
      Area{dst, dstRowBytes}, [cols](Area from, Area to, int32_t extent, int32_t window) {
        ColumnBox<uint8_t>(from.base, to.base, extent, cols, from.rowBytes, to.rowBytes, window);
      });
}

}  // namespace gvf
