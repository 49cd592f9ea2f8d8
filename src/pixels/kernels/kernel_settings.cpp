#include "pixels/kernels/kernel_settings.h"

#include <cstdint>

#include "foundation/errors/exceptions.h"
#include "foundation/text/string_key.h"

namespace gvf::kernels {
namespace {

constinit KernelWeights weights;
constinit KernelSource source;

}  // namespace

const KernelWeights& CurrentWeights() { return weights; }
const KernelSource& CurrentKernelSource() { return source; }

uint16_t SetKernelWeights(uint16_t taps, const int16_t* rows) {
  weights = {taps, rows};
  return taps;
}

uint64_t SetKernelSource(void* base, int32_t planeRows, int32_t planeCols, uint32_t rowBytes,
                         uint32_t reserved, uint32_t depth) {
  // The 16-bit kernels step through rows and samples as whole samples, so every row of every
  // plane must start on an even address. A broken precondition, told with its reason.
  const bool even = rowBytes % 2 == 0 && reinterpret_cast<uintptr_t>(base) % 2 == 0;
  if (static_cast<uint16_t>(depth) == 16 && !even) {
    ThrowLogic(Quellmark::StringKey(
        "$$$/Err/Kernels/OddSixteenBitSource=A 16-bit kernel source needs an even base address "
        "and an even number of row bytes, here ^0.",
        static_cast<int32_t>(rowBytes)));
  }
  const uint64_t planeStride = static_cast<uint64_t>(static_cast<uint32_t>(planeRows)) * rowBytes;
  source = {
      static_cast<uint8_t*>(base), planeRows, planeCols, rowBytes, reserved, planeStride, depth};
  return planeStride;
}

void LoadKernelPlanes(int32_t /*firstPlane*/, int32_t /*planeCount*/) {}

uint32_t GetKernelPlane(int32_t plane, uint8_t** start, uint32_t* rowBytes, uint16_t* depth) {
  *start = source.Plane(plane);
  *rowBytes = source.rowBytes;
  *depth = static_cast<uint16_t>(source.depth);
  return source.rowBytes;
}

void DoNothing() {}
bool AnswerFalse() { return false; }

}  // namespace gvf::kernels
