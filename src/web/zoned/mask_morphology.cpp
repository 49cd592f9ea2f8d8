/*
 * Reshapes 8-bit masks by growing, shrinking, ringing, edge marking or linear decay, and replaces
 * the caller's mask with the outcome. The band loops fill a separate result channel: each reads a
 * block of the mask, works on raw bytes in a scratch buffer and writes back just the band. The
 * mask must stay unchanged until the last band is written, because later blocks still read pixels
 * that earlier bands have covered. The border zone combines a spread and a contracted copy, while
 * the glow makes an edge mask first and hands its grown bounds to the fall-off.
 */
#include "web/zoned/mask_morphology.h"

#include <algorithm>

#include "pixels/routines/routine_table.h"
#include "web/zoned/mask_bands.h"

namespace gvf {
namespace {

constexpr uint8_t kFull = 255;
constexpr uint8_t kEdgeGlowHigh = 128;
constexpr int32_t kEdgeGlowLowBits = 127;

// --- Minimum and maximum

struct Maximum {
  static constexpr uint8_t Apply(uint8_t a, uint8_t b) { return a > b ? a : b; }
};

struct Minimum {
  static constexpr uint8_t Apply(uint8_t a, uint8_t b) { return a < b ? a : b; }
};

// The outermost rows and columns become copies of their inner neighbours.
void ReplicateBorders(uint8_t* block, int32_t rows, int32_t cols, ptrdiff_t rowBytes) {
  // Top and bottom rows go first, so that the column loop, which visits every row, also settles
  // the four corners.
  std::copy_n(block + rowBytes, cols, block);
  std::copy_n(block + (rows - 2) * rowBytes, cols, block + (rows - 1) * rowBytes);
  for (int32_t y = 0; y < rows; ++y) {
    uint8_t* row = block + y * rowBytes;
    row[0] = row[1];
    row[cols - 1] = row[cols - 2];
  }
}

// One 3 x 3 step, separably: rows of `a` into `b`, then columns of `b` back into `a`. Blocks have
// at least three rows and columns.
template <class Pick>
void MinMax3x3(uint8_t* a, uint8_t* b, int32_t rows, int32_t cols, ptrdiff_t rowBytes) {
  ReplicateBorders(a, rows, cols, rowBytes);
  // This pass includes the outermost rows, since the column pass reads them as `above` and
  // `below`. The outermost columns of `b` are neither written here nor read there.
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* src = a + y * rowBytes;
    uint8_t* dst = b + y * rowBytes;
    for (int32_t x = 1; x < cols - 1; ++x) {
      dst[x] = Pick::Apply(Pick::Apply(src[x - 1], src[x]), src[x + 1]);
    }
  }
  for (int32_t y = 1; y < rows - 1; ++y) {
    const uint8_t* above = b + (y - 1) * rowBytes;
    const uint8_t* middle = above + rowBytes;
    const uint8_t* below = middle + rowBytes;
    uint8_t* dst = a + y * rowBytes;
    for (int32_t x = 1; x < cols - 1; ++x) {
      dst[x] = Pick::Apply(Pick::Apply(above[x], middle[x]), below[x]);
    }
  }
}

// The margin is r + 1 because wrong values creep inwards from the block's rim. With r = 1 there
// are two extra rings: ReplicateBorders overwrites the outer one, so the inner one is computed
// from copies, but the band itself still sees exact neighbours. Each further step spoils one more
// ring, and a margin of r would let wrong pixels into the band's edge.
template <class Pick>
void MorphBands(const TiledChannel& mask, TiledChannel& result, int16_t r,
                LProgressScope* progress) {
  const BandLayout layout = PlanBands(result.GetBounds(), r + 1, 2);
  StScratchBuffer scratch(2 * layout.PlaneBytes());
  uint8_t* a = scratch.Data();
  uint8_t* b = a + layout.PlaneBytes();
  const int32_t bands = layout.BandCount();
  const double totalSteps = static_cast<double>(bands) * r;
  int64_t stepsDone = 0;
  for (int32_t i = 0; i < bands; ++i) {
    const GRect band = layout.Band(i);
    const GRect block = band.GrownBy(layout.margin);
    mask.ReadPlane(block, a, layout.rowBytes);
    // Steps chain in place: each leaves its outcome in `a`, and `b` holds just the row pass in
    // between.
    for (int32_t step = 0; step < r; ++step) {
      MinMax3x3<Pick>(a, b, block.Height(), block.Width(), layout.rowBytes);
      ReportProgress(progress, static_cast<double>(++stepsDone) / totalSteps);
    }
    result.WritePlane(band, a + layout.InnerOffset(), layout.rowBytes);
  }
}

// --- Edges and fall-off

void MarkEdgeRows(const uint8_t* block, uint8_t* marks, int32_t rows, int32_t cols,
                  ptrdiff_t rowBytes, uint8_t high, uint8_t low) {
  for (int32_t y = 0; y < rows; ++y) {
    // `block` has one extra pixel on every side, so all four neighbours can be read without bounds
    // checks. `marks` has no margin and starts at the band's first pixel, though both use the same
    // `rowBytes`.
    const uint8_t* center = block + (y + 1) * rowBytes + 1;
    uint8_t* out = marks + y * rowBytes;
    for (int32_t x = 0; x < cols; ++x) {
      const uint8_t v = center[x];
      const uint8_t n[4] = {center[x - 1], center[x + 1], center[x - rowBytes],
                            center[x + rowBytes]};
      // The thresholds include the pixel but not the neighbour: with `high` 128, a 128 beside a
      // 127 is marked and a 128 beside another 128 is not.
      const bool risesAbove =
          v >= high && std::ranges::any_of(n, [&](uint8_t m) { return m < high; });
      const bool fallsBelow =
          v <= low && std::ranges::any_of(n, [&](uint8_t m) { return m > low; });
      out[x] = risesAbove || fallsBelow ? kFull : 0;
    }
  }
}

// A running value starts at the first pixel and loses `step` at each next one; a pixel below it
// takes it, and one above it becomes it.
void DecayLine(uint8_t* line, int32_t count, ptrdiff_t stride, uint8_t step) {
  int32_t running = line[0];
  for (int32_t i = 1; i < count; ++i) {
    uint8_t& pixel = line[i * stride];
    running = std::max(running - step, 0);
    if (pixel < running) {
      pixel = static_cast<uint8_t>(running);
    } else {
      running = pixel;
    }
  }
}

// Passes 0 and 1 sweep the rows forward and backward, 2 and 3 the columns. The column passes carry
// on what the row passes spread, so a value falls by `step` per pixel of row plus column distance:
// 255 with a step of 64 leaves 127 at a diagonal neighbour.
void DecayBlock(uint8_t* block, int32_t rows, int32_t cols, ptrdiff_t rowBytes, uint8_t step,
                int32_t pass) {
  const bool alongRows = pass < 2;
  const bool backward = pass % 2 == 1;
  const int32_t lines = alongRows ? rows : cols;
  const int32_t length = alongRows ? cols : rows;
  const ptrdiff_t along = alongRows ? 1 : rowBytes;
  const ptrdiff_t across = alongRows ? rowBytes : 1;
  for (int32_t i = 0; i < lines; ++i) {
    uint8_t* start = block + i * across;
    if (backward) {
      // A backward sweep starts at the line's last pixel and walks with a negative stride.
      DecayLine(start + (length - 1) * along, length, -along, step);
    } else {
      DecayLine(start, length, along, step);
    }
  }
}

}  // namespace

