#pragma once

// The kernel routine table, through which transforms, filters and shapes reach their innermost
// pixel loops:
//
//   kKernelRoutines.weightedResampleH8(src, dst, rows, cols, colIndex, phases, srcRowBytes, ...);
//
// It is a compile-time constant that no code stores into, so every slot always holds the routine
// named here, and a call through it is a direct call. Slots 0 to 266 are the kernel suites of
// "pixels/kernels/kernel_suites.h"; the plane services from slot 267 reach the pixel storage, the
// filter engine's blurs and the guarded transform drivers, so the table is defined here, where all
// of them are seen.

#include "foundation/routine_slots.h"
#include "pixels/engine/blur/post_pass_blur.h"
#include "pixels/kernels/kernel_suites.h"
#include "pixels/storage/plane/kernel_plane_callbacks.h"
#include "pixels/transform/engine/guarded_drivers.h"

namespace gvf {
namespace kernels {

// Slots 267 to 279.
struct PlaneServiceSuite {
  static constexpr size_t kFirstSlot = 267;

  Slot<KernelPlaneIsEmpty> isEmptyAreaHandle = KernelPlaneIsEmpty;
  Slot<KernelPlaneBounds> getAreaBounds = KernelPlaneBounds;
  Slot<KernelReadPlaneArea> areaBlockOrFillGuarded = KernelReadPlaneArea;
  Slot<KernelWritePlaneArea> areaBlockGuarded = KernelWritePlaneArea;
  Slot<KernelForEachPlanePiece> forEachAreaTile = KernelForEachPlanePiece;
  Slot<KernelPlaneNoOp> kernelStubZero = KernelPlaneNoOp;
  Slot<GaussianBlurEntry> gaussianBlur = GaussianBlurEntry;
  Slot<HighPassEntry> highPass = HighPassEntry;
  Slot<UnsharpMaskEntry> unsharpMask = UnsharpMaskEntry;
  Slot<GaussianMarginEntry> gaussianMargin = GaussianMarginEntry;
  Slot<RunScalePlaneGuarded> runScalePlaneGuarded = RunScalePlaneGuarded;
  Slot<RunRotatePlaneGuarded> runRotatePlaneGuarded = RunRotatePlaneGuarded;
  Slot<KernelPlaneOrigin> getAreaOrigin = KernelPlaneOrigin;
};

GVF_SLOT(PlaneServiceSuite, isEmptyAreaHandle, 267);
GVF_SLOT(PlaneServiceSuite, getAreaBounds, 268);
GVF_SLOT(PlaneServiceSuite, areaBlockOrFillGuarded, 269);
GVF_SLOT(PlaneServiceSuite, areaBlockGuarded, 270);
GVF_SLOT(PlaneServiceSuite, forEachAreaTile, 271);
GVF_SLOT(PlaneServiceSuite, kernelStubZero, 272);
GVF_SLOT(PlaneServiceSuite, gaussianBlur, 273);
GVF_SLOT(PlaneServiceSuite, highPass, 274);
GVF_SLOT(PlaneServiceSuite, unsharpMask, 275);
GVF_SLOT(PlaneServiceSuite, gaussianMargin, 276);
GVF_SLOT(PlaneServiceSuite, runScalePlaneGuarded, 277);
GVF_SLOT(PlaneServiceSuite, runRotatePlaneGuarded, 278);
GVF_SLOT(PlaneServiceSuite, getAreaOrigin, 279);
GVF_SLOT_COUNT(PlaneServiceSuite, 13);

// What Gestalt publishes as "hilv": its record counts 15 entries, two more than the table holds
// from slot 267, so the two after the plane services are published empty.
struct PublishedPlaneServices : PlaneServiceSuite {
  ReservedSlot padding[2] = {};
};

}  // namespace kernels

struct KernelRoutineTable : kernels::ResamplingSuite,
                            kernels::RasterSuite,
                            kernels::EmptySlot51,
                            kernels::PaintingSuite,
                            kernels::SelectionSuite,
                            kernels::PlaneServiceSuite {};

inline constexpr int32_t kKernelRoutineSlots = 280;
GVF_SLOT_COUNT(KernelRoutineTable, kKernelRoutineSlots);

inline constexpr KernelRoutineTable kKernelRoutines{};

}  // namespace gvf
