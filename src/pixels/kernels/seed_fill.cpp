/*
 * Grows the strongest reachable value outward from one seed pixel into a work plane, then copies
 * that plane over the mask. SeedFill picks a rule; Reconstruct cuts the area down, settles seeds
 * that cannot grow and runs a SeedFiller. The filler walks along rows and notes in the shared
 * pendingSpans which columns a neighbouring row must test again. Sweeps down and up alternate
 * until no row is pending. The mask has to stay unchanged until the final copy, as Carried reads
 * it at both ends of a step.
 */
#include "pixels/kernels/seed_fill.h"

#include <algorithm>
#include <array>

#include "pixels/routines/planes/copy_fill.h"
#include "pixels/routines/sample_math.h"

namespace gvf::kernels {
namespace {

enum class FillRule { kPlain, kWithCost, kLimited };

// Columns of a row that a neighbouring row has handed on; empty when left > right.
struct PendingSpan {
  int32_t left = -1;
  int32_t right = -2;

  bool IsEmpty() const { return left > right; }
  void Unite(int32_t from, int32_t to) {
    // Without this test the -1 of an empty span would be taken for a real column. A union also
    // covers gaps: 2..4 with 8..9 gives 2..9, and the extra columns are merely tested again.
    if (IsEmpty()) {
      left = from;
      right = to;
    } else {
      left = std::min(left, from);
      right = std::max(right, to);
    }
  }
};

// Fixed storage, so that a fill never allocates.
std::array<PendingSpan, kSeedFillMaxRows> pendingSpans;

template <class Sample, FillRule kRule>
class SeedFiller {
 public:
  SeedFiller(Sample* mask, Sample* work, const Sample* cost, int32_t rows, int32_t cols,
             ptrdiff_t maskRowBytes, ptrdiff_t workRowBytes, ptrdiff_t costRowBytes, Sample limit)
      : mask_(mask),
        work_(work),
        cost_(cost),
        rows_(rows),
        cols_(cols),
        maskRowBytes_(maskRowBytes),
        workRowBytes_(workRowBytes),
        costRowBytes_(costRowBytes),
        limit_(limit) {}

  void Fill(int32_t y, int32_t x) {
    std::fill_n(pendingSpans.begin(), rows_, PendingSpan{});
    Work(y, x) = Mask(y, x);
    HandOn(y, WalkRow(y, x, x));
    // With the seed in row 5 of an open mask, the first sweep takes row 4, which marks row 3
    // behind it, then rows 6, 7 and on to the last; row 3 waits for the upward sweep. The loop
    // ends because a row hands on only after a Raise, and values cannot rise beyond the mask.
    for (int32_t direction = 1; pendingCount_ > 0; direction = -direction) Sweep(direction);
  }

 private:
  Sample& Work(int32_t y, int32_t x) { return RowAt(work_, y, workRowBytes_)[x]; }
  int32_t Mask(int32_t y, int32_t x) const { return RowAt(mask_, y, maskRowBytes_)[x]; }
  int32_t Cost(int32_t y, int32_t x) const { return RowAt(cost_, y, costRowBytes_)[x]; }

  // What the path that reaches q carries on to its neighbour p.
  int32_t Carried(int32_t qy, int32_t qx, int32_t py, int32_t px) {
    int32_t value = Work(qy, qx);
    if (value == 0) return 0;
    // The fall comes off before the mask caps the value: 255 with a fall of 30 into a mask of 100
    // gives 100, where the other order would give 70. The limited rule accepts a null cost plane,
    // the costed rule needs a real one.
    if (kRule == FillRule::kWithCost || (kRule == FillRule::kLimited && cost_ != nullptr))
      value = std::max(0, value - std::max(0, Cost(qy, qx) - Cost(py, px)));
    value = std::min(value, Mask(py, px));
    if constexpr (kRule == FillRule::kLimited) {
      // The rise is measured between mask values, not from the carried value, and a rise equal to
      // the limit passes: 100 to 255 is 155, cut at a limit of 50 but not at 155.
      if (Mask(py, px) > Mask(qy, qx) + limit_) return 0;
    }
    return value;
  }