void ZonedMaskMorph(TiledChannel& mask, const GRect& bounds, int16_t r, const GRect& clip,
                    bool maximum, LProgressScope* progress) {
  if (r < 1) return;
  // Shrinking drops no non-zero pixel as long as the mask is 0 outside `bounds`, since the square
  // around a dropped pixel reaches beyond them. If nothing remains, as with a width of 4 and r =
  // 2, the mask becomes an empty channel.
  const GRect resultBounds = bounds.GrownBy(maximum ? r : -r).Intersect(clip);
  TiledChannel result(resultBounds.IsEmpty() ? GRect() : resultBounds, 0);
  if (!resultBounds.IsEmpty()) {
    if (maximum) {
      MorphBands<Maximum>(mask, result, r, progress);
    } else {
      MorphBands<Minimum>(mask, result, r, progress);
    }
  }
  mask = result;
  ReportProgress(progress, 1.0);
}

void ZonedMaskSpread(TiledChannel& mask, const GRect& bounds, int16_t r, const GRect& clip,
                     LProgressScope* progress) {
  ZonedMaskMorph(mask, bounds, r, clip, true, progress);
}

void ZonedMaskContract(TiledChannel& mask, const GRect& bounds, int16_t r, const GRect& clip,
                       LProgressScope* progress) {
  ZonedMaskMorph(mask, bounds, r, clip, false, progress);
}

