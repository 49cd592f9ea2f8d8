/*
 * Blurs a rectangle of a plane and lets a post pass combine the result with the unfiltered
 * samples. BlurWithPostPass stores the pass's parameters, then takes the exact kernel for small
 * radii or plans box passes and picks one of three roads: two separable passes through an
 * intermediate plane, boxes straight over the picture, or the padded two-dimensional run.
 * Parameters and plan live in the shared kFilterKernels, so they must be set before a road starts
 * and stay unchanged until it ends. The separable passes work band by band through a pair of
 * buffers, and FinishPostPass combines and masks each band of the second pass. The entry functions
 * at the end turn failures into codes, and the table functions check those codes again.
 */
#include "pixels/engine/blur/post_pass_blur.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "foundation/errors/support_codes.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/blend/blend_loop_table.h"
#include "pixels/engine/blur/gaussian_kernel.h"
#include "pixels/engine/buffers/buffer_allocator.h"
#include "pixels/engine/buffers/input_buffer.h"
#include "pixels/engine/buffers/output_buffer.h"
#include "pixels/engine/runs/plane_filter_run.h"
#include "pixels/neighborhood/box/box_drivers.h"
#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/storage/buffer/band_iterators.h"
#include "pixels/storage/buffer/vm_buffer_budget.h"
#include "pixels/storage/plane/grid_math.h"

namespace gvf {

namespace {

// Buffer sizes are handed on as int32_t, so this is the largest that survives the narrowing.
constexpr int64_t kMaxBufferBytes = std::numeric_limits<int32_t>::max();
// 65536 bytes: the floor for a row buffer and for the budget figure that picks the road, and the
// size of a column buffer when memory is short.
constexpr int64_t kMinimumBufferBytes = 0x10000;
// Counts the margins at both ends: with a margin of 200 the widest rectangle that BlurRows takes
// is 32367.
constexpr int32_t kMaxRowLength = 32767;
// The one two-dimensional pass is taken while the square root of a twelfth of the budget
// exceeds five margins.
constexpr int64_t kBudgetTwelfth = 12;
// With a budget of 12,000,000 bytes the twelfth is 1,000,000 and its root 1000, so margins of 200
// and more go the separable way.
constexpr int32_t kMarginsPerRoot = 5;
constexpr int64_t kRowBudgetShare = 20;
constexpr int64_t kCombinedRowBudgetShare = 30;
constexpr double kLoadShare = 0.1;
// The road over the picture is taken at half the work of the padded one or less, and may hold a
// third of the budget at once.
constexpr int64_t kPictureRoadGain = 2;
constexpr int64_t kPictureRoadBudgetShare = 3;
constexpr double kHalf = 0.5;

// Checks before narrowing, since a larger size would no longer be the same number in an int32_t.
int32_t ToBufferBytes(int64_t bytes) {
  if (bytes > kMaxBufferBytes) ThrowSupportError(kSupportMemoryFull);
  return static_cast<int32_t>(bytes);
}

// The two buffers of a band driver, sized, with their memory, which an offered scratch block
// supplies when the kind has one.
class BandBuffers {
 public:
  // The margin is a rectangle of edge offsets, negative at top and left, so adding it to a
  // rectangle grows that rectangle. Only the input needs the grown area; the output buffer is told
  // the margin but stores the bare band.
  BandBuffers(const EdgedPlaneRef& source, const PixelPlaneRef& destination, const VRect& rect,
              const VRect& margin)
      : input_(source, rect + margin), output_(destination, margin), margin_(margin) {}

  CInputBuffer& Input() { return input_; }
  COutputBuffer& Output() { return output_; }

