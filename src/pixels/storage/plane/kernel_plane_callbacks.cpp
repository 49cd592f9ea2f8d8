/*
 * Gives pixel kernels access to planes through plain functions whose handle may be null or hold no
 * plane. The handle is resolved before any plane work, and without a plane there is a defined
 * result. Reads, writes and piece walks run inside SupportCodeOf, so an exception reaches the
 * kernel as a code. Pixels travel through a caller's buffer described by an AreaView or, in a
 * walk, through an accessor that lives for one piece.
 */
#include "pixels/storage/plane/kernel_plane_callbacks.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "foundation/errors/support_codes.h"
#include "foundation/memory/global_memory.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/routines/routine_table.h"
#include "pixels/storage/buffer/area_buffer.h"
#include "pixels/storage/buffer/vm_accessor.h"

namespace gvf {
namespace {

// The depths of area that a kernel may give, and the extents of a fill without a plane.
constexpr int32_t kMostAreaDepth = 32'760;
constexpr int32_t kMostFillExtent = 32'767;

const PixelPlane* PlaneOf(const KernelPlaneHandle* handle) {
  return handle ? handle->plane.get() : nullptr;
}

// The depth is clamped before it is narrowed to 16 bits: a step of 4 gives 32, while a step of
// 4,096 would give 32,768, one more than int16_t holds, and becomes 32,760. A negative step gives
// 0.
AreaView KernelArea(uint8_t* buffer, const VRect& rect, int32_t rowBytes, int32_t sampleStep) {
  const auto depth = static_cast<int16_t>(std::clamp(8 * sampleStep, 0, kMostAreaDepth));
  return {rect, buffer, rowBytes, depth};
}

}  // namespace

void KernelPlaneHandle::Assign(KernelPlaneHandle& target, const KernelPlaneHandle& source,
                               bool copyField) {
  target.plane = source.plane;
  if (copyField) target.field = source.field;
}

bool KernelPlaneIsEmpty(const KernelPlaneHandle* handle) { return PlaneOf(handle) == nullptr; }

void KernelPlaneBounds(const KernelPlaneHandle* handle, VRect& bounds) {
  const PixelPlane* plane = PlaneOf(handle);
  bounds = plane ? plane->GetBounds() : VRect();
}

int16_t KernelReadPlaneArea(uint8_t* buffer, const VRect& rect, int32_t rowBytes,
                            int32_t sampleStep, const KernelPlaneHandle* handle,
                            int16_t defaultValue, bool transposed, bool progress) {
  return SupportCodeOf([&] {
    if (const PixelPlane* plane = PlaneOf(handle)) {
      return ReadArea(*plane, KernelArea(buffer, rect, rowBytes, sampleStep), sampleStep,
                      defaultValue, 1, transposed, progress);
    }
    // This test must come before the cast to a byte below, which would turn a default of -1 into a
    // fill of 255.
    if (defaultValue < 0) return;
    // A negative extent becomes 0, and one above 32,767 is cut to that many rows or columns.
    const int32_t rows = std::clamp(rect.Height(), 0, kMostFillExtent);
    const int32_t columns = std::clamp(rect.Width(), 0, kMostFillExtent);
    kPixelRoutines.fillPlaneStrided(buffer, rows, columns, rowBytes, sampleStep,
                                    static_cast<uint8_t>(defaultValue));
  });
}

int16_t KernelWritePlaneArea(const uint8_t* buffer, const VRect& rect, int32_t rowBytes,
                             int32_t sampleStep, const KernelPlaneHandle* handle, bool transposed,
                             bool progress) {
  return SupportCodeOf([&] {
    if (!PlaneOf(handle)) return;
    // The area is only read.
    const AreaView area = KernelArea(const_cast<uint8_t*>(buffer), rect, rowBytes, sampleStep);
    WriteArea(area, *handle->plane, sampleStep, 1, transposed, progress);
  });
}

int16_t KernelForEachPlanePiece(const KernelPlaneHandle* handle, const VRect& rect,
                                PlanePieceRoutine routine, void* user, bool writable) {
  return SupportCodeOf([&] {
    if (!PlaneOf(handle)) return;
    PixelPlane& plane = *handle->plane;
    const VRect inside = rect & plane.GetBounds();
    if (inside.IsEmpty()) return;
    // Ticks rather than progress ranges, so that a failure leaves no range open.
    TileAreaWalker pieces = plane.TileWalker(inside, /*progress=*/false);
    for (VRect piece; pieces.Next(piece);) {
      TickProgress();
      if (writable) {
        CVMDirtyPtr pixels(plane, piece);
        CheckSupportResult(routine(piece, pixels.GetWritableBase(),
                                   static_cast<int32_t>(pixels.GetRowBytes()), user));
        // Reached only when the routine answered 0, since a non-zero code leaves by exception
        // above. Pieces written back earlier are not undone.
        pixels.WriteBack();
      } else {
        // The routine type takes a writable pointer in both modes, so a routine used for a
        // read-only walk must itself leave the bytes alone.
        CVMAccessor pixels(plane, piece);
        CheckSupportResult(routine(piece, const_cast<uint8_t*>(pixels.GetBase()),
                                   static_cast<int32_t>(pixels.GetRowBytes()), user));
      }
    }
  });
}

int16_t KernelPlaneNoOp() { return kSupportNoError; }

void KernelPlaneOrigin(const KernelPlaneHandle* handle, VPoint& origin, int32_t& bandWidth,
                       int32_t& bandHeight) {
  const PixelPlane* plane = PlaneOf(handle);
  origin = plane ? plane->GetOrigin() : VPoint();
  // A band size of 0 means there is no plane, so a caller must test for it before dividing by it.
  bandWidth = plane ? plane->GetBandWidth() : 0;
  bandHeight = plane ? plane->GetBandHeight() : 0;
}

void CopyTable256(const uint8_t* source, uint8_t* destination) {
  kPixelRoutines.copyBytes(source, destination, 256);
}

BlockHandle NewBlockHandleOrThrow(size_t size) {
  BeginNoMemoryReserve();
  const BlockHandle handle = NewBlockHandle(size);
  // The bracket is closed before the null test, so the throw below cannot leave it open.
  EndNoMemoryReserve();
  if (!handle) ThrowBadAlloc();
  return handle;
}

void FreeBlockHandle(BlockHandle handle) { DisposeBlockHandle(handle); }

}  // namespace gvf
