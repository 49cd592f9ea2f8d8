#pragma once

// The parameters of the next filter run, which the control entries of the kernel table set and the
// kernels read, so that every kernel keeps the one row form. One block serves the whole process;
// one run must end before the next sets its parameters.

#include <array>
#include <cstdint>
#include <memory>

namespace gvf {

// Differences -255..255 between a sample and its blur, each scaled by the amount and pulled toward
// 0 by the threshold.
using SharpenTable = std::array<int16_t, 511>;

inline constexpr int32_t kMaxBoxPasses = 15;
inline constexpr int32_t kMaxKernelRadius = 50;
inline constexpr int32_t kMaxKernelTaps = 2 * kMaxKernelRadius + 1;
inline constexpr int32_t kKernelWeightSum = 256;

struct KernelParameters {
  // The kind decides their meaning: a radius, a level, a flag, or the address of a map, a kernel or
  // a bounds rectangle. They are wide enough for an address.
  intptr_t p1 = 0;
  intptr_t p2 = 0;
  intptr_t p3 = 0;
  std::unique_ptr<SharpenTable> sharpenTable;
  std::array<void*, 2> scratch = {};
  int32_t bandTop = 0;
  int32_t bandLeft = 0;

  // The box passes of a Gaussian, largest first; radiusSum is the margin that they consume.
  int32_t passCount = 0;
  std::array<int16_t, kMaxBoxPasses> radii = {};
  int32_t radiusSum = 0;

  // The separable kernel, in 1/256.
  int32_t kernelRadius = 0;
  std::array<int32_t, kMaxKernelTaps> weights = {};
  bool kernelSymmetric = true;
};

KernelParameters& KernelParams();

// The parameters as addresses of what they point at.
template <class T>
T* ParameterAddress(intptr_t parameter) {
  return reinterpret_cast<T*>(parameter);
}

// --- Control entries of the kernel table

// Kind 16 also builds the sharpening table from amount p2 (percent) and threshold p3; any other
// kind frees it.
void SetKernelParameters(uint8_t kind, intptr_t p1, intptr_t p2, intptr_t p3);
// The caller clears `spanTiles`; the rest are cleared here.
void QueryKernelNeeds(int8_t kind, bool& spanTiles, bool& separateOutput, bool& keepInput,
                      int16_t& scratchRows);
// No kind asks for extra memory: both answers are 0.
void QueryKernelScratch(int8_t kind, int32_t bandBytes, void*& scratch, int32_t& extraBytes);
void ReleaseKernelScratch(void* scratch, int32_t extraBytes);
// Indices above 1 are ignored.
void SetScratchRow(int32_t kind, int16_t index, void* buffer);
void SetBandOrigin(int32_t top, int32_t left);

// The table that SetKernelParameters builds, for amount `percent` and `threshold`.
void BuildSharpenTable(int32_t percent, int32_t threshold, SharpenTable& table);

}  // namespace gvf