  // Both buffers get the same geometry, margins included, so it must have room for the grown band.
  // It comes before TotalBytes and Attach, which ask the buffers for their sizes.
  void SetGeometry(int32_t rows, int32_t width, int32_t alignment) {
    input_.SetGeometry(rows, width, alignment);
    output_.SetGeometry(rows, width, alignment);
  }
  // What both buffers need, with room to align both within a scratch block.
  int64_t TotalBytes() const {
    // Aligning a start can cost up to alignment - 1 bytes, and there are two starts: 30 bytes at
    // an alignment of 16.
    return input_.GetAllocationSize() + output_.GetAllocationSize() +
           2 * int64_t{input_.GetAlignment()} - 2;
  }
  void Attach(CBufferAllocator& allocator) {
    input_.SetBuffer(allocator.Allocate(ToBufferBytes(input_.GetAllocationSize())));
    output_.SetBuffer(allocator.Allocate(ToBufferBytes(output_.GetAllocationSize())));
  }

  // Loads, passes and stores one band; `axisRoutine` is the box passes of the axis.
  void RunBand(const VRect& band, RowKernel<uint8_t>* axisRoutine, double passShare) {
    // The same pair of buffers serves band after band, so the input is reset before it is filled
    // anew.
    input_.Reset();
    PushProgressRange(kLoadShare);
    input_.FillOwn(band + margin_);
    PopProgressRange();
    // The output has to know its area before PixelAddress can place the band's corner in it.
    output_.SetArea(band);
    PushProgressRange(passShare);
    {
      // The block ends before Store, so both locks are released by the time the band is written to
      // the plane.
      CPlaneBuffer::StLock inputLock(input_);
      CPlaneBuffer::StLock outputLock(output_);
      int32_t rowBytes = 0;
      // This is the corner of the band, not of the loaded area. The routine reaches back from it
      // into the margin, which is why FillOwn loaded the grown band.
      uint8_t* source = input_.GetRowAddress(band.top, band.left, rowBytes);
      axisRoutine(source, output_.PixelAddress(band.top, band.left), band.Height(), band.Width(),
                  rowBytes, output_.GetRowBytes());
    }
    output_.Store();
    PopProgressRange();
  }