  bool Raise(int32_t y, int32_t x, int32_t value) {
    // An equal value is no rise; otherwise two neighbouring rows could keep marking each other
    // without end.
    if (value <= Work(y, x)) return false;
    Work(y, x) = static_cast<Sample>(value);
    return true;
  }

  // Passes values on within row y, both ways from the columns first..last that have just risen,
  // and answers the range of columns that rose.
  PendingSpan WalkRow(int32_t y, int32_t first, int32_t last) {
    int32_t right = last;
    // Within first..last the walk goes on past a column that did not rise, as later columns there
    // may have risen by themselves. Beyond last, the first failure ends it.
    for (int32_t x = first + 1; x < cols_; ++x) {
      if (Raise(y, x, Carried(y, x - 1, y, x))) {
        right = std::max(right, x);
      } else if (x > last) {
        break;
      }
    }
    int32_t left = first;
    // The way back begins beside the new right end, so it also passes on what the first pass
    // raised. No third pass is needed: a value that came from the right neighbour cannot improve
    // that neighbour.
    for (int32_t x = right - 1; x >= 0; --x) {
      if (Raise(y, x, Carried(y, x + 1, y, x))) {
        left = std::min(left, x);
      } else if (x < first) {
        break;
      }
    }
    return {left, right};
  }

  void MarkPending(int32_t y, const PendingSpan& span) {
    if (y < 0 || y >= rows_) return;
    PendingSpan& pending = pendingSpans[y];
    // Counts rows, not marks: a row already pending is not counted again, which matches the single
    // decrement in Sweep.
    if (pending.IsEmpty()) ++pendingCount_;
    pending.Unite(span.left, span.right);
  }

  void HandOn(int32_t y, const PendingSpan& span) {
    MarkPending(y - 1, span);
    MarkPending(y + 1, span);
  }

  // Raises the pending columns of row y from the rows beside it, then within the row.
  void ProcessRow(int32_t y, const PendingSpan& span) {
    int32_t first = cols_;
    int32_t last = -1;
    for (int32_t x = span.left; x <= span.right; ++x) {
      int32_t best = 0;
      // Both neighbours are read, because a united span does not tell which of them marked the
      // row.
      if (y > 0) best = Carried(y - 1, x, y, x);
      if (y + 1 < rows_) best = std::max(best, Carried(y + 1, x, y, x));
      if (Raise(y, x, best)) {
        first = std::min(first, x);
        last = x;
      }
    }
    if (last < 0) return;
    HandOn(y, WalkRow(y, first, last));
  }

  void Sweep(int32_t direction) {
    const int32_t start = direction > 0 ? 0 : rows_ - 1;
    for (int32_t y = start; y >= 0 && y < rows_; y += direction) {
      if (pendingSpans[y].IsEmpty()) continue;
      const PendingSpan span = std::exchange(pendingSpans[y], PendingSpan{});
      --pendingCount_;
      ProcessRow(y, span);
    }
  }