void BorderMaskChannel(TiledChannel& mask, const GRect& bounds, int16_t r, int32_t mode,
                       GRect& resultBounds, LProgressScope* progress) {
  if (r < 1) return;
  // An odd width puts its extra pixel inside: centred with r = 3 contracts by 2 and spreads by 1.
  const auto [contraction, spread] = mode == static_cast<int32_t>(EBorderMode::kInside)
                                         ? std::pair<int16_t, int16_t>(r, 0)
                                     : mode == static_cast<int32_t>(EBorderMode::kOutside)
                                         ? std::pair<int16_t, int16_t>(0, r)
                                         : std::pair<int16_t, int16_t>((r + 1) / 2, r / 2);
  resultBounds = bounds.GrownBy(spread);
  // A contraction by 2 needs 5 pixels each way to leave any: a width of 5 passes, as 2 > 2 is
  // false, and a width of 4 does not, as 2 > 1. With no core left to cut out, the spread mask is
  // the whole zone.
  const bool contractsAway =
      contraction > (bounds.Width() - 1) / 2 || contraction > (bounds.Height() - 1) / 2;
  // One part for each morph that runs and one for the final combination. Each nextPart call moves
  // the end fraction on, so it is called once per part, in order: 1/3, 2/3 and 1 when both morphs
  // run.
  const int32_t parts = contractsAway ? 1 : 1 + (spread > 0) + (contraction > 0);
  int32_t partsDone = 0;
  const auto nextPart = [&] { return static_cast<double>(++partsDone) / parts; };

  TiledChannel spreadMask = mask;
  if (spread > 0) {
    LProgressScope scope(progress, nextPart());
    ZonedMaskMorph(spreadMask, bounds, spread, resultBounds, true, &scope);
  }
  if (contractsAway) {
    mask = spreadMask;
    ReportProgress(progress, 1.0);
    return;
  }
  TiledChannel contracted = mask;
  if (contraction > 0) {
    LProgressScope scope(progress, nextPart());
    ZonedMaskMorph(contracted, bounds, contraction, bounds, false, &scope);
  }

  TiledChannel result(resultBounds, 0);
  const BandLayout layout = PlanBands(resultBounds, 0, 2);
  StScratchBuffer scratch(2 * layout.PlaneBytes());
  uint8_t* outer = scratch.Data();
  uint8_t* inner = outer + layout.PlaneBytes();
  LProgressScope scope(progress, nextPart());
  const int32_t bands = layout.BandCount();
  for (int32_t i = 0; i < bands; ++i) {
    const GRect band = layout.Band(i);
    const int32_t rows = band.Height();
    const int32_t cols = band.Width();
    spreadMask.ReadPlane(band, outer, layout.rowBytes);
    contracted.ReadPlane(band, inner, layout.rowBytes);
    // Pixels outside the contracted core read as 0 and become 255, so the minimum below keeps the
    // spread mask there. A full core becomes 0 and cuts the hole.
    kPixelRoutines.invertPlane(inner, inner, rows, cols, layout.rowBytes, layout.rowBytes);
    for (int32_t y = 0; y < rows; ++y) {
      uint8_t* o = outer + y * layout.rowBytes;
      const uint8_t* n = inner + y * layout.rowBytes;
      for (int32_t x = 0; x < cols; ++x) o[x] = Minimum::Apply(o[x], n[x]);
    }
    result.WritePlane(band, outer, layout.rowBytes);
    scope.SetProgress(static_cast<double>(i + 1) / bands);
  }
  mask = result;
}

