/*
 * Filters, recolours and scales planes of the current kernel source, calling LoadKernelPlanes for
 * its input planes before it reads a sample. The 3x3 filters widen a block by one sample at its
 * edges, then overwrite it in place. The fringe step gives uncovered samples the colour of a
 * covered neighbour, as a mask plane decides. Scaling turns each destination index into a 16.16
 * source position and interpolates down the columns into a temporary plane, then along the rows
 * into the destination.
 */
#include "pixels/kernels/plane_filters.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "pixels/kernels/dithered_product.h"
#include "pixels/kernels/kernel_rows.h"
#include "pixels/kernels/kernel_settings.h"
#include "pixels/routines/planes/copy_fill.h"
#include "pixels/routines/sample_math.h"

namespace gvf::kernels {
namespace {

// The weights 4, 2 and 1 for centre, edges and corners add up to 16, so a flat 100 gives (1600 +
// 8) >> 4 = 100. An average stays within its inputs and needs no clamp.
struct Smooth {
  template <class Sample>
  static Sample Apply(const Sample* centre, ptrdiff_t up) {
    const int32_t edges = centre[-1] + centre[1] + centre[-up] + centre[up];
    const int32_t corners = centre[-up - 1] + centre[-up + 1] + centre[up - 1] + centre[up + 1];
    return static_cast<Sample>((4 * centre[0] + 2 * edges + corners + 8) >> 4);
  }
};

// Takes the eight neighbours from 24 times the centre, a net weight of 16. A 200 among 100s
// becomes (4800 - 800 + 8) >> 4 = 250; a 0 among 100s comes to -50 and is clamped to 0.
struct Sharpen {
  template <class Sample>
  static Sample Apply(const Sample* centre, ptrdiff_t up) {
    int32_t neighbours = 0;
    for (ptrdiff_t dy = -1; dy <= 1; ++dy) {
      for (ptrdiff_t dx = -1; dx <= 1; ++dx) neighbours += centre[dy * up + dx];
    }
    neighbours -= centre[0];
    const int32_t value = (24 * centre[0] - neighbours + 8) >> 4;
    return static_cast<Sample>(std::clamp<int32_t>(value, 0, SampleTraits<Sample>::kFull));
  }
};

// The filter reads one sample past the block on all four sides. Where a flag is 0, the samples
// beyond that side must already hold the neighbours to use.
template <class Filter, class Sample>
void FilterPlanes(int32_t firstPlane, int32_t planeCount, int32_t row, int32_t col, int32_t rows,
                  int32_t cols, uint8_t top, uint8_t bottom, uint8_t left, uint8_t right) {
  LoadKernelPlanes(firstPlane, planeCount);
  if (rows < 1 || cols < 1) return;
  const KernelSource& source = CurrentKernelSource();
  const ptrdiff_t up = AlignedStride<Sample>(source.RowStep()) / ptrdiff_t{sizeof(Sample)};
  for (int32_t p = 0; p < planeCount; ++p) {
    Sample* block = source.SampleAt<Sample>(firstPlane + p, row, col);
    ReplicateBlockEdges(block, rows, cols, source.RowStep(), top, bottom, left, right);
    for (int32_t y = 0; y < rows; ++y) {
      Sample* centre = block + y * up;
      // Going down the rows and left to right is what lets this work in place. The result of
      // centre (y, x) goes to (y - 1, x - 1); the next centre reads from column x on and the next
      // row from row y on, so that spot is no longer needed. Storing at the centre would feed
      // filtered samples to its neighbours.
      for (int32_t x = 0; x < cols; ++x) centre[x - up - 1] = Filter::Apply(centre + x, up);
    }
  }
}

// Pairs each sample with its diagonal, then vertical, then horizontal neighbours. Copies go only
// from covered to uncovered samples, so a colour travels one sample at most. Where several
// neighbours are covered the last copy stays, which ranks horizontal over vertical over diagonal.
template <class Sample>
void SpreadFringe(int32_t firstPlane, int32_t planeCount, int32_t maskPlane, int32_t rows,
                  int32_t cols) {
  LoadKernelPlanes(maskPlane, 1);
  LoadKernelPlanes(firstPlane, planeCount);
  if (rows < 1 || cols < 1) return;
  const KernelSource& source = CurrentKernelSource();
  const ptrdiff_t down = AlignedStride<Sample>(source.RowStep()) / ptrdiff_t{sizeof(Sample)};
  const Sample* mask = source.SampleAt<Sample>(maskPlane, 0, 0);
  for (int32_t p = 0; p < planeCount; ++p) {
    Sample* plane = source.SampleAt<Sample>(firstPlane + p, 0, 0);
    // The uncovered one of a pair takes the covered one's sample.
    const auto pair = [&](ptrdiff_t a, ptrdiff_t b) {
      if (mask[a] != 0 && mask[b] == 0) plane[b] = plane[a];
      if (mask[b] != 0 && mask[a] == 0) plane[a] = plane[b];
    };
    for (int32_t y = 0; y + 1 < rows; ++y) {
      for (int32_t x = 0; x + 1 < cols; ++x) {
        const ptrdiff_t at = y * down + x;
        pair(at, at + down + 1);
        pair(at + 1, at + down);
      }
    }
    for (int32_t y = 0; y + 1 < rows; ++y) {
      for (int32_t x = 0; x < cols; ++x) pair(y * down + x, (y + 1) * down + x);
    }
    // Pairs run left to right, so between two covered neighbours the right one wins; in the
    // vertical pass the lower one does.
    for (int32_t y = 0; y < rows; ++y) {
      for (int32_t x = 0; x + 1 < cols; ++x) pair(y * down + x, y * down + x + 1);
    }
  }
}

// Scaling by a size factor.

constexpr int32_t kCentredPhase = 2;
constexpr int64_t kOne = 65536;

// The 16.16 position of destination sample i along an axis of n samples, and what it reads.
struct ScaleAxis {
  int64_t start;
  int64_t step;
  int32_t n;

