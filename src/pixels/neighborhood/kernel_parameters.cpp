/*
 * Keeps the process-wide block of parameters that a filter run reads and answers what such a run
 * needs. SetKernelParameters comes first, storing three values whose meaning depends on the kind
 * and building or freeing the sharpening table; QueryKernelNeeds then reads the same block.
 * Scratch rows and band origin arrive by separate calls and stay until set again.
 */
#include "pixels/neighborhood/kernel_parameters.h"

#include <memory>

#include "pixels/neighborhood/filter_kinds.h"

namespace gvf {
namespace {

// Gaussians wider than 3.0 (16.16) may span tiles; so may minimum and maximum beyond radius 5.
constexpr intptr_t kSpanningGaussianRadius = 0x30000;
constexpr intptr_t kSpanningMinMaxRadius = 5;

constexpr int32_t kStepBits = 12;

}  // namespace

KernelParameters& KernelParams() {
  static KernelParameters parameters;
  return parameters;
}

// Walks the differences up from -255 in steps of percent / 100, held in 1/4096. The half unit in
// the starting value makes the shift round to nearest, halves upward: at 50 percent the step is
// 2048, so difference 3 gives (2048 + 6144) >> 12 = 2.
void BuildSharpenTable(int32_t percent, int32_t threshold, SharpenTable& table) {
  const int32_t step = static_cast<int32_t>(int64_t{percent} * 4096 / 100);
  int32_t accumulator = (1 << (kStepBits - 1)) - 255 * step;
  for (int16_t& entry : table) {
    const int32_t value = accumulator >> kStepBits;
    entry = static_cast<int16_t>(value > threshold    ? value - threshold
                                 : value < -threshold ? value + threshold
                                                      : 0);
    accumulator += step;
  }
}

void SetKernelParameters(uint8_t kind, intptr_t p1, intptr_t p2, intptr_t p3) {
  KernelParameters& parameters = KernelParams();
  parameters.p1 = p1;
  parameters.p2 = p2;
  parameters.p3 = p3;
  if (kind != kKindSharpenTable) {
    parameters.sharpenTable.reset();
    return;
  }
  // An existing table is refilled in place, so its address holds across repeated calls with this
  // kind.
  if (!parameters.sharpenTable) parameters.sharpenTable = std::make_unique<SharpenTable>();
  BuildSharpenTable(static_cast<int32_t>(p2), static_cast<int32_t>(p3), *parameters.sharpenTable);
}

void QueryKernelNeeds(int8_t kind, bool& spanTiles, bool& separateOutput, bool& keepInput,
                      int16_t& scratchRows) {
  const KernelParameters& parameters = KernelParams();
  separateOutput = false;
  keepInput = false;
  scratchRows = 0;
  if (kind == kKindMedian || kind == kKindRowBox || kind == kKindColumnBox) {
    separateOutput = true;
  } else if (kind == kKindEdgeMaskedBlur || kind == kKindEdgeMaskedSharpen) {
    scratchRows = 1;
  } else if (kind == kKindFacet) {
    separateOutput = keepInput = true;
    scratchRows = 1;
  } else if (kind == kKindMinMax) {
    // Radius 0 needs nothing, 1 needs one scratch row, and 6 needs two as well as spanning tiles.
    const intptr_t radius = parameters.p3;
    if (radius > kSpanningMinMaxRadius) spanTiles = true;
    separateOutput = keepInput = radius > 0;
    scratchRows = radius < 1 ? 0 : radius == 1 ? 1 : 2;
  } else if (kind >= kKindFirstGaussian && kind <= kKindLastGaussian) {
    if (parameters.p1 > kSpanningGaussianRadius) spanTiles = true;
    separateOutput = keepInput = true;
    scratchRows = 1;
  } else if (kind >= kKindFirstSpanning && kind <= kKindLastSpanning) {
    spanTiles = true;
  } else if (kind == kKindMosaic) {
    separateOutput = keepInput = true;
  }
}

void QueryKernelScratch(int8_t, int32_t, void*& scratch, int32_t& extraBytes) {
  scratch = nullptr;
  extraBytes = 0;
}

void ReleaseKernelScratch(void*, int32_t) {}

// Stores the address without taking ownership, so the buffer must last through the run.
void SetScratchRow(int32_t, int16_t index, void* buffer) {
  if (index == 0 || index == 1) KernelParams().scratch[index] = buffer;
}

void SetBandOrigin(int32_t top, int32_t left) {
  KernelParams().bandTop = top;
  KernelParams().bandLeft = left;
}

}  // namespace gvf
