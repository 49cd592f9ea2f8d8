/*
 * Serves bands of a source plane either by pointing into the plane's own memory or by copying into
 * the buffer that the base class holds. Fill picks the road: an accessor when the request fits one
 * band of the plane, else EnsureLoaded, which keeps what it can of the held rows and passes the
 * rest to LoadRect. LoadRect splits an area into what the plane has, read by LoadInside, and what
 * it lacks, made by ExtendEdges. request_ is what was last asked for, rect_ what the own buffer
 * holds. SetGeometry and SetBuffer come before the first load.
 */
#include "pixels/engine/buffers/input_buffer.h"

#include <algorithm>
#include <new>

#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/routines/routine_table.h"

namespace gvf {

namespace {

// The source lines that make up one axis of a rect, and the lines of the rect that they cover.
struct AxisSpans {
  // Starts are inclusive and ends exclusive.
  int32_t sourceStart, sourceEnd, coveredStart, coveredEnd;
};

AxisSpans ChooseSpans(int32_t start, int32_t end, int32_t planeStart, int32_t planeEnd) {
  if (start >= planeEnd) return {planeEnd - 1, planeEnd, start, start + 1};
  if (end <= planeStart) return {planeStart, planeStart + 1, end - 1, end};
  const int32_t from = std::max(start, planeStart);
  const int32_t to = std::min(end, planeEnd);
  return {from, to, from, to};
}

}  // namespace

CInputBuffer::CInputBuffer(const EdgedPlaneRef& source, const VRect& sourceRect)
    : CPlaneBuffer(source.plane),
      sourceRect_(sourceRect),
      edgeMode_(static_cast<int16_t>(source.edgeMode)) {}

// The accessor was made on the plane that the base destructor releases, so it goes first.
CInputBuffer::~CInputBuffer() { accessor_.reset(); }

void CInputBuffer::Fill(const VRect& request) {
  request_ = request;
  if (accessor_) {
    if (accessorRect_.Contains(request)) return;
    accessor_.reset();
  }
  // rect_ outlives the accessors made in between, so an earlier load may still serve this request.
  if (!rect_.IsEmpty() && rect_.Contains(request)) return;
  const VRect bounds = plane_->GetBounds();
  if (!request.IsEmpty() && bounds.Contains(request)) {
    const VRect band = plane_->BandRectAt(request.top, request.left);
    if (band.Contains(request)) {
      try {
        accessor_ = std::make_unique<CVMAccessor>(*plane_, band);
        accessorBase_ = accessor_->GetBase();
        accessorRect_ = band;
        return;
      } catch (const std::bad_alloc&) {
        // Without memory for an accessor, the request falls through to a load into the own buffer.
        accessor_.reset();
      }
    }
  }
  EnsureLoaded();
}

// Rows that rect_ already covers are not read again, so bytes that a kernel wrote into them are
// still there for an overlapping request.
void CInputBuffer::FillOwn(const VRect& request) {
  accessor_.reset();
  request_ = request;
  EnsureLoaded();
}

// After Fill took an accessor, the own buffer may lack the request, so it is loaded here. The
// address comes last, because a load can change rect_ and the left offset that it is formed from.
uint8_t* CInputBuffer::GetRowAddress(int32_t v, int32_t h, int32_t& rowBytes) {
  accessor_.reset();
  EnsureLoaded();
  rowBytes = rowBytes_;
  return PixelAddress(v, h);
}

uint8_t* CInputBuffer::GetRowAddress16(int32_t v, int32_t h, int32_t& rowBytes) {
  accessor_.reset();
  EnsureLoaded();
  rowBytes = rowBytes_;
  return PixelAddress16(v, h);
}

uint8_t* CInputBuffer::GetRowAddress32(int32_t v, int32_t h, int32_t& rowBytes) {
  accessor_.reset();
  EnsureLoaded();
  rowBytes = rowBytes_;
  return PixelAddress32(v, h);
}

// Rows seen through the accessor have its row bytes, not rowBytes_, so callers must step by the
// value handed back.
const uint8_t* CInputBuffer::GetAddress(int32_t v, int32_t h, int32_t& rowBytes) {
  if (!accessor_) return GetRowAddress(v, h, rowBytes);
  rowBytes = static_cast<int32_t>(accessor_->GetRowBytes());
  return accessorBase_ + ptrdiff_t{v - accessorRect_.top} * rowBytes + (h - accessorRect_.left);
}

const uint8_t* CInputBuffer::GetAddress32(int32_t v, int32_t h, int32_t& rowBytes) {
  if (!accessor_) return GetRowAddress32(v, h, rowBytes);
  rowBytes = static_cast<int32_t>(accessor_->GetRowBytes());
  return accessorBase_ + ptrdiff_t{v - accessorRect_.top} * rowBytes +
         ptrdiff_t{h - accessorRect_.left} * 4;
}

// request_ stays, so a GetAddress after this loads the same request again.
void CInputBuffer::Reset() {
  accessor_.reset();
  rect_ = VRect();
}

void CInputBuffer::EnsureLoaded() {
  VRect request = request_;
  if (request.IsEmpty() || (!rect_.IsEmpty() && rect_.Contains(request))) return;
  const int32_t bytesPerSample = depth_ / 8;
  if (request.Height() > rows_ || int64_t{request.Width()} * bytesPerSample > rowBytes_) {
    ThrowAssertionFailed("the request fits the buffer");
  }
  CheckMemory();

  // Read ahead to the next alignment boundary while the row has room, never past the source rect.
  if (int64_t{request.Width()} * bytesPerSample < rowBytes_) {
    const int32_t planeLeft = plane_->GetBounds().left;
    const int64_t bytes = (int64_t{request.right} - planeLeft) * bytesPerSample;
    // With the plane's left at 0, one byte per sample, an alignment of 16 and a request ending at
    // 100, this rounds up to 112, and x becomes 112 unless the source rect ends sooner.
    const int64_t aligned = (bytes + alignment_ - 1) / alignment_ * alignment_;
    int64_t x = planeLeft + aligned / bytesPerSample;
    // The outer max keeps a request that already reaches past the source rect from being cut
    // short.
    x = std::max<int64_t>(std::min<int64_t>(x, sourceRect_.right), request.right);
    if ((x - request.left) * bytesPerSample <= rowBytes_) request.right = static_cast<int32_t>(x);
  }

  VRect kept = request & rect_;
  // Only a request that starts at or beyond the held top and left can reuse pixels; any other is
  // read whole. With rows 0 to 100 held, a request for 60 to 160 keeps 60 to 100, which move to
  // the start of the buffer.
  if (!kept.IsEmpty() && request.top >= rect_.top && request.left >= rect_.left) {
    {
      StLock lock(*this);
      // `from` must be formed under the old rect_ and `to` under the new one, with the left offset
      // updated in between.
      const uint8_t* from = PixelAddress(kept.top, kept.left);
      rect_ = request;
      UpdateLeftOffset();
      uint8_t* to = PixelAddress(kept.top, kept.left);
      // `to` never lies after `from`, and the rows move top to bottom.
      kPixelRoutines.copyPlane(from, to, kept.Height(), kept.Width() * bytesPerSample, rowBytes_,
                               rowBytes_);
    }
    if (request.right > kept.right) {
      LoadRect({kept.top, kept.right, kept.bottom, request.right});
      // The kept rows now have the full width, so the strip below them takes in the corner as
      // well.
      kept.right = request.right;
    }
    if (request.bottom > kept.bottom)
      LoadRect({kept.bottom, kept.left, request.bottom, kept.right});
    return;
  }
  rect_ = request;
  UpdateLeftOffset();
  LoadRect(request);
}

void CInputBuffer::LoadRect(const VRect& area) {
  if (area.IsEmpty()) return;
  if (!rect_.Contains(area)) ThrowAssertionFailed("the area lies inside the buffer");
  CheckMemory();
  const VRect bounds = plane_->GetBounds();
  const bool inside = RectsOverlap(area, bounds);
  // When replicating, an area off the plane still goes on, since ChooseSpans finds its nearest
  // edge; the other modes need no pixel of the plane here.
  if (!inside && (edgeMode_ != kEdgeReplicate || bounds.IsEmpty())) {
    if (edgeMode_ == kEdgeLeaveBytes) return;
    // A plane without pixels has no edge to replicate; it reads as 0.
    const auto value = static_cast<uint8_t>(edgeMode_ < 0 ? 0 : edgeMode_);
    StLock lock(*this);
    kPixelRoutines.fillPlane(PixelAddress(area.top, area.left), area.Height(), area.Width(),
                             rowBytes_, value);
    return;
  }
  const AxisSpans rows = ChooseSpans(area.top, area.bottom, bounds.top, bounds.bottom);
  const AxisSpans columns = ChooseSpans(area.left, area.right, bounds.left, bounds.right);
  const VRect source(rows.sourceStart, columns.sourceStart, rows.sourceEnd, columns.sourceEnd);
  const VRect covered(rows.coveredStart, columns.coveredStart, rows.coveredEnd, columns.coveredEnd);
  LoadInside(source, covered);
  if (covered != area) ExtendEdges(area, covered);
}

void CInputBuffer::LoadInside(const VRect& source, const VRect& covered) {
  // The shift is zero unless the area lies off the plane on some axis; then it carries the edge
  // line to its place in the buffer.
  const VPoint shift = covered.TopLeft() - source.TopLeft();
  TileAreaWalker walker = plane_->TileWalker(source);
  for (VRect piece; walker.Next(piece);) {
    const VPoint place = piece.TopLeft() + shift;
    StLock lock(*this);
    uint8_t* destination = PixelAddress(place.v, place.h);
    if (const std::optional<uint8_t> value = plane_->IsConstantIn(piece)) {
      kPixelRoutines.fillPlane(destination, piece.Height(), piece.Width(), rowBytes_, *value);
      continue;
    }
    // Straight from the tiles into the buffer's rows.
    MaskPlane rows(SwapRectAxes(piece), destination, rowBytes_);
    plane_->ReadIntoMask(rows, EdgeMode::kFill, 0);
    rows.Materialize();
  }
}

void CInputBuffer::ExtendEdges(const VRect& area, const VRect& covered) {
  if (edgeMode_ == kEdgeLeaveBytes) return;
  StLock lock(*this);
  // The strips beside the covered rows first, then the rows above and below at full width.
  const VRect left(covered.top, area.left, covered.bottom, covered.left);
  const VRect right(covered.top, covered.right, covered.bottom, area.right);
  const VRect top(area.top, area.left, covered.top, area.right);
  const VRect bottom(covered.bottom, area.left, area.bottom, area.right);
  if (edgeMode_ != kEdgeReplicate) {
    const auto value = static_cast<uint8_t>(edgeMode_);
    for (const VRect& strip : {left, right, top, bottom}) {
      if (strip.IsEmpty()) continue;
      kPixelRoutines.fillPlane(PixelAddress(strip.top, strip.left), strip.Height(), strip.Width(),
                               rowBytes_, value);
    }
    return;
  }
  // A source column step of 0 repeats one byte over the width of the strip.
  const auto spread = [&](const VRect& strip, int32_t column) {
    if (strip.IsEmpty()) return;
    kPixelRoutines.copyPlaneStrided(PixelAddress(strip.top, column),
                                    PixelAddress(strip.top, strip.left), strip.Height(),
                                    strip.Width(), rowBytes_, rowBytes_, 0, 1);
  };
  spread(left, covered.left);
  spread(right, covered.right - 1);
  // A source row step of 0 copies the same row onto each line. That row must already have its side
  // strips, since it fills the corners too.
  const auto repeat = [&](const VRect& strip, int32_t row) {
    if (strip.IsEmpty()) return;
    kPixelRoutines.copyPlane(PixelAddress(row, area.left), PixelAddress(strip.top, area.left),
                             strip.Height(), strip.Width(), 0, rowBytes_);
  };
  repeat(top, covered.top);
  repeat(bottom, covered.bottom - 1);
}

// The wider return type keeps -1 apart from the byte 255. The lock is held before GetAddress,
// which may load and lock again, so locks on the buffer have to nest.
int16_t CInputBuffer::ConstantValue() {
  if (depth_ > 8 || request_.IsEmpty()) return -1;
  StLock lock(*this);
  int32_t rowBytes = 0;
  const uint8_t* first = GetAddress(request_.top, request_.left, rowBytes);
  const bool constant =
      kPixelRoutines.isConstantPlane8(first, request_.Height(), request_.Width(), rowBytes, *first);
  return constant ? *first : -1;
}

}  // namespace gvf