 private:
  CInputBuffer input_;
  COutputBuffer output_;
  VRect margin_;
};

// A scratch block that the kind offers; a CBufferAllocator over it gives it back.
struct Offer {
  // A null block and a size of 0 stand for no offer, and the callers then size their buffers by
  // their own limits.
  uint8_t* block = nullptr;
  int32_t size = 0;
};

// The request is capped so that the cast keeps its value. The size that comes back may differ from
// the request, so the callers compare or fit their buffers to it.
Offer AskForScratch(int32_t bandKind, int64_t bytes) {
  void* block = nullptr;
  int32_t size = 0;
  kFilterKernels.queryKernelScratch(static_cast<int8_t>(bandKind),
                                    static_cast<int32_t>(std::min(bytes, kMaxBufferBytes)), block,
                                    size);
  return {static_cast<uint8_t*>(block), size};
}

// Each buffer's share of an offered block.
int64_t ShareOfOffer(const Offer& offer, int32_t alignment) {
  // Leaves room to align both buffers: 200000 bytes at an alignment of 16 give 99983 each, and two
  // of those plus 30 bytes of alignment still fit. A tiny offer gives a negative share, which the
  // callers clamp to 0.
  return (int64_t{offer.size} - 2 * alignment - 2) / 2;
}

// Together with the tenth for loading, 0.9 fills the range. With a combination or a mask to
// follow, 0.6 leaves a part for that work.
double PassShare(const PostPassFinish& finish) { return finish.HasWork() ? 0.6 : 0.9; }

// Shared by both column routines, which differ in how they choose the width and in whether the
// budget is checked. Each buffer is as high as the whole rectangle plus both margins, so a band is
// cut only in width and a column is blurred in one piece.
void RunColumnBands(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                    const VRect& rect, int32_t margin, const PostPassFinish& finish, int32_t width,
                    int32_t alignment, CBufferAllocator& allocator, bool checkBudget) {
  BandBuffers buffers(source, destination, rect, {-margin, 0, margin, 0});
  buffers.SetGeometry(rect.Height() + 2 * margin, width, alignment);
  const int64_t total = buffers.TotalBytes();
  if (allocator.HasArena()) {
    // An offered block that is too small ends the attempt; the buffers are not allocated elsewhere
    // instead.
    if (allocator.GetArenaSize() < total) ThrowSupportError(kSupportNotEnoughMemory);
  } else if (checkBudget && GetVMBufferBudget() / 2 < total) {
    // Both buffers together may take half the budget at most, a test that only the buffered
    // routine asks for.
    ThrowSupportError(kSupportMemoryFull);
  }
  buffers.Attach(allocator);
  ColumnBandIterator bands(*destination, rect, width);
  for (PlaneBand band; bands.Next(band);) {
    buffers.RunBand(band.rect, kFilterKernels.runPlannedColumnBoxes8, PassShare(finish));
    // Runs after RunBand has stored the band, because the combination works in place on the
    // blurred samples in the destination.
    FinishPostPass(band.rect, destination, finish);
  }
}

VRect GrownBy(const VRect& rect, int32_t margin) {
  return rect + VRect(-margin, -margin, margin, margin);
}

// What the box passes of the current plan cost over the picture that `band` reads of `bounds`.
PlannedBoxCosts CostsOverPicture(const VRect& bounds, const VRect& band, int32_t margin) {
  // Clipping to the bounds is what makes this road cheaper near the edges. With bounds from row 0,
  // a band of rows 0 to 20 and a margin of 8, the picture is rows 0 to 28 and the band starts at
  // offset 0 in it.
  const VRect picture = GrownBy(band, margin) & bounds;
  return EstimatePlannedBoxCosts(picture.Height(), picture.Width(), band.top - picture.top,
                                 band.left - picture.left, band.Height(), band.Width());
}

// Bands as high as the destination's, and lower while their work would hold more than the road's
// share of the budget.
int32_t BandRowsOverPicture(const VRect& bounds, const VRect& rect, int32_t margin,
                            int32_t bandHeight) {
  const int64_t allowance = GetVMBufferBudget() / kPictureRoadBudgetShare;
  // Starts from at least one row, so the caller gets a usable band height even for an odd input.
  int32_t rows = std::max(1, std::min(rect.Height(), bandHeight));
  while (rows > 1) {
    const VRect band(rect.top, rect.left, rect.top + rows, rect.right);
    // Adds up what is in memory at once: the working store of the passes, the loaded picture and
    // the blurred band, at one byte a sample.
    const int64_t held = CostsOverPicture(bounds, band, margin).heldOverPicture +
                         (GrownBy(band, margin) & bounds).Area() + band.Area();
    if (held <= allowance) break;
    // Halves and rounds up, as in 5, 3, 2, 1, so the loop ends. A single row is accepted whatever
    // it holds.
    rows = (rows + 1) / 2;
  }
  return rows;
}

// One band: the picture that it reads, its blur, the pass's combination with the unfiltered
// samples and the mask, stored as the two-dimensional pass stores its buffered results.
void BlurBandOverPicture(const CPostPass& pass, const EdgedPlaneRef& source,
                         const PixelPlaneRef& destination, const VRect& band, int32_t margin,
                         const PixelPlaneRef& mask) {
  // No padding is loaded beyond the plane; the passes are told the size of the picture and handle
  // its edges themselves.
  const VRect picture = GrownBy(band, margin) & source.plane->GetBounds();
  CInputBuffer input(source, picture);
  // The empty margin makes this buffer hold the band alone, unlike the input, so the two have
  // their own geometry and alignment.
  COutputBuffer output(destination, VRect());
  int32_t inputAlignment = RowGranule();
  // Called for the alignment that it leaves in its last argument, which SetGeometry then takes.
  RowBytesFor(picture.Width(), 8, inputAlignment);
  int32_t outputAlignment = RowGranule();
  RowBytesFor(band.Width(), 8, outputAlignment);
  input.SetGeometry(picture.Height(), picture.Width(), inputAlignment);
  output.SetGeometry(band.Height(), band.Width(), outputAlignment);
  CBufferAllocator allocator;
  input.SetBuffer(allocator.Allocate(input.GetAllocationSize()));
  output.SetBuffer(allocator.Allocate(output.GetAllocationSize()));
  PushProgressRange(kLoadShare);
  input.FillOwn(picture);
  PopProgressRange();
  output.SetArea(band);
  // The finish is built only to choose the share; the combination and the mask are applied below,
  // in the buffers.
  PushProgressRange(PassShare({pass.combineRow8, {}, mask}));
  {
    CPlaneBuffer::StLock inputLock(input);
    CPlaneBuffer::StLock outputLock(output);
    int32_t rowBytes = 0;
    const uint8_t* first = input.GetRowAddress(picture.top, picture.left, rowBytes);
    uint8_t* blurred = output.PixelAddress(band.top, band.left);
    const int32_t top = band.top - picture.top;
    const int32_t left = band.left - picture.left;
    // The passes get the whole picture and the band's offset in it, and write only the band.
    RunPlannedBoxPassesOverPicture<uint8_t>(
        kFilterKernels, {first, rowBytes, picture.Height(), picture.Width()}, top, left, blurred,
        band.Height(), band.Width(), output.GetRowBytes());
    // Has to happen while the locks are held, as both pointers lead into the buffers. The source
    // pointer is moved to the band's corner so that the rows line up with the blurred ones.
    if (pass.combineRow8) {
      pass.combineRow8(SampleAt(first, rowBytes, top, left), blurred, band.Height(), band.Width(),
                       rowBytes, output.GetRowBytes());
    }
  }
  PopProgressRange();
  // Comes after the combination, so the mask weighs the finished effect against the unfiltered
  // samples, and before Store, so the destination receives only the final values.
  if (mask) MixBandThroughMask(input, output, mask, band);
  output.Store();
}

}  // namespace

// The first choice for columns: bands as wide as the planes' own bands and the rectangle allow. It
// throws when the buffers do not fit the offer or the budget, rather than narrowing the bands.
void BlurColumnsBuffered(int32_t bandKind, const EdgedPlaneRef& source,
                         const PixelPlaneRef& destination, const VRect& rect, int32_t margin,
                         const PostPassFinish& finish) {
  if (rect.IsEmpty()) return;
  const int32_t width =
      std::min({source.plane->GetBandWidth(), destination->GetBandWidth(), rect.Width()});
  int32_t alignment = RowGranule();
  RowBytesFor(width, 8, alignment);
  // The probe gets no memory; it only tells how large one buffer of this geometry is.
  CPlaneBuffer probe(destination);
  probe.SetGeometry(rect.Height() + 2 * margin, width, alignment);
  const int64_t each = probe.GetAllocationSize();
  // Called for its check alone, so that a size beyond int32_t stops here, before scratch is asked
  // for.
  ToBufferBytes(each);
  const Offer offer = AskForScratch(bandKind, 2 * each + 2 * alignment - 2);
  CBufferAllocator allocator(offer.block, offer.size);
  RunColumnBands(source, destination, rect, margin, finish, width, alignment, allocator, true);
}

// The fallback when memory is short: it narrows the bands until a buffer fits about 64 KB or its
// share of the offer, and leaves the budget unchecked.
void BlurColumnsBanded(int32_t bandKind, const EdgedPlaneRef& source,
                       const PixelPlaneRef& destination, const VRect& rect, int32_t margin,
                       const PostPassFinish& finish) {
  if (rect.IsEmpty()) return;
  const int64_t rows = int64_t{rect.Height()} + 2 * margin;
  // The last limit keeps rows times width within int32_t: 100000 rows allow 21474 columns. With
  // more rows than kMaxBufferBytes it comes to 0, and the next line refuses.
  int32_t width = static_cast<int32_t>(
      std::min<int64_t>({source.plane->GetBandWidth(), destination->GetBandWidth(), rect.Width(),
                         kMaxBufferBytes / rows}));
  if (width < 1) ThrowSupportError(kSupportMemoryFull);
  int32_t alignment = ReduceAlignment(RowGranule(), width);
  const Offer offer = AskForScratch(bandKind, 2 * kMinimumBufferBytes + 2 * alignment - 2);
  CBufferAllocator allocator(offer.block, offer.size);
  const int64_t perBuffer = offer.size > 0 ? ShareOfOffer(offer, alignment) : kMinimumBufferBytes;
  // Lowers the width to what one buffer can hold. For 1000 rows, 65536 bytes are at most 65 bytes
  // a row.
  CPlaneBuffer::FitWidth(static_cast<int32_t>(std::clamp<int64_t>(perBuffer, 0, kMaxBufferBytes)),
                         static_cast<int32_t>(rows), width, alignment);
  RunColumnBands(source, destination, rect, margin, finish, width, alignment, allocator, false);
}

// On std::bad_alloc the whole rectangle is done again in narrower bands, including any that were
// already stored. Other exceptions pass through.
void BlurColumns(int32_t bandKind, const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                 const VRect& rect, int32_t margin, const PostPassFinish& finish) {
  try {
    BlurColumnsBuffered(bandKind, source, destination, rect, margin, finish);
  } catch (const std::bad_alloc&) {
    BlurColumnsBanded(bandKind, source, destination, rect, margin, finish);
  }
}

void BlurRows(int32_t bandKind, const EdgedPlaneRef& source, const PixelPlaneRef& destination,
              const VRect& rect, int32_t margin, const PostPassFinish& finish) {
  if (rect.IsEmpty()) return;
  // Widened first, so that adding the margins cannot overflow before the length is tested.
  const int64_t rowLength = int64_t{rect.Width()} + 2 * margin;
  if (rowLength > kMaxRowLength) ThrowSupportError(kSupportMemoryFull);
  const auto length = static_cast<int32_t>(rowLength);
  int32_t alignment = RowGranule();
  RowBytesFor(length, 8, alignment);
  const int64_t budget = GetVMBufferBudget();
  // A buffer may take a twentieth of the budget, or a thirtieth when rows are combined afterwards.
  const int64_t share = finish.combine ? kCombinedRowBudgetShare : kRowBudgetShare;
  // A budget of 1,000,000 bytes gives 50000 for a twentieth, which the floor raises to 65536.
  const int64_t wanted = std::max(budget / share, kMinimumBufferBytes);
  const Offer offer = AskForScratch(bandKind, 2 * wanted + 2 * alignment - 2);
  CBufferAllocator allocator(offer.block, offer.size);
  const int64_t perBuffer = offer.size > 0 ? ShareOfOffer(offer, alignment) : wanted;
  // The quotient keeps rows times length within int32_t, and FitRows then lowers the rows to what
  // one buffer can hold.
  int32_t rows = std::min({source.plane->GetBandHeight(), destination->GetBandHeight(),
                           rect.Height(), static_cast<int32_t>(kMaxBufferBytes / rowLength)});
  CPlaneBuffer::FitRows(static_cast<int32_t>(std::clamp<int64_t>(perBuffer, 0, kMaxBufferBytes)),
                        rows, length, alignment);
  // Not even one row fits, and a row cannot be split because its margins belong to it.
  if (rows < 1) ThrowSupportError(kSupportMemoryFull);
  // Only left and right grow: this pass blurs along the rows and needs no neighbours above or
  // below.
  BandBuffers buffers(source, destination, rect, {0, -margin, 0, margin});
  buffers.SetGeometry(rows, length, alignment);
  if (allocator.HasArena()) {
    if (allocator.GetArenaSize() < buffers.TotalBytes()) {
      ThrowSupportError(kSupportNotEnoughMemory);
    }
  } else if (budget < buffers.TotalBytes()) {
    // Here the two buffers may take the whole budget, where the buffered column routine stops at
    // half.
    ThrowSupportError(kSupportMemoryFull);
  }
  buffers.Attach(allocator);
  RowBandIterator bands(*destination, rect, rows);
  for (PlaneBand band; bands.Next(band);) {
    buffers.RunBand(band.rect, kFilterKernels.runPlannedRowBoxes8, PassShare(finish));
    FinishPostPass(band.rect, destination, finish);
  }
}

// Works on the destination after a band is stored. It combines first and masks second, so the mask
// fades the combined result back toward the unfiltered samples. With neither step to do it returns
// without touching a plane.
void FinishPostPass(const VRect& band, const PixelPlaneRef& destination,
                    const PostPassFinish& finish) {
  const int32_t steps = (finish.combine ? 1 : 0) + (finish.mask ? 1 : 0);
  if (steps == 0 || band.IsEmpty()) return;
  // One step claims a half, two steps claim two thirds.
  PushProgressRange(steps / (steps + 1.0));
  // The pieces follow the tiles of the unfiltered plane, and the destination is opened over the
  // same piece so that both pointers start at the same pixel.
  TileAreaWalker walker = PlaneTileWalker(finish.unfiltered, band);
  for (VRect piece; walker.Next(piece);) {
    CVMAccessor unfiltered(finish.unfiltered, piece);
    const uint8_t* source = unfiltered.GetBase();
    const ptrdiff_t sourceRowBytes = unfiltered.GetRowBytes();
    CVMDirtyPtr blurred(destination, piece);
    uint8_t* result = blurred.GetWritableBase();
    const ptrdiff_t resultRowBytes = blurred.GetRowBytes();
    if (finish.combine) {
      finish.combine(source, result, piece.Height(), piece.Width(), sourceRowBytes, resultRowBytes);
    }
    if (finish.mask) {
      // The mask is walked by its own tiles within the piece, since they need not match those of
      // the other planes.
      TileAreaWalker maskWalker = finish.mask->TileWalker(piece, false);
      for (VRect part; maskWalker.Next(part);) {
        // A mask of 255 throughout keeps the full effect, so there is nothing to mix.
        if (finish.mask->IsConstantValueIn(part, true, 255)) continue;
        CVMAccessor weights(finish.mask, part);
        // The mask pointer starts at the part, while the other two start at the piece and have to
        // be moved by this offset.
        const ptrdiff_t v = part.top - piece.top;
        const ptrdiff_t h = part.left - piece.left;
        kBlendLoops.mixTowardSource8(
            source + v * sourceRowBytes + h, result + v * resultRowBytes + h, weights.GetBase(),
            part.Height(), part.Width(), sourceRowBytes, resultRowBytes, weights.GetRowBytes());
      }
    }
    // Written back once per piece, after both steps have changed it.
    blurred.WriteBack();
  }
  PopProgressRange();
}

// Blurs along one axis into an intermediate plane and along the other into the destination. The
// finish goes to the second pass alone, as the first result is only half blurred, and it refers to
// the source rather than the intermediate plane.
void BlurSeparable(const CPostPass& pass, const EdgedPlaneRef& source,
                   const PixelPlaneRef& destination, const VRect& rect, int32_t margin,
                   const PixelPlaneRef& mask) {
  if (rect.IsEmpty()) return;
  const PostPassFinish finish{pass.combineRow8, source.plane, mask};
  const VRect bounds = source.plane->GetBounds();
  // The first pass must also cover the margin that the second will read across it. Clipping to the
  // bounds leaves what lies outside to the edge mode, which the intermediate plane inherits.
  const VRect vertical =
      VRect(rect.top - margin, rect.left, rect.bottom + margin, rect.right) & bounds;
  const VRect horizontal =
      VRect(rect.top, rect.left - margin, rect.bottom, rect.right + margin) & bounds;
  // The order with the smaller intermediate plane wins. For 1000 x 100 pixels and a margin of 50,
  // well inside the plane, rows first needs 1000 x 200 and columns first 1100 x 100, so the
  // columns go first.
  const bool columnsFirst = horizontal.Area() < vertical.Area();
  const VRect between = columnsFirst ? horizontal : vertical;
  const PixelPlaneRef intermediate = MakeBlankPlane(between);
  const EdgedPlaneRef blurredOnce{intermediate, source.edgeMode};
  PushProgressRange(kHalf);
  if (columnsFirst) {
    BlurColumns(pass.bandKind, source, intermediate, between, margin, {});
  } else {
    BlurRows(pass.bandKind, source, intermediate, between, margin, {});
  }
  PopProgressRange();
  PushProgressRest();
  if (columnsFirst) {
    BlurRows(pass.bandKind, blurredOnce, destination, rect, margin, finish);
  } else {
    BlurColumns(pass.bandKind, blurredOnce, destination, rect, margin, finish);
  }
  PopProgressRange();
}

// Expects the box plan to be set, because the costs are those of the current plan. This road loads
// no padding, so it is open only to kEdgeReplicate and to a rectangle that lies within both
// planes.
bool BoxesOverPicturePay(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                         const VRect& rect, int32_t margin) {
  if (rect.IsEmpty() || !destination || !source.plane || source.edgeMode != kEdgeReplicate) {
    return false;
  }
  const VRect bounds = source.plane->GetBounds();
  if (!bounds.Contains(rect) || !destination->GetBounds().Contains(rect)) return false;
  // The costs are judged on the first band, at the height that BlurBoxesOverPicture would choose.
  const int32_t rows = BandRowsOverPicture(bounds, rect, margin, destination->GetBandHeight());
  const PlannedBoxCosts costs =
      CostsOverPicture(bounds, VRect(rect.top, rect.left, rect.top + rows, rect.right), margin);
  // A cost of 50 against 100 for the padded run is accepted, 51 is not.
  return costs.overPicture * kPictureRoadGain <= costs.padded;
}

void BlurBoxesOverPicture(const CPostPass& pass, const EdgedPlaneRef& source,
                          const PixelPlaneRef& destination, const VRect& rect, int32_t margin,
                          const PixelPlaneRef& mask) {
  if (rect.IsEmpty() || !destination || !source.plane) return;
  // In place, a band must not read what the bands before it wrote.
  EdgedPlaneRef read = source;
  if (source.plane == destination) read.plane = MakeIndependentPlane(*source.plane, VPoint());
  // Measured against the plane that is actually read, which in place is the copy.
  const int32_t bandRows =
      BandRowsOverPicture(read.plane->GetBounds(), rect, margin, destination->GetBandHeight());
  ForEachBandOfRows(rect, bandRows, [&](const VRect& band) {
    BlurBandOverPicture(pass, read, destination, band, margin, mask);
  });
}

// A null pass means a plain blur. The order matters: the parameters are stored first, then the
// kernel or the box plan is set, and only then does a road run.
void BlurWithPostPass(const CPostPass* pass, const EdgedPlaneRef& source,
                      const PixelPlaneRef& destination, const VRect& rect, Fixed radius,
                      bool fewerPasses, const PixelPlaneRef& mask) {
  const CNullPostPass none;
  const CPostPass& chosen = pass ? *pass : none;
  chosen.SetUp(radius);
  if (radius <= kFilterKernels.getGaussianConvolutionLimit()) {
    const GaussianKernel kernel = BuildGaussianKernel(radius);
    // The kernel table is shared, so the weights are set right before the run that uses them, and
    // the trimmed half width serves as its margin.
    kFilterKernels.setSeparableKernel(kernel.weights.data(), kernel.halfWidth);
    RunPlaneFilterWithRadius(source, destination, rect, chosen.kernelKind, kernel.halfWidth, mask);
    return;
  }
  // Makes the plan that every road below uses, and returns its margin.
  const int32_t margin = kFilterKernels.planGaussianBoxes(radius, fewerPasses);
  // The clamp bounds the choice of road: at the floor of 65536 the root is 256, so margins from 52
  // up go separable, and at the top margins from 9269 up do so however large the budget is.
  const int64_t budget = std::clamp<int64_t>(GetVMBufferBudget() / kBudgetTwelfth,
                                             kMinimumBufferBytes, kMaxBufferBytes);
  if (std::sqrt(static_cast<double>(budget)) <= double{kMarginsPerRoot} * margin) {
    BlurSeparable(chosen, source, destination, rect, margin, mask);
  } else if (BoxesOverPicturePay(source, destination, rect, margin)) {
    BlurBoxesOverPicture(chosen, source, destination, rect, margin, mask);
  } else {
    RunPlaneFilterWithRadius(source, destination, rect, chosen.boxKind, margin, mask);
  }
}

void GaussianBlurPlane(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                       const VRect& rect, Fixed radius, bool fewerPasses,
                       const PixelPlaneRef& mask) {
  BlurWithPostPass(nullptr, source, destination, rect, radius, fewerPasses, mask);
}

void HighPassPlane(const EdgedPlaneRef& source, const PixelPlaneRef& destination, const VRect& rect,
                   Fixed radius, bool fewerPasses, const PixelPlaneRef& mask) {
  // The pass lives on the stack, which is enough because the blur is finished when the call
  // returns.
  const CHighPass pass;
  BlurWithPostPass(&pass, source, destination, rect, radius, fewerPasses, mask);
}

void UnsharpMaskPlane(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                      const VRect& rect, Fixed radius, bool fewerPasses, const PixelPlaneRef& mask,
                      int16_t amount, int16_t threshold) {
  // The amount and threshold travel in the pass and reach the kernels when the blur calls SetUp.
  const CUnsharpMask pass(amount, threshold);
  BlurWithPostPass(&pass, source, destination, rect, radius, fewerPasses, mask);
}

// The entries report failure as a code instead of letting an exception cross the call.
int16_t GaussianBlurEntry(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                          const VRect& rect, Fixed radius, bool fewerPasses,
                          const PixelPlaneRef& mask) {
  return SupportCodeOf(
      [&] { GaussianBlurPlane(source, destination, rect, radius, fewerPasses, mask); });
}

int16_t HighPassEntry(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                      const VRect& rect, Fixed radius, bool fewerPasses,
                      const PixelPlaneRef& mask) {
  return SupportCodeOf(
      [&] { HighPassPlane(source, destination, rect, radius, fewerPasses, mask); });
}

int16_t UnsharpMaskEntry(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                         const VRect& rect, Fixed radius, bool fewerPasses,
                         const PixelPlaneRef& mask, int16_t amount, int16_t threshold) {
  return SupportCodeOf([&] {
    UnsharpMaskPlane(source, destination, rect, radius, fewerPasses, mask, amount, threshold);
  });
}

// Returns the margin itself, so unlike the other entries it has no code to report a failure with.
int32_t GaussianMarginEntry(Fixed radius, bool fewerPasses) {
  return GaussianBlurMargin(radius, fewerPasses);
}

// The entries keep the forms that their slots will hold.
static_assert(std::is_same_v<decltype(&GaussianBlurEntry), BlurEntry>);
// A changed parameter list stops the build here rather than at the slot.
static_assert(std::is_same_v<decltype(&HighPassEntry), BlurEntry>);
static_assert(std::is_same_v<decltype(&UnsharpMaskEntry), UnsharpEntry>);
static_assert(std::is_same_v<decltype(&GaussianMarginEntry), MarginEntry>);

// Passes the entry's code to CheckSupportResult, so callers need not look at codes themselves.
void GaussianBlurThroughTable(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                              const VRect& rect, Fixed radius, bool fewerPasses,
                              const PixelPlaneRef& mask) {
  CheckSupportResult(GaussianBlurEntry(source, destination, rect, radius, fewerPasses, mask));
}

void HighPassThroughTable(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                          const VRect& rect, Fixed radius, bool fewerPasses,
                          const PixelPlaneRef& mask) {
  CheckSupportResult(HighPassEntry(source, destination, rect, radius, fewerPasses, mask));
}

void UnsharpMaskThroughTable(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                             const VRect& rect, Fixed radius, bool fewerPasses,
                             const PixelPlaneRef& mask, int16_t amount, int16_t threshold) {
  CheckSupportResult(
      UnsharpMaskEntry(source, destination, rect, radius, fewerPasses, mask, amount, threshold));
}

// There is no code to check, as the entry's result is the margin.
int32_t GaussianMarginThroughTable(Fixed radius, bool fewerPasses) {
  return GaussianMarginEntry(radius, fewerPasses);
}

}  // namespace gvf