  // A destination step is 255 / size source samples (16711680 is 255 in 16.16), and `start` keeps
  // the point (phase - 2) / 4 fixed. With size 510 and phase 0 the step is 32768 and start is 16 *
  // (1024 - 2048) = -16384, a quarter sample before the first.
  ScaleAxis(int32_t phase, int32_t size, int32_t length) : n(length) {
    const int64_t half = size / 2;
    start = 16 * (((kCentredPhase - phase) * int64_t{261120} + half) / size +
                  (phase - kCentredPhase) * int64_t{1024});
    step = (int64_t{16711680} + half) / size;
  }

  // A size of 1 steps by 255 whole samples, which would outgrow 32 bits after 128 steps, hence the
  // 64-bit positions.
  int64_t At(int32_t i) const { return start + i * step; }
  // Before the first sample that the scaled image reaches, or past the last.
  bool Before(int64_t p) const { return p <= -kOne; }
  bool Past(int64_t p) const { return p >= n * kOne; }

  // The scaled sample at p from samples read(k), 0 <= k < n.
  template <class Read>
  uint8_t Sample(int64_t p, Read read) const {
    // The top eight bits of the fraction are the weight. For p = -16384 that is 192, so the first
    // sample fades in from the 0 outside.
    const auto f = static_cast<uint8_t>((p >> 8) & 255);
    if (p < 0) return ScaleByte(read(0), f);
    if (p <= (n - 1) * kOne) {
      const auto k = static_cast<int32_t>(p >> 16);
      // When p sits exactly on sample n - 1, its fraction is 0 and this return keeps k + 1 from
      // being read past the end.
      if (f == 0) return read(k);
      return ScaleByte(read(k), 255 - f) + ScaleByte(read(k + 1), f);
    }
    return ScaleByte(read(n - 1), 255 - f);
  }
};

}  // namespace

template <class Sample>
void ReplicateBlockEdges(Sample* block, int32_t rows, int32_t cols, ptrdiff_t rowBytes, uint8_t top,
                         uint8_t bottom, uint8_t left, uint8_t right) {
  const ptrdiff_t step = AlignedStride<Sample>(rowBytes);
  const auto rowAt = [&](ptrdiff_t y) { return RowOf(block, y, rowBytes); };
  const int32_t width = cols * int32_t{sizeof(Sample)};
  if (top) routines::CopyPlane(rowAt(0), rowAt(-1), 1, width, step, step);
  if (bottom) routines::CopyPlane(rowAt(rows - 1), rowAt(rows), 1, width, step, step);
  // The column copies run from row -1 to row `rows`, so they reach the corners even when top or
  // bottom is 0.
  const int32_t height = rows + 2;
  const int32_t sample = sizeof(Sample);
  if (left) routines::CopyPlane(rowAt(-1), rowAt(-1) - 1, height, sample, step, step);
  if (right)
    routines::CopyPlane(rowAt(-1) + cols - 1, rowAt(-1) + cols, height, sample, step, step);
}

template void ReplicateBlockEdges(uint8_t*, int32_t, int32_t, ptrdiff_t, uint8_t, uint8_t, uint8_t,
                                  uint8_t);
template void ReplicateBlockEdges(uint16_t*, int32_t, int32_t, ptrdiff_t, uint8_t, uint8_t, uint8_t,
                                  uint8_t);

void ReplicateBlockEdges8(uint8_t* block, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                          uint8_t top, uint8_t bottom, uint8_t left, uint8_t right) {
  ReplicateBlockEdges(block, rows, cols, rowBytes, top, bottom, left, right);
}

void ReplicateBlockEdges16(uint16_t* block, int32_t rows, int32_t cols, ptrdiff_t rowBytes,
                           uint8_t top, uint8_t bottom, uint8_t left, uint8_t right) {
  ReplicateBlockEdges(block, rows, cols, rowBytes, top, bottom, left, right);
}

void SmoothPlanes8(int32_t firstPlane, int32_t planeCount, int32_t row, int32_t col, int32_t rows,
                   int32_t cols, uint8_t top, uint8_t bottom, uint8_t left, uint8_t right) {
  FilterPlanes<Smooth, uint8_t>(firstPlane, planeCount, row, col, rows, cols, top, bottom, left,
                                right);
}

void SmoothPlanes16(int32_t firstPlane, int32_t planeCount, int32_t row, int32_t col, int32_t rows,
                    int32_t cols, uint8_t top, uint8_t bottom, uint8_t left, uint8_t right) {
  FilterPlanes<Smooth, uint16_t>(firstPlane, planeCount, row, col, rows, cols, top, bottom, left,
                                 right);
}

void SharpenPlanes8(int32_t firstPlane, int32_t planeCount, int32_t row, int32_t col, int32_t rows,
                    int32_t cols, uint8_t top, uint8_t bottom, uint8_t left, uint8_t right) {
  FilterPlanes<Sharpen, uint8_t>(firstPlane, planeCount, row, col, rows, cols, top, bottom, left,
                                 right);
}

void SharpenPlanes16(int32_t firstPlane, int32_t planeCount, int32_t row, int32_t col, int32_t rows,
                     int32_t cols, uint8_t top, uint8_t bottom, uint8_t left, uint8_t right) {
  FilterPlanes<Sharpen, uint16_t>(firstPlane, planeCount, row, col, rows, cols, top, bottom, left,
                                  right);
}

void SpreadFringeColours8(int32_t firstPlane, int32_t planeCount, int32_t maskPlane,
                          int32_t /*row*/, int32_t /*col*/, int32_t rows, int32_t cols) {
  SpreadFringe<uint8_t>(firstPlane, planeCount, maskPlane, rows, cols);
}

void SpreadFringeColours16(int32_t firstPlane, int32_t planeCount, int32_t maskPlane,
                           int32_t /*row*/, int32_t /*col*/, int32_t rows, int32_t cols) {
  SpreadFringe<uint16_t>(firstPlane, planeCount, maskPlane, rows, cols);
}

void ScaleKernelPlane8(int32_t srcPlane, int32_t dstPlane, int32_t tempPlane, int32_t verticalPhase,
                       int32_t horizontalPhase, int32_t size) {
  // ScaleAxis divides by size.
  Require(size > 0);
  LoadKernelPlanes(srcPlane, 1);
  LoadKernelPlanes(dstPlane, 1);
  const KernelSource& source = CurrentKernelSource();
  const int32_t rows = source.planeRows;
  const int32_t cols = source.planeCols;
  if (rows < 1 || cols < 1) return;
  const ScaleAxis down(verticalPhase, size, rows);
  const ScaleAxis across(horizontalPhase, size, cols);
  const auto rowOf = [&](int32_t plane, int32_t y) {
    return source.SampleAt<uint8_t>(plane, y, 0);
  };
  // Row i of the temporary plane is filled before it is read, so its old contents do not matter.
  // The three planes must differ: when enlarging, later rows read source rows above them, and
  // later columns read `scaled` to the left of j, which would be overwritten by then.
  for (int32_t i = 0; i < rows; ++i) {
    const int64_t p = down.At(i);
    uint8_t* out = rowOf(dstPlane, i);
    if (down.Before(p) || down.Past(p)) {
      routines::FillBytes(out, size_t(cols), 0);
      continue;
    }
    uint8_t* scaled = rowOf(tempPlane, i);
    for (int32_t x = 0; x < cols; ++x) {
      scaled[x] = down.Sample(p, [&](int32_t k) { return rowOf(srcPlane, k)[x]; });
    }
    for (int32_t j = 0; j < cols; ++j) {
      const int64_t q = across.At(j);
      out[j] = across.Before(q) || across.Past(q)
                   ? 0
                   : across.Sample(q, [&](int32_t k) { return scaled[k]; });
    }
  }
}

}  // namespace gvf::kernels