  Sample* mask_;
  Sample* work_;
  const Sample* cost_;
  int32_t rows_;
  int32_t cols_;
  ptrdiff_t maskRowBytes_;
  ptrdiff_t workRowBytes_;
  ptrdiff_t costRowBytes_;
  int32_t limit_;
  int32_t pendingCount_ = 0;
};

template <class Sample, FillRule kRule>
void Reconstruct(Sample* mask, Sample* work, const Sample* cost, int32_t rows, int32_t cols,
                 int32_t y, int32_t x, ptrdiff_t maskRowBytes, ptrdiff_t workRowBytes,
                 ptrdiff_t costRowBytes, Sample limit) {
  // Cutting the rows keeps y within pendingSpans. The seed is tested against the cut area, so a
  // seed in row 2600 counts as outside.
  rows = std::min(rows, kSeedFillMaxRows);
  cols = std::min(cols, kSeedFillMaxCols);
  if (rows < 1 || cols < 1) return;
  const bool seedInside = y >= 0 && y < rows && x >= 0 && x < cols;
  if (!seedInside || RowAt(mask, y, maskRowBytes)[x] == 0) {
    routines::FillPlaneOf<Sample>(mask, rows, cols, maskRowBytes, 0);
    return;
  }
  routines::FillPlaneOf<Sample>(work, rows, cols, workRowBytes, 0);
  SeedFiller<Sample, kRule>(mask, work, cost, rows, cols, maskRowBytes, workRowBytes, costRowBytes,
                            limit)
      .Fill(y, x);
  // Pixels that no path reached are still 0 in work, so this copy also clears them in the mask.
  routines::CopyPlane(work, mask, rows, cols * ptrdiff_t{sizeof(Sample)}, workRowBytes,
                      maskRowBytes);
}

}  // namespace

template <class Sample>
void ReconstructFromSeed(Sample* mask, Sample* work, const Sample* cost, int32_t rows, int32_t cols,
                         int32_t y, int32_t x, ptrdiff_t maskRowBytes, ptrdiff_t workRowBytes,
                         ptrdiff_t costRowBytes, Sample limit) {
  Reconstruct<Sample, FillRule::kPlain>(mask, work, cost, rows, cols, y, x, maskRowBytes,
                                        workRowBytes, costRowBytes, limit);
}

template <class Sample>
void ReconstructWithCost(Sample* mask, Sample* work, const Sample* cost, int32_t rows, int32_t cols,
                         int32_t y, int32_t x, ptrdiff_t maskRowBytes, ptrdiff_t workRowBytes,
                         ptrdiff_t costRowBytes, Sample limit) {
  Reconstruct<Sample, FillRule::kWithCost>(mask, work, cost, rows, cols, y, x, maskRowBytes,
                                           workRowBytes, costRowBytes, limit);
}

template <class Sample>
void ReconstructLimited(Sample* mask, Sample* work, const Sample* cost, int32_t rows, int32_t cols,
                        int32_t y, int32_t x, ptrdiff_t maskRowBytes, ptrdiff_t workRowBytes,
                        ptrdiff_t costRowBytes, Sample limit) {
  Reconstruct<Sample, FillRule::kLimited>(mask, work, cost, rows, cols, y, x, maskRowBytes,
                                          workRowBytes, costRowBytes, limit);
}

template <class Sample>
void SeedFill(Sample* mask, Sample* work, const Sample* cost, int32_t rows, int32_t cols, int32_t y,
              int32_t x, ptrdiff_t maskRowBytes, ptrdiff_t workRowBytes, ptrdiff_t costRowBytes,
              Sample limit) {
  const auto fill = limit < SampleTraits<Sample>::kFull ? ReconstructLimited<Sample>
                    : cost != nullptr                   ? ReconstructWithCost<Sample>
                                                        : ReconstructFromSeed<Sample>;
  fill(mask, work, cost, rows, cols, y, x, maskRowBytes, workRowBytes, costRowBytes, limit);
}

// The header only declares the templates, so both depths are instantiated here for its references,
// such as SeedFill8, to link.
#define GVF_SEED_FILL_DEPTH(Sample)                                                             \
  template void SeedFill(Sample*, Sample*, const Sample*, int32_t, int32_t, int32_t, int32_t,   \
                         ptrdiff_t, ptrdiff_t, ptrdiff_t, Sample);                              \
  template void ReconstructFromSeed(Sample*, Sample*, const Sample*, int32_t, int32_t, int32_t, \
                                    int32_t, ptrdiff_t, ptrdiff_t, ptrdiff_t, Sample);          \
  template void ReconstructWithCost(Sample*, Sample*, const Sample*, int32_t, int32_t, int32_t, \
                                    int32_t, ptrdiff_t, ptrdiff_t, ptrdiff_t, Sample);          \
  template void ReconstructLimited(Sample*, Sample*, const Sample*, int32_t, int32_t, int32_t,  \
                                   int32_t, ptrdiff_t, ptrdiff_t, ptrdiff_t, Sample);
GVF_SEED_FILL_DEPTH(uint8_t)
GVF_SEED_FILL_DEPTH(uint16_t)
#undef GVF_SEED_FILL_DEPTH

}  // namespace gvf::kernels
