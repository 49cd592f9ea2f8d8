/*
 * Filters an area of a plane in bands: each band is copied with its margin into an input buffer,
 * the kind's row routine runs over it, and the result goes straight into the destination's tiles
 * or into an output buffer, where a mask may mix it before it is stored. RunPlaneFilter tries one
 * pass over the whole area and, where strips are allowed, answers std::bad_alloc with narrower
 * ones; within a pass, PassMemory first tries lower bands. Scratch rows and the band origin are
 * state of the shared kernel table, so they are set before the routine is called.
 */
#include "pixels/engine/runs/plane_filter_run.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "foundation/errors/support_codes.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/engine/buffers/buffer_allocator.h"
#include "pixels/engine/buffers/input_buffer.h"
#include "pixels/engine/buffers/output_buffer.h"
#include "pixels/engine/runs/trivial_rows.h"
#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/neighborhood/filter_kinds.h"
#include "pixels/storage/buffer/vm_buffer_budget.h"
#include "pixels/storage/plane/grid_math.h"

namespace gvf {

namespace {

using Row8 = RowKernel<uint8_t>;

// Shares of a band's progress.
constexpr double kFillShare = 0.1;
constexpr double kHalf = 0.5;
constexpr double kFilterShare = 0.9;
constexpr double kFilterShareBeforeMask = 0.8;
constexpr double kShrinkFactor = 0.9;
// Without an arena a pass may use a third of the VM budget.
constexpr int64_t kBudgetShare = 3;

// Stands in for the high-pass convolution when the margin is empty: without neighbours a pixel
// differs from itself by nothing, which shows as middle grey, so the source is not read.
void FillMiddleRows8(const uint8_t* /*src*/, uint8_t* dst, int32_t rows, int32_t cols,
                     ptrdiff_t /*srcRowBytes*/, ptrdiff_t dstRowBytes) {
  FillRowsMid8(dst, rows, cols, dstRowBytes);
}

bool IsEmptyMargin(const CRect& margin) {
  return margin.right <= margin.left || margin.bottom <= margin.top;
}

// The kind's 8-bit row routine. `known` is false for kinds that have none, which leave the
// destination alone.
struct KindRoutine {
  bool known = false;
  Row8* routine = nullptr;
};

// Plain, high-pass and unsharp-mask convolution have no neighbours to weigh when the margin is
// empty, so they get a copying or filling routine instead; the other kinds take their table entry
// whatever the margin. A null entry still counts as known, and the pass rejects it.
KindRoutine RoutineForKind(int32_t kind, const CRect& margin) {
  const FilterKernelTable& k = kFilterKernels;
  const bool empty = IsEmptyMargin(margin);
  switch (kind) {
    case kKindBlur:
      return {true, k.blur8};
    case kKindBlurMore:
      return {true, k.blurMore8};
    case kKindSharpen:
      return {true, k.sharpen8};
    case kKindSharpenMore:
      return {true, k.sharpenMore8};
    case kKindFindEdges:
      return {true, k.edgeMagnitude8};
    case kKindTraceContour:
      return {true, k.traceContour8};
    case kKindMedian3x3:
      return {true, k.median3x3Of8};
    case kKindMedian:
      return {true, k.histogramMedian8};
    case kKindSparseConvolution:
      return {true, k.sparseConvolution8};
    case kKindEdgeMaskedBlur:
      return {true, k.runEdgeMaskedBlur8};
    case kKindEdgeMaskedSharpen:
      return {true, k.runEdgeMaskedSharpen8};
    case kKindFacet:
      return {true, k.runFacet8};
    case kKindMinMax:
      return {true, k.runMinMax8};
    case kKindConvolution:
      return {true, empty ? CopyRowsTrivial8 : k.convolveSeparable8};
    case kKindHighPassConvolution:
      return {true, empty ? FillMiddleRows8 : k.runHighPassConvolution8};
    case kKindUnsharpMaskConvolution:
      return {true, empty ? CopyRowsTrivial8 : k.runUnsharpMaskConvolution8};
    case kKindBoxes:
      return {true, k.runPlannedBoxPasses8};
    case kKindHighPassBoxes:
      return {true, k.runHighPassBoxes8};
    case kKindUnsharpMaskBoxes:
      return {true, k.runUnsharpMaskBoxes8};
    case kKindAddNoise:
      return {true, k.runAddNoiseAtPosition8};
    case kKindDiffuse:
      return {true, k.runDiffuse8};
    case kKindMosaic:
      return {true, k.runMosaicOnGrid8};
    case kKindDiffuseDarken:
      return {true, k.runDiffuseDarken8};
    case kKindDiffuseLighten:
      return {true, k.runDiffuseLighten8};
    case kKindRowBox:
      return {true, k.runRowBoxOfLength8};
    case kKindColumnBox:
      return {true, k.runColumnBoxOfLength8};
    case kKindSparseKernel:
      return {true, k.sparseKernel8};
    case kKindSelectiveBlur:
      return {true, k.selectiveBlur8};
    default:
      return {};
  }
}

// What the kind needs of a pass, as the pass adjusts it.
struct PassNeeds {
  bool fullHeight = false;
  bool buffered = false;
  bool bufferRequired = false;
  int32_t workBuffers = 0;
};

// Settles the kind's wishes into rules the pass relies on: a required output buffer implies a
// buffered pass, and there are at most kMaxFilterWorkBuffers work buffers.
PassNeeds AskKind(int32_t kind, bool masked) {
  PassNeeds needs;
  int16_t count = 0;
  kFilterKernels.queryKernelNeeds(static_cast<int8_t>(kind), needs.fullHeight, needs.buffered,
                                  needs.bufferRequired, count);
  needs.workBuffers = count;
  // Mixing needs the filtered and the unfiltered rows side by side, so a masked pass may not write
  // straight to the destination.
  if (masked) needs.bufferRequired = true;
  if (needs.bufferRequired) needs.buffered = true;
  if (needs.workBuffers > kMaxFilterWorkBuffers) ThrowSupportError(kSupportTooManyWorkBuffers);
  return needs;
}

int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

// The geometry of a pass's buffers, and how low its bands may go.
struct BandGeometry {
  int32_t rows;
  int32_t minimumRows;
  int32_t marginHeight;
  int32_t width;
  int32_t alignment;
  int32_t destinationBandHeight;
};

// After a failure at `rows`: down to whole bands of the destination while above one, else by a
// tenth; never below `minimum`, and always lower.
int32_t ShrinkBandRows(int32_t rows, int32_t minimum, int32_t bandHeight) {
  // Taking one row off before dividing makes an exact multiple step down too: with bands of 384
  // rows, 1000 gives 768 and 768 gives 384. From there the tenths take over, rounded down: 345,
  // 310, 279.
  const int32_t candidate = rows > bandHeight ? (rows - 1) / bandHeight * bandHeight
                                              : static_cast<int32_t>(rows * kShrinkFactor);
  return std::max(minimum, std::min(candidate, rows - 1));
}

// The memory of one pass: the input, the output when results are buffered, and the kind's work
// buffers, which stay locked and known to the kind until the pass ends.
class PassMemory {
 public:
  PassMemory(int32_t kind, CBufferAllocator& allocator) : kind_(kind), allocator_(allocator) {}
  ~PassMemory() { Release(); }
  PassMemory(const PassMemory&) = delete;
  PassMemory& operator=(const PassMemory&) = delete;