void EdgeMaskChannel(TiledChannel& mask, const GRect& bounds, GRect& resultBounds, uint8_t high,
                     uint8_t low, LProgressScope* progress) {
  // The extra ring is for pixels just outside the bounds, which count as 0 and are marked when
  // they touch a value above `low`.
  resultBounds = bounds.GrownBy(1);
  TiledChannel result(resultBounds, 0);
  const BandLayout layout = PlanBands(resultBounds, 1, 2);
  StScratchBuffer scratch(2 * layout.PlaneBytes());
  uint8_t* block = scratch.Data();
  uint8_t* marks = block + layout.PlaneBytes();
  const int32_t bands = layout.BandCount();
  for (int32_t i = 0; i < bands; ++i) {
    const GRect band = layout.Band(i);
    mask.ReadPlane(band.GrownBy(1), block, layout.rowBytes);
    MarkEdgeRows(block, marks, band.Height(), band.Width(), layout.rowBytes, high, low);
    result.WritePlane(band, marks, layout.rowBytes);
    ReportProgress(progress, static_cast<double>(i + 1) / bands);
  }
  mask = result;
}

void FalloffChannel(TiledChannel& mask, const GRect& bounds, uint8_t step,
                    LProgressScope* progress) {
  constexpr int32_t kPasses = 4;
  // Keeps a step of 0 from dividing by zero in the next line.
  const uint8_t decay = std::max<uint8_t>(step, 1);
  // The farthest distance at which 255 is not yet overdrawn: a step of 64 gives 3, as 255 - 192 =
  // 63 and one more pixel would go below 0.
  const int32_t reach = kFull / decay;
  const GRect resultBounds = bounds.GrownBy(reach);
  TiledChannel result(resultBounds, 0);
  // The decay works in place, so one plane is enough. A margin of `reach` brings in every source
  // that can still raise a pixel of the band.
  const BandLayout layout = PlanBands(resultBounds, reach, 1);
  StScratchBuffer scratch(layout.PlaneBytes());
  uint8_t* block = scratch.Data();
  const int32_t bands = layout.BandCount();
  for (int32_t i = 0; i < bands; ++i) {
    const GRect band = layout.Band(i);
    const GRect padded = band.GrownBy(reach);
    mask.ReadPlane(padded, block, layout.rowBytes);
    for (int32_t pass = 0; pass < kPasses; ++pass) {
      DecayBlock(block, padded.Height(), padded.Width(), layout.rowBytes, decay, pass);
      ReportProgress(progress, static_cast<double>(i * kPasses + pass + 1) / (bands * kPasses));
    }
    result.WritePlane(band, block + layout.InnerOffset(), layout.rowBytes);
  }
  mask = result;
}

void EdgeGlowChannel(TiledChannel& mask, const GRect& bounds, int16_t r, LProgressScope* progress) {
  if (r < 1) return;
  // The parity of r picks the sides that are marked. An even r gives 127, so both sides of the
  // edge count; an odd r gives 255, which no neighbour can exceed, so only pixels at or above
  // kEdgeGlowHigh are marked.
  const auto low = static_cast<uint8_t>(((r * 128) & 0xFF) | kEdgeGlowLowBits);
  // The added 1 keeps the step above zero for large r. With r = 3 it is 127 / 2 + 1 = 64, which
  // reaches 3 pixels.
  const auto step = static_cast<uint8_t>(127 / ((r + 1) / 2) + 1);
  GRect edgeBounds;
  {
    LProgressScope scope(progress, 0.5);
    EdgeMaskChannel(mask, bounds, edgeBounds, kEdgeGlowHigh, low, &scope);
  }
  LProgressScope scope(progress, 1.0);
  FalloffChannel(mask, edgeBounds, step, &scope);
}

}  // namespace gvf
