#pragma once

// The state that the kernels of the kernel routine table share: the weights of the weighted
// resampling kernels, and the kernel source, the set of equally sized planes that the plane kernels
// address by plane, row and column. Both are process-wide; a caller installs what it needs
// immediately before it calls the kernels that read it, and nothing resets either afterwards.

#include <cstddef>
#include <cstdint>

namespace gvf::kernels {

// Phases of the weight rows: row p is for the fraction p / 128 of a sample.
inline constexpr int32_t kWeightPhases = 128;
// Weights are 2.14 fixed point; a weighted sum is rounded by adding half of one and shifting.
inline constexpr int32_t kWeightShift = 14;
inline constexpr int32_t kWeightHalf = 1 << (kWeightShift - 1);

struct KernelWeights {
  uint16_t taps = 0;
  // kWeightPhases rows of `taps` weights, one row after another. Owned by whoever installed them.
  const int16_t* rows = nullptr;

  const int16_t* Row(int32_t phase) const { return rows + ptrdiff_t{phase} * taps; }
};

struct KernelSource {
  uint8_t* base = nullptr;
  int32_t planeRows = 0;
  int32_t planeCols = 0;
  uint32_t rowBytes = 0;
  uint32_t reserved = 0;  // Stored with the others; no kernel reads it.
  uint64_t planeStride = 0;
  uint32_t depth = 8;

  uint32_t BytesPerSample() const { return static_cast<uint16_t>(depth) / 8; }
  // Row bytes stay unsigned in the record, as callers give them; addressing goes through a signed
  // 32-bit value, so that a step of more than 2 GB reads as the negative step it stands for.
  ptrdiff_t RowStep() const { return static_cast<int32_t>(rowBytes); }
  uint8_t* Plane(int32_t plane) const { return base + plane * static_cast<ptrdiff_t>(planeStride); }
  uint8_t* At(int32_t plane, int32_t row, int32_t col) const {
    return Plane(plane) + row * RowStep() + col * ptrdiff_t{BytesPerSample()};
  }
  template <class Sample>
  Sample* SampleAt(int32_t plane, int32_t row, int32_t col) const {
    return reinterpret_cast<Sample*>(Plane(plane) + row * RowStep()) + col;
  }
};

const KernelWeights& CurrentWeights();
const KernelSource& CurrentKernelSource();

// Installs the weights for every weighted kernel called afterwards; answers the tap count.
uint16_t SetKernelWeights(uint16_t taps, const int16_t* rows);
// Installs the kernel source; answers its plane stride, rows times row bytes. A 16-bit source
// whose base or row bytes are odd is a broken precondition, refused before anything is stored with
// a LogicStringException that says so.
uint64_t SetKernelSource(void* base, int32_t planeRows, int32_t planeCols, uint32_t rowBytes,
                         uint32_t reserved, uint32_t depth);
// The row-loader hook: a plane kernel calls it for each run of consecutive planes it is about to
// touch. The whole source is resident in memory here, so there is nothing to load.
void LoadKernelPlanes(int32_t firstPlane, int32_t planeCount);
// Writes where a plane starts, its row bytes and the depth; answers the row bytes.
uint32_t GetKernelPlane(int32_t plane, uint8_t** start, uint32_t* rowBytes, uint16_t* depth);

// Two entries that callers may use as a no-op and as a query that never holds.
void DoNothing();
bool AnswerFalse();

}  // namespace gvf::kernels
