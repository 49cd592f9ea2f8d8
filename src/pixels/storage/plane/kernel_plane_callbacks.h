#pragma once

// How the kernels of the transforms and filters reach planes: the callbacks of their routine
// table. Those that do plane work answer a support code (0, or kSupportUserCanceled,
// kSupportMemoryFull, kSupportFailure) and never throw.

#include <cstdint>

#include "foundation/geometry/rect.h"
#include "pixels/routines/environment/environment.h"
#include "pixels/storage/plane/pixel_plane.h"

namespace gvf {

// What the kernels pass for a plane: a reference that may hold none, and a field of their own
// that travels with it.
struct KernelPlaneHandle {
  PixelPlaneRef plane;
  int16_t field = 0;

  // The target holds the source's plane, and with `copyField` its field too.
  static void Assign(KernelPlaneHandle& target, const KernelPlaneHandle& source,
                     bool copyField = false);
};

// What a walk over the pieces of a plane calls for each: the piece, its first byte and its row
// bytes. A non-zero answer ends the walk as a failure of that code.
using PlanePieceRoutine = int16_t (*)(const VRect& piece, uint8_t* base, int32_t rowBytes,
                                      void* user);

// Plane pixels are always bytes.
constexpr int32_t PlaneSampleBits(const PixelPlane& /*plane*/) { return 8; }

bool KernelPlaneIsEmpty(const KernelPlaneHandle* handle);
// The empty rectangle without a plane.
void KernelPlaneBounds(const KernelPlaneHandle* handle, VRect& bounds);

// Reads `rect` of the plane into `buffer`, a pixel every `sampleStep` bytes, completing the outside
// by `defaultValue` as an edge rule. Without a plane a default of 0 or more fills the buffer and a
// negative one leaves it.
int16_t KernelReadPlaneArea(uint8_t* buffer, const VRect& rect, int32_t rowBytes,
                            int32_t sampleStep, const KernelPlaneHandle* handle,
                            int16_t defaultValue, bool transposed, bool progress);
// Writes `rect` of `buffer` into the plane; nothing without one.
int16_t KernelWritePlaneArea(const uint8_t* buffer, const VRect& rect, int32_t rowBytes,
                             int32_t sampleStep, const KernelPlaneHandle* handle, bool transposed,
                             bool progress);
// Hands `routine` the part of `rect` inside the plane, tile piece by tile piece; with `writable`
// what it leaves in a piece goes back into the plane.
int16_t KernelForEachPlanePiece(const KernelPlaneHandle* handle, const VRect& rect,
                                PlanePieceRoutine routine, void* user, bool writable);
int16_t KernelPlaneNoOp();
// The origin and band size of the plane; zeros without one.
void KernelPlaneOrigin(const KernelPlaneHandle* handle, VPoint& origin, int32_t& bandWidth,
                       int32_t& bandHeight);

// 256 bytes.
void CopyTable256(const uint8_t* source, uint8_t* destination);

// A block handle with the emergency reserve held back; throws std::bad_alloc ("bad allocation")
// when there is none to be had.
BlockHandle NewBlockHandleOrThrow(size_t size);
void FreeBlockHandle(BlockHandle handle);

// An array that may or may not belong to its holder.
struct OwnedArray {
  uint8_t* data = nullptr;
  bool owned = false;

  // Frees the array if it is owned; it is not owned afterwards.
  void Free() {
    if (owned) delete[] data;
    owned = false;
  }
};

}  // namespace gvf
