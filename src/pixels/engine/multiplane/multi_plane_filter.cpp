/*
 * Runs a filter method over a destination plane piece by piece, with up to four further planes
 * taking part. RunMultiPlaneFilter builds one context, whose buffer sets are sized once and
 * reused, and walks the working rect so that each piece stays within single tiles of the planes
 * walked. For a piece, Load fills and locks the inputs and turns bytes into work values, Process
 * relaxes them in slices, and Store turns them back and writes them out; the three must run in
 * that order. The sets share one row stride between sample, work and extra buffers, so one offset
 * serves them all.
 */
#include "pixels/engine/multiplane/multi_plane_filter.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "foundation/errors/support_codes.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/neighborhood/filter_kernel_table.h"
#include "pixels/storage/plane/grid_math.h"

namespace gvf {

namespace {

// One int32_t for each 8-bit sample.
constexpr int32_t kWorkBytesPerSample = 4;
// About 32768 work values to a slice.
constexpr int32_t kSliceBytes = 131072;
constexpr int32_t kSetCount = 5;
// Setup, loading and unlocking go through the sets by these numbers, so they must stay below
// kSetCount.
enum SetIndex : int32_t { kDestination = 0, kGuide = 1, kSource = 2, kSelection = 3, kArea = 4 };

VRect MarginOf(int32_t radius) { return {-radius, -radius, radius, radius}; }

// The state of one run: a set for each plane, and the working rect.
class MultiPlaneContext {
 public:
  MultiPlaneContext(const MultiPlanePlanes& planes, const VRect& area,
                    const MultiPlaneParams& params, int32_t extraCount)
      : params_(params) {
    Build(planes, area, extraCount);
  }
  ~MultiPlaneContext() {
    for (int32_t i = kSetCount - 1; i >= 0; --i) sets_[i].reset();
  }
  MultiPlaneContext(const MultiPlaneContext&) = delete;
  MultiPlaneContext& operator=(const MultiPlaneContext&) = delete;

  const VRect& WorkingRect() const { return workingRect_; }
  const VRect& Margin() const { return margin_; }

  void Load(const VRect& piece, const VRect& withMargin);
  void Process(const VRect& piece, const VRect& withMargin);
  void Store(const VRect& piece, const VRect& withMargin);

 private:
  void Build(const MultiPlanePlanes& planes, const VRect& area, int32_t extraCount);
  PlaneBufferSet& Set(int32_t index) { return *sets_[index]; }