  // Sizes come from the two buffers, so their geometry must be set beforehand. If an allocation
  // throws part way, the buffers already had stay in the members until the next call or the
  // destructor releases them.
  void Allocate(CInputBuffer& input, COutputBuffer& output, bool buffered, int32_t workBuffers) {
    Release();
    allocator_.Reset();
    input_ = allocator_.Allocate(input.GetAllocationSize());
    if (buffered)
      output_ =
          allocator_.Allocate(std::max<int64_t>(output.GetAllocationSize(), kScratchBlockSize));
    const int64_t workSize = std::max<int64_t>(input.GetAllocationSize(), kScratchBlockSize);
    for (int32_t i = 0; i < workBuffers; ++i) work_.push_back(allocator_.Allocate(workSize));
  }

  // Sizes the buffers for the band rows and allocates them; after each failure the rows come
  // down, and a failure at the minimum passes on. Answers the rows that were had.
  int32_t AllocateShrinking(CInputBuffer& input, COutputBuffer& output, const PassNeeds& needs,
                            BandGeometry geometry) {
    // Ends because each failure lowers the rows by at least one until the minimum is reached. The
    // geometry is a private copy, so the caller has to take the final band height from the result.
    for (;;) {
      try {
        const int32_t rows = geometry.rows + geometry.marginHeight;
        input.SetGeometry(rows, geometry.width, geometry.alignment);
        output.SetGeometry(rows, geometry.width, geometry.alignment);
        Allocate(input, output, needs.buffered, needs.workBuffers);
        return geometry.rows;
      } catch (const std::bad_alloc&) {
        if (geometry.rows <= geometry.minimumRows) throw;
        geometry.rows =
            ShrinkBandRows(geometry.rows, geometry.minimumRows, geometry.destinationBandHeight);
      }
    }
  }

