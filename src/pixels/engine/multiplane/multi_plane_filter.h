#pragma once

// The engine of filters that read several planes at once and compute in 16.16 fixed point, as the
// anisotropic diffusion does. It walks the area in pieces that each lie within one tile of every
// plane; for each piece it loads every plane with its margin, turns the destination's bytes into
// work values, runs the method over them slice by slice, and stores the results back where the
// area plane allows.

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/geometry/rect.h"
#include "pixels/engine/buffers/edged_plane_ref.h"
#include "pixels/engine/buffers/input_buffer.h"
#include "pixels/engine/buffers/output_buffer.h"
#include "pixels/neighborhood/filter_kinds.h"

namespace gvf {

inline constexpr int32_t kMethodAnisotropic = 4;
inline constexpr int32_t kMaxExtraBuffers = 7;
// Set, it keeps the work values from being smoothed when they are loaded.
inline constexpr int32_t kOptionUnsmoothedLoad = 10;

// The parameters of a run, in their stored order, with their defaults: those of filter kind 38.
struct MultiPlaneParams {
  std::array<int32_t, 6> parameters = {20, 60, 50, 0, 0, 2};
  int32_t parameter6 = 40;  // handed to the method
  int32_t radius = 5;       // the margin of every plane but the area plane; read as 16 bits
  std::array<uint8_t, 13> options = {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  int32_t parameter8 = 255;
  int32_t method = 1;
  int32_t sliceDivisor = 1;  // 0 runs a piece in one slice
};

// Back to the defaults.
void InitMultiPlaneParams(MultiPlaneParams& params);

// The buffers of one plane taking part in a run. The work and extra buffers stay locked while the
// set lives.
class PlaneBufferSet {
 public:
  PlaneBufferSet() = default;
  ~PlaneBufferSet();
  PlaneBufferSet(const PlaneBufferSet&) = delete;
  PlaneBufferSet& operator=(const PlaneBufferSet&) = delete;

  // A set over an empty plane gets no input, and every step skips it. Throws
  // AssertionFailedException for more than kMaxExtraBuffers extra buffers.
  void Setup(const EdgedPlaneRef& plane, const VRect& area, int32_t radius, bool withOutput,
             bool withWork, int32_t extraCount);

  // The rect's top left in the own buffer of the input; null for a set without input.
  uint8_t* AddressOf(const VRect& rect);
  // In samples.
  ptrdiff_t OffsetBetween(const VRect& a, const VRect& b);

  CInputBuffer* Input() { return input_.get(); }
  COutputBuffer* Output() { return output_.get(); }
  int32_t* WorkAddress() const;
  int32_t* ExtraAddress(int32_t index) const;
  int32_t GetRowStride() const { return rowStride_; }

 private:
  std::unique_ptr<CInputBuffer> input_;
  std::unique_ptr<COutputBuffer> output_;
  RCRef<TVMBuffer> buffer_;
  RCRef<TVMBuffer> work_;
  std::array<RCRef<TVMBuffer>, kMaxExtraBuffers> extras_;
  int32_t rowBytes_ = 0;
  int32_t rowStride_ = 0;
};

// The planes of a run, in set order: destination, guide, source, selection, area weights.
struct MultiPlanePlanes {
  EdgedPlaneRef guide;
  EdgedPlaneRef source;
  PixelPlaneRef destination;
  EdgedPlaneRef areaPlane;
  EdgedPlaneRef selection;
};

// Runs the method of `params` over `area`, `iterations` times. The destination outside the
// selection's bounds is not touched.
void RunMultiPlaneFilter(const MultiPlanePlanes& planes, const VRect& area,
                         const MultiPlaneParams& params, int32_t reserved, int16_t passThrough,
                         int32_t iterations);

// The anisotropic mode of the diffuse filter; `kind` must be kKindAnisotropicDiffuse.
void RunAnisotropicDiffuse(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                           const VRect& area, int32_t kind, int16_t passThrough,
                           const PixelPlaneRef& selection);

}  // namespace gvf