  std::array<std::unique_ptr<PlaneBufferSet>, kSetCount> sets_;
  // Held by reference: the caller's parameters must outlive the context.
  const MultiPlaneParams& params_;
  int16_t radius_ = 0;
  VRect workingRect_;
  VRect margin_;
};

void MultiPlaneContext::Build(const MultiPlanePlanes& planes, const VRect& area,
                              int32_t extraCount) {
  radius_ = static_cast<int16_t>(params_.radius);
  // The narrowed value is what is tested, so 65536, which becomes 0 in 16 bits, is refused like 0
  // itself.
  if (radius_ < 1) ThrowAssertionFailed("radius >= 1");
  margin_ = MarginOf(radius_);
  // Every set exists even when its plane is empty, so Set() can be used without a check; such a
  // set just has no input.
  for (auto& set : sets_) set = std::make_unique<PlaneBufferSet>();
  Set(kDestination)
      .Setup({planes.destination, kEdgeReplicate}, area, radius_, true, true, extraCount);
  Set(kGuide).Setup(planes.guide, area, radius_, false, false, 0);
  Set(kSource).Setup(planes.source, area, radius_, false, false, 0);
  Set(kSelection).Setup(planes.selection, area, radius_, false, false, 0);
  // The area plane is read for the piece alone, so it needs no margin. Load makes the same
  // distinction when it fills the inputs.
  Set(kArea).Setup(planes.areaPlane, area, 0, false, false, 0);
  workingRect_ = area;
  // A plane that is present limits the run to its own bounds, while an empty reference limits
  // nothing. With a selection of 50, 60, 250, 200 inside a larger area, the walk covers just that
  // rect.
  for (const EdgedPlaneRef* plane : {&planes.areaPlane, &planes.guide, &planes.selection}) {
    if (plane->plane) workingRect_ &= plane->plane->GetBounds();
  }
}

void MultiPlaneContext::Load(const VRect& piece, const VRect& withMargin) {
  for (int32_t i = 0; i < kSetCount; ++i) {
    CInputBuffer* input = Set(i).Input();
    if (!input) continue;
    // The buffers are reused from piece to piece, so the input is reset before it is filled for a
    // new rect.
    input->Reset();
    input->Fill(i == kArea ? piece : withMargin);
    input->Lock();
  }
  // Called for their side effect: AddressOf records the row stride. The kernel call below reads
  // the stride and the address among its arguments, whose order of evaluation is not fixed, so the
  // stride has to be known beforehand.
  for (const int32_t i : {kDestination, kGuide}) {
    Set(i).AddressOf(piece);
    Set(i).AddressOf(withMargin);
  }
  if (Set(kGuide).Input()) return;
  PlaneBufferSet& destination = Set(kDestination);
  const bool smooth = params_.options[kOptionUnsmoothedLoad] == 0;
  // The count is whole strides, padding included, so that work value n belongs to byte n of the
  // sample buffer.
  kFilterKernels.loadAccumulator8(destination.AddressOf(withMargin), destination.WorkAddress(),
                                  destination.GetRowStride() * withMargin.Height(),
                                  destination.GetRowStride(), smooth);
}

void MultiPlaneContext::Process(const VRect& piece, const VRect& withMargin) {
  PlaneBufferSet& destination = Set(kDestination);
  // The distance from the margin's corner to the piece's: with a radius of 5 it is 5 * stride + 5.
  // It applies unchanged to the int32_t pointers because it counts samples, not bytes of work.
  const ptrdiff_t offset = destination.OffsetBetween(piece, withMargin);
  int32_t* work = destination.WorkAddress() + offset;
  AdaptiveWork extras;
  for (int32_t i = 0; i < static_cast<int32_t>(extras.size()); ++i) {
    extras[i] = destination.ExtraAddress(i) + offset;
  }
  int32_t sliceRows = piece.Height();
  if (params_.sliceDivisor != 0) {
    // With a width of 100 and a divisor of 1 this is 131072 / 100 = 1310, shifted to 327 rows. At
    // a width of 40000 it comes to 0, which the limit below lifts to 1 so that the loop can end.
    sliceRows = ((kSliceBytes / piece.Width()) >> 2) / params_.sliceDivisor;
  }
  // A piece wider than a slice's worth of values still advances a row at a time.
  sliceRows = std::max(sliceRows, 1);
  // Null when there is no area plane, which is why its advance in the loop is guarded. The stride
  // is read in a statement of its own, after AddressOf has set it.
  const uint8_t* area = Set(kArea).AddressOf(piece);
  const ptrdiff_t areaStride = Set(kArea).GetRowStride();
  const ptrdiff_t stride = destination.GetRowStride();
  for (int32_t y = piece.top; y < piece.bottom;) {
    TickProgress();
    // The last slice takes what rows are left.
    const int32_t rows = std::min(sliceRows, piece.bottom - y);
    CheckSupportResult(kFilterKernels.relaxAdaptive(work, rows, piece.Width(), stride, area,
                                                    areaStride, params_.parameter6, extras));
    // Work, area and extras have to move on by the same number of rows, each by its own stride, or
    // the slices would no longer line up.
    work += rows * stride;
    if (area) area += rows * areaStride;
    for (int32_t*& extra : extras) extra += rows * stride;
    y += rows;
  }
}

void MultiPlaneContext::Store(const VRect& piece, const VRect& withMargin) {
  PlaneBufferSet& destination = Set(kDestination);
  const ptrdiff_t offset = destination.OffsetBetween(piece, withMargin);
  // The bytes go into the buffer that the destination's input and output share, which is where the
  // output below takes them from.
  kFilterKernels.storeAccumulator8(destination.WorkAddress() + offset, destination.AddressOf(piece),
                                   Set(kArea).AddressOf(piece), piece.Height(), piece.Width(),
                                   destination.GetRowStride(), Set(kArea).GetRowStride());
  for (int32_t i = 0; i < kSetCount; ++i) {
    // Undoes the locks taken in Load, before the output stores.
    if (CInputBuffer* input = Set(i).Input()) input->Unlock();
  }
  if (COutputBuffer* output = destination.Output()) {
    // The piece without its margin: the margin was read for the neighbourhood and is not written
    // back.
    output->SetArea(piece);
    output->Store();
  }
}

// The final pieces of a walk over every plane's tiles in turn.
template <class Visit>
void ForEachPiece(const VRect& rect, const std::array<PixelPlaneRef, 4>& planes, size_t level,
                  Visit& visit) {
  // Each level splits the rect by the tiles of one plane and hands the parts to the next, so a
  // piece that gets here has been cut by the whole list.
  if (level == planes.size()) return visit(rect);
  TileAreaWalker walker = PlaneTileWalker(planes[level], rect, false);
  for (VRect piece; walker.Next(piece);) ForEachPiece(piece, planes, level + 1, visit);
}

}  // namespace

void InitMultiPlaneParams(MultiPlaneParams& params) { params = MultiPlaneParams(); }

PlaneBufferSet::~PlaneBufferSet() {
  // Setup left these buffers locked, so each is unlocked before its reference is dropped. The
  // input and output go before the sample buffer they were given.
  for (RCRef<TVMBuffer>& extra : extras_) {
    if (extra) extra->Unlock();
    extra.Reset();
  }
  if (work_) work_->Unlock();
  work_.Reset();
  output_.reset();
  input_.reset();
  buffer_.Reset();
}

void PlaneBufferSet::Setup(const EdgedPlaneRef& plane, const VRect& area, int32_t radius,
                           bool withOutput, bool withWork, int32_t extraCount) {
  // Tested ahead of the empty-plane return, so too many extra buffers are refused for any plane.
  if (extraCount > kMaxExtraBuffers) ThrowAssertionFailed("extra buffers <= 7");
  if (!plane.plane) return;
  const VRect withMargin = area + MarginOf(radius);
  input_ = std::make_unique<CInputBuffer>(plane, withMargin);
  // A piece is no larger than a band, so a band plus its margins is enough, or the whole area if
  // that is smaller. With a radius of 5, a band of 128 columns asks for 138, but an area of 78
  // columns only for 88. The 64-bit sum avoids overflow.
  const int32_t columns =
      std::min<int64_t>(withMargin.Width(), int64_t{plane.plane->GetBandWidth()} + 2 * radius);
  const int32_t rows =
      std::min<int64_t>(withMargin.Height(), int64_t{plane.plane->GetBandHeight()} + 2 * radius);
  input_->SetGeometry(rows, columns, RowGranule());
  const int64_t size = input_->GetAllocationSize();
  // The work values are loaded row stride by row stride, padding included: it must hold zeros.
  buffer_ = MakeTVMBuffer(static_cast<uint32_t>(size));
  buffer_->Fill(0);
  input_->SetBuffer(buffer_);
  if (withOutput) {
    output_ = std::make_unique<COutputBuffer>(plane.plane, MarginOf(radius));
    // The same geometry as the input, so that a pixel has the same address for both in the shared
    // buffer.
    output_->SetGeometry(rows, columns, RowGranule());
    output_->SetBuffer(buffer_);
  }
  if (!withOutput && !withWork) return;
  const int64_t workSize = kWorkBytesPerSample * size;
  // The product is 64 bits wide, so the test sees its true value. A sample buffer of 2^30 bytes
  // would need 2^32 for its work values, one more than fits the 32-bit size.
  if (workSize > UINT32_MAX) throw std::bad_alloc();
  work_ = MakeTVMBuffer(static_cast<uint32_t>(workSize));
  work_->Lock();
  work_->Fill(0);
  for (int32_t i = 0; i < extraCount; ++i) {
    extras_[i] = MakeTVMBuffer(static_cast<uint32_t>(workSize));
    extras_[i]->Lock();
    extras_[i]->Fill(0);
  }
}

uint8_t* PlaneBufferSet::AddressOf(const VRect& rect) {
  if (!input_) {
    rowBytes_ = rowStride_ = 0;
    return nullptr;
  }
  uint8_t* address = input_->GetRowAddress(rect.top, rect.left, rowBytes_);
  rowStride_ = rowBytes_;
  return address;
}

// Subtracts addresses within the set's sample buffer, where a sample is one byte. A set without
// input gives 0, and the stride is refreshed along the way.
ptrdiff_t PlaneBufferSet::OffsetBetween(const VRect& a, const VRect& b) {
  const uint8_t* first = AddressOf(a);
  return first - AddressOf(b);
}

int32_t* PlaneBufferSet::WorkAddress() const {
  return work_ ? reinterpret_cast<int32_t*>(work_->GetAddress()) : nullptr;
}

int32_t* PlaneBufferSet::ExtraAddress(int32_t index) const {
  const RCRef<TVMBuffer>& extra = extras_[index];
  return extra ? reinterpret_cast<int32_t*>(extra->GetAddress()) : nullptr;
}

void RunMultiPlaneFilter(const MultiPlanePlanes& planes, const VRect& area,
                         const MultiPlaneParams& params, int32_t /*reserved*/,
                         int16_t /*passThrough*/, int32_t iterations) {
  if (!planes.destination || area.IsEmpty()) return;
  const int64_t total = area.Area() * iterations;
  const int32_t extraCount = params.method == kMethodAnisotropic ? kMaxExtraBuffers : 0;
  MultiPlaneContext context(planes, area, params, extraCount);
  const std::array<PixelPlaneRef, 4> walked = {planes.areaPlane.plane, planes.selection.plane,
                                               planes.destination, planes.guide.plane};
  int64_t done = 0;
  auto visit = [&](const VRect& piece) {
    TickProgress();
    PushProgressArea(piece, done, total);
    // The margin is read from the destination plane itself, so it can hold values already stored
    // by earlier pieces; changing the order of the walk can change the result.
    const VRect withMargin = piece + context.Margin();
    context.Load(piece, withMargin);
    context.Process(piece, withMargin);
    context.Store(piece, withMargin);
    PopProgressRange();
  };
  // Each further pass loads the destination again and so builds on what the pass before stored.
  for (int32_t i = 0; i < iterations; ++i) ForEachPiece(context.WorkingRect(), walked, 0, visit);
}

void RunAnisotropicDiffuse(const EdgedPlaneRef& source, const PixelPlaneRef& destination,
                           const VRect& area, int32_t kind, int16_t passThrough,
                           const PixelPlaneRef& selection) {
  if (kind != kKindAnisotropicDiffuse) ThrowAssertionFailed("kind == 35");
  MultiPlaneParams params;
  InitMultiPlaneParams(params);
  params.method = kMethodAnisotropic;
  for (int32_t i = 0; i < 4; ++i) params.parameters[i] = 0;
  // Options 0 and 3 are 1 by default. Option 10 stays 0, so the work values are smoothed when
  // loaded.
  for (const int32_t option : {0, 3, 5}) params.options[option] = 0;
  const PixelPlaneRef areaPlane = MakeBlankPlane(area);
  // Full weight over exactly `area`, so this plane neither shrinks the working rect nor holds any
  // pixel back.
  areaPlane->FillWithByte(255);
  // The empty first entry is the guide; without one, Load turns the destination's bytes into work
  // values.
  MultiPlanePlanes planes{
      {PixelPlaneRef(), kEdgeReplicate}, source, destination, {areaPlane, 0}, {selection, 0}};
  RunMultiPlaneFilter(planes, area, params, 0, passThrough, 1);
}

}  // namespace gvf