  void Attach(CInputBuffer& input, COutputBuffer& output) {
    input.SetBuffer(input_);
    if (output_) output.SetBuffer(output_);
    for (size_t i = 0; i < work_.size(); ++i) {
      work_[i]->Lock();
      // Counted right after the lock, so that if a later one throws, Release undoes exactly the
      // locks that were taken.
      ++locked_;
      kFilterKernels.setScratchRow(kind_, static_cast<int16_t>(i), work_[i]->GetAddress());
    }
  }

 private:
  // Serves both a new try and the destructor. The kind's pointer is cleared before the unlock, so
  // the kernel table is not left with the address of an unlocked buffer.
  void Release() noexcept {
    for (size_t i = 0; i < work_.size(); ++i) {
      if (i < locked_) {
        kFilterKernels.setScratchRow(kind_, static_cast<int16_t>(i), nullptr);
        work_[i]->Unlock();
      }
    }
    locked_ = 0;
    work_.clear();
    output_.Reset();
    input_.Reset();
  }

  int32_t kind_;
  CBufferAllocator& allocator_;
  RCRef<TVMBuffer> input_;
  RCRef<TVMBuffer> output_;
  std::vector<RCRef<TVMBuffer>> work_;
  size_t locked_ = 0;
};

// The band rows that the memory allows, before any allocation is tried.
int32_t ChooseBandRows(const PixelPlane& destination, const PassNeeds& needs, int32_t height,
                       int32_t minimum, int64_t arenaSize, int32_t rowBytes, int32_t alignment) {
  const int64_t cap = needs.fullHeight ? height : std::min(height, destination.GetBandHeight());
  const int64_t buffers = needs.workBuffers + 1 + (needs.buffered ? 1 : 0);
  // Input, output and work buffers share the memory evenly. Without an arena, a buffered pass with
  // one work buffer has three buffers, so each may take a ninth of the VM budget.
  const int64_t budget =
      arenaSize > 0 ? arenaSize / buffers : GetVMBufferBudget() / (kBudgetShare * buffers);
  // Up to alignment - 1 bytes go to aligning the start: 6'666 bytes with an alignment of 16 and
  // rows of 912 bytes give 6651 / 912, that is 7 rows. A small budget can give zero or less, and
  // then the minimum decides.
  const int64_t fit = (budget - alignment + 1) / rowBytes;
  return static_cast<int32_t>(std::max<int64_t>(minimum, std::min(cap, fit)));
}

void FilterBandDirect(CInputBuffer& input, const PixelPlaneRef& destination, const VRect& band,
                      const VRect& margin, Row8* routine) {
  PushProgressRange(kFillShare);
  // The band is copied with its margin before any of it is written, so the routine reads samples
  // this band has not yet changed, even in place.
  input.Fill(band + margin);
  PopProgressRange();
  // The destination is written piece by piece as its tiles divide the band, while the input buffer
  // spans the whole band; a piece's neighbours are therefore at hand even where they belong to
  // another tile.
  TileAreaWalker walker = destination->TileWalker(band);
  for (VRect piece; walker.Next(piece);) {
    TickProgress();
    CVMDirtyPtr pixels(destination, piece);
    uint8_t* result = pixels.GetWritableBase();
    {
      CPlaneBuffer::StLock lock(input);
      // Set again for each piece, because a kind whose result depends on position must see the
      // same coordinates however the area is cut up.
      kFilterKernels.setBandOrigin(piece.top, piece.left);
      int32_t rowBytes = 0;
      const uint8_t* source = input.GetAddress(piece.top, piece.left, rowBytes);
      routine(source, result, piece.Height(), piece.Width(), rowBytes, pixels.GetRowBytes());
    }
    pixels.WriteBack();
  }
}

void FilterBandBuffered(CInputBuffer& input, COutputBuffer& output, const PixelPlaneRef& mask,
                        const VRect& band, const VRect& margin, Row8* routine) {
  output.SetArea(band);
  PushProgressRange(kHalf);
  PopProgressRange();
  PushProgressRange(kFillShare);
  input.Fill(band + margin);
  PopProgressRange();
  PushProgressRange(mask ? kFilterShareBeforeMask : kFilterShare);
  {
    CPlaneBuffer::StLock inputLock(input);
    CPlaneBuffer::StLock outputLock(output);
    kFilterKernels.setBandOrigin(band.top, band.left);
    int32_t rowBytes = 0;
    const uint8_t* source = input.GetAddress(band.top, band.left, rowBytes);
    routine(source, output.PixelAddress(band.top, band.left), band.Height(), band.Width(), rowBytes,
            output.GetRowBytes());
  }
  PopProgressRange();
  // Mixing works on the output buffer, so it has to fall between the filter and the store; the
  // input still holds this band's unfiltered samples.
  if (mask) MixBandThroughMask(input, output, mask, band);
  output.Store();
}

}  // namespace

void RunPlaneFilterPass(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                        const VRect& area, int32_t kind, const CRect& margin,
                        const PixelPlaneRef& mask, int32_t minimumBandRows) {
  if (area.IsEmpty() || !destination || !source.plane) return;
  const VRect marginRect(margin);
  const int32_t height = area.Height();
  const int32_t marginHeight = margin.bottom - margin.top;
  const int32_t inputWidth = area.Width() + (margin.right - margin.left);
  if (inputWidth < 1 || height + marginHeight < 1) ThrowAssertionFailed("a non-empty input");

  CInputBuffer input(source, area + marginRect);
  COutputBuffer output(destination, marginRect);
  PassNeeds needs = AskKind(kind, static_cast<bool>(mask));

  int32_t alignment = RowGranule();
  const int32_t inputRowBytes = RowBytesFor(inputWidth, input.GetDepth(), alignment);

  // The kind may offer one arena for all the pass's buffers.
  const int64_t wholeArea = std::max<int64_t>(
      kScratchBlockSize, int64_t{inputRowBytes} * (height + marginHeight) + alignment - 1);
  // Room for the input, the output if buffered, and the work buffers, with slack for aligning. For
  // a whole area of 10'000 bytes, an alignment of 16, buffering and two work buffers this is
  // 20'015 + 20'030 = 40'045 bytes.
  const int64_t request = (needs.buffered ? 2 * wholeArea + alignment - 1 : wholeArea) +
                          needs.workBuffers * (wholeArea + alignment - 1);
  void* arena = nullptr;
  int32_t arenaSize = 0;
  kFilterKernels.queryKernelScratch(static_cast<int8_t>(kind), ClampToInt32(request), arena,
                                    arenaSize);
  CBufferAllocator allocator(static_cast<uint8_t*>(arena), arenaSize);
  if (allocator.HasArena()) {
    needs.fullHeight = needs.buffered = true;
  } else if (needs.buffered && !needs.fullHeight && !needs.bufferRequired) {
    // A kind that merely prefers buffering keeps it only without work buffers; otherwise it writes
    // directly and the pass saves one buffer.
    needs.buffered = needs.workBuffers == 0;
  }

  int32_t minimum = minimumBandRows;
  // In place, a second band would take its upper margin from rows the first has overwritten: with
  // a margin of one row, the band from row 384 reads row 383. A snapshot made by RunPlaneFilter is
  // another plane and needs no such rule.
  if (source.plane == destination && marginHeight != 0) minimum = height;
  int32_t bandRows = ChooseBandRows(*destination, needs, height, minimum,
                                    allocator.HasArena() ? arenaSize : 0, inputRowBytes, alignment);

  PassMemory memory(kind, allocator);
  bandRows = memory.AllocateShrinking(
      input, output, needs,
      {bandRows, minimum, marginHeight, inputWidth, alignment, destination->GetBandHeight()});
  memory.Attach(input, output);

  const KindRoutine chosen = RoutineForKind(kind, margin);
  if (!chosen.known) return;
  if (chosen.routine == nullptr) ThrowAssertionFailed("the kind's row routine");

  ForEachBandOfRows(area, bandRows, [&](const VRect& band) {
    if (needs.buffered) {
      FilterBandBuffered(input, output, mask, band, marginRect, chosen.routine);
    } else {
      FilterBandDirect(input, destination, band, marginRect, chosen.routine);
    }
  });
}

void MixBandThroughMask(CInputBuffer& input, COutputBuffer& output, const PixelPlaneRef& mask,
                        const VRect& band) {
  PushProgressRange(kHalf);
  // Walks the mask's tiles, which need not divide the band as the destination's do. The band must
  // be the one that both buffers hold at the moment.
  TileAreaWalker walker = mask->TileWalker(band);
  for (VRect piece; walker.Next(piece);) {
    TickProgress();
    CVMAccessor weights(mask, piece);
    const uint8_t* weight = weights.GetBase();
    CPlaneBuffer::StLock inputLock(input);
    CPlaneBuffer::StLock outputLock(output);
    int32_t rowBytes = 0;
    const uint8_t* unfiltered = input.GetAddress(piece.top, piece.left, rowBytes);
    kBlendLoops.mixTowardSource8(unfiltered, output.PixelAddress(piece.top, piece.left), weight,
                                 piece.Height(), piece.Width(), rowBytes, output.GetRowBytes(),
                                 weights.GetRowBytes());
  }
  PopProgressRange();
}

void RunPlaneFilterInStrips(int32_t origin, const VRect& area, const EdgedPlaneRef& source,
                            const PixelPlaneRef& destination, int32_t kind, const CRect& margin,
                            const PixelPlaneRef& mask, int32_t minimumBandRows,
                            int32_t stripWidth) {
  const auto pass = [&](const VRect& strip) {
    RunPlaneFilterPass(source, destination, strip, kind, margin, mask, minimumBandRows);
  };
  // Columns 100 to 1000 with origin 0 and strips of 384 give first 384 and last 768: one whole
  // strip, then remainders of 284 and 232 columns.
  const int32_t first = RoundUpToGrid(area.left, origin, stripWidth);
  const int32_t last = RoundDownToGrid(area.right, origin, stripWidth);
  // The area lies inside one strip: columns 100 to 300 give first 384 and last 0. When both are
  // equal, the area only touches or crosses one grid line, and the remainders below cover it.
  if (first > last) return pass(area);
  for (int64_t x = first; x < last; x += stripWidth) {
    pass({area.top, static_cast<int32_t>(x), area.bottom,
          static_cast<int32_t>(std::min<int64_t>(x + stripWidth, last))});
  }
  VRect left(area.top, area.left, area.bottom, first);
  VRect right(area.top, last, area.bottom, area.right);
  if (right.Width() > left.Width()) std::swap(left, right);
  for (const VRect& remainder : {left, right}) {
    if (remainder.Width() > 0 && remainder.Height() > 0) pass(remainder);
  }
}

void RunPlaneFilter(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                    const VRect& area, int32_t kind, const CRect& margin,
                    const PixelPlaneRef& mask) {
  if (area.IsEmpty() || !destination || !source.plane) return;
  const bool inPlace = source.plane == destination;
  // In place with a margin to the sides there is no snapshot and no strips: one pass, whose
  // failure goes straight to the caller. Bands may come down to one row only if the margin has no
  // height, as the pass otherwise raises the minimum.
  if (inPlace && margin.right - margin.left != 0) {
    RunPlaneFilterPass(source, destination, area, kind, margin, mask, 1);
    return;
  }
  // A retry after a failure part way must not read what the failed try wrote: in place, the run
  // reads a snapshot that shares the source's tiles until they are written.
  EdgedPlaneRef read = source;
  if (inPlace) read.plane = MakeIndependentPlane(*source.plane, VPoint());

  const int32_t minimum = std::min(destination->GetBandHeight(), area.Height());
  try {
    RunPlaneFilterPass(read, destination, area, kind, margin, mask, minimum);
    return;
  } catch (const std::bad_alloc&) {
  }
  const VRect writable = area & destination->GetBounds();
  const VRect grid = writable.IsEmpty() ? VRect() : destination->ExpandToBands(writable);
  const int32_t bandWidth = destination->GetBandWidth();
  const int32_t columns =
      grid.IsEmpty() ? 0
                     : static_cast<int32_t>((int64_t{grid.Width()} + bandWidth - 1) / bandWidth);
  // Nothing of the area can be written.
  if (columns == 0) return;
  // There are no narrower strips to try, so the bands may come down to one row instead.
  if (columns == 1) {
    RunPlaneFilterInStrips(grid.left, area, read, destination, kind, margin, mask, 1, bandWidth);
    return;
  }
  const auto ceilDiv = [](int32_t a, int32_t b) { return (a + b - 1) / b; };
  // With five columns, k = 2 gives strips of 3 columns, k = 3 strips of 2, and then k = 5 strips
  // of 1. The next k is picked to make the strips narrower; k = 4 would only repeat the width of
  // 2.
  for (int32_t k = 2; k <= columns;) {
    const int32_t perStrip = ceilDiv(columns, k);
    try {
      // Each try starts over with the whole area, including strips an earlier try had finished.
      // They come out the same because they are read from the source or the snapshot, not from the
      // results.
      RunPlaneFilterInStrips(grid.left, area, read, destination, kind, margin, mask, minimum,
                             perStrip * bandWidth);
      return;
    } catch (const std::bad_alloc&) {
      if (perStrip <= 1) throw;
      k = static_cast<int16_t>(std::max(k + 1, std::min(ceilDiv(columns, perStrip - 1), columns)));
    }
  }
  throw std::bad_alloc();
}

void RunPlaneFilterWithRadius(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                              const VRect& area, int32_t kind, int32_t radius,
                              const PixelPlaneRef& mask) {
  // The margin's sides are 16 bits wide, so the radius has to fit in int16_t.
  const auto r = static_cast<int16_t>(radius);
  RunPlaneFilter(source, destination, area, kind,
                 CRect(static_cast<int16_t>(-r), static_cast<int16_t>(-r), r, r), mask);
}

void CopyPlaneRect(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                   const VRect& area) {
  // Does nothing if either plane is missing; the source's edge handling has no part in the copy.
  if (source.plane && destination) destination->CopyRectFrom(*source.plane, area);
}

}  // namespace gvf
