/*
 * Turns the pixels of a tiled channel by an angle, and stretches its rows or columns between two
 * slanted edges. RotateChannel splits the angle into the nearest quarter turn and a rest:
 * TurnChannel moves blocks for the first, PlaceTurned puts the result in position, and three
 * ShearChannel passes do the rest. Row and column passes share one body, which reads a column as a
 * line with a wider sample step. Shears and interpolated stretches take weights from one table of
 * 32 phases. A pass fills a second channel and assigns it to the caller's at the end, so its reads
 * never see its own writes.
 */
#include "pixels/transform/channel/channel_rotation.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/rounding.h"
#include "foundation/math/trigonometry.h"
#include "foundation/memory/scratch_buffer.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/routines/planes/turned_planes.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "pixels/transform/channel/cubic_kernel.h"

namespace gvf {
namespace {

constexpr double kFullCircle = 360;
constexpr double kQuarterCircle = 90;
constexpr double kSingularDeterminant = 0.0001;
constexpr int32_t kProgressLines = 8;
// The side of the blocks that quarter turns move at once.
constexpr int32_t kTurnBlock = 128;
// Samples read beside each line of a shear beyond its widening: one before, two after.
constexpr int32_t kShearLead = 1;
constexpr int32_t kShearTrail = 2;
constexpr int32_t kShearTaps = 4;

using ShearWeights = std::array<int16_t, kShearTaps>;

// Entry i serves a position that lies i / 32 of a sample past source sample s; its four weights
// belong to samples s - 1, s, s + 1 and s + 2. No step corrects the rounded weights afterwards, so
// a change to the kernel or the phase count must keep every sum at 16384, or flat areas would
// change value.
const std::array<ShearWeights, kShearPhaseCount> kShearPhases = [] {
  std::array<ShearWeights, kShearPhaseCount> phases{};
  for (int32_t i = 0; i < kShearPhaseCount; ++i) {
    const double p = i / static_cast<double>(kShearPhaseCount);
    const auto weight = [](double x) {
      return static_cast<int16_t>(std::floor(CubicKernel(x) * kWeightOne + 0.5));
    };
    // The arguments are the distances from the position to the four taps. At phase 16, p is 0.5
    // and they are 1.5, 0.5, 0.5 and 1.5, which gives -1536, 9728, 9728 and -1536.
    phases[i] = {weight(1 + p), weight(p), weight(1 - p), weight(2 - p)};
  }
  return phases;
}();

void ReportLine(LProgressScope& progress, int32_t line, int32_t lines) {
  if (line % kProgressLines == 0) progress.SetProgress((line + 1) / static_cast<double>(lines));
}

// --- Quarter turns

enum class Turn { k90, k180, k270 };

// Where the source block at (x, y) of size (w, h), relative to the old top-left, lands, and the
// sample it takes: source (sx, sy) for the target's (tx, ty).
struct TurnGeometry {
  Turn turn;
  int32_t width;  // of the old bounds
  int32_t height;

  // The target is relative to the turned bounds' top-left. For old bounds of 200 by 280, a 90
  // degree turn sends block (0, 0, 128, 128) to (152, 0, 280, 128): the old top edge becomes the
  // right edge, because x is counted back from the old height.
  GRect Target(const GRect& block) const {
    switch (turn) {
      case Turn::k90:
        return {height - block.bottom, block.left, height - block.top, block.right};
      case Turn::k270:
        return {block.top, width - block.right, block.bottom, width - block.left};
      case Turn::k180:
        break;
    }
    return {width - block.right, height - block.bottom, width - block.left, height - block.top};
  }
  GPoint SourceOf(int32_t tx, int32_t ty) const {
    switch (turn) {
      case Turn::k90:
        return {ty, height - 1 - tx};
      case Turn::k270:
        return {width - 1 - ty, tx};
      case Turn::k180:
        break;
    }
    return {width - 1 - tx, height - 1 - ty};
  }
};

// The target block from the source block, both packed. A quarter turn turns the block about its
// diagonal, walking the source's rows from the last (90 degrees) or the target's (270); a half
// turn walks each source row backwards.
void TurnBlock(const TurnGeometry& geometry, const GRect& block, const GRect& target,
               const uint8_t* in, uint8_t* out) {
  const ptrdiff_t sourceStep = block.Width();
  const ptrdiff_t targetStep = target.Width();
  const int32_t rows = block.Height();
  switch (geometry.turn) {
    case Turn::k90:
      // Starting at the last row with a negative step makes the bottom source row the first one
      // read, so it ends up as the left column of the target.
      return routines::TurnPlane(in + (rows - 1) * sourceStep, -sourceStep, rows, block.Width(),
                                 out, targetStep);
    case Turn::k270:
      // Here the source is read in its own order and the target is written from its bottom row up,
      // so the first source column becomes the bottom row.
      return routines::TurnPlane(in, sourceStep, rows, block.Width(),
                                 out + (target.Height() - 1) * targetStep, -targetStep);
    case Turn::k180:
      break;
  }
  for (int32_t y = 0; y < rows; ++y) {
    // Points at the last sample of the mirrored row; the inner loop then walks down from it.
    const uint8_t* from = in + (rows - 1 - y) * sourceStep + sourceStep - 1;
    uint8_t* row = out + y * targetStep;
    for (int32_t x = 0; x < targetStep; ++x) row[x] = from[-x];
  }
}

void TurnChannel(TiledChannel& channel, Turn turn, uint8_t fill, LProgressScope& progress) {
  const GRect bounds = channel.GetBounds();
  const int32_t w = bounds.Width();
  const int32_t h = bounds.Height();
  const TurnGeometry geometry{turn, w, h};
  // A quarter turn swaps width and height and leaves the channel at the origin, so its position is
  // still open until PlaceTurned runs. A half turn keeps the old bounds.
  const GRect turned = turn == Turn::k180 ? bounds : GRect(0, 0, h, w);
  TiledChannel result(turned, fill);
  const GPoint origin = turned.TopLeft();
  // Turning a block swaps its sides but keeps its area, so 128 by 128 bytes hold both the source
  // block and the target block, also for the smaller blocks at the right and bottom edges.
  const StScratchBuffer in(static_cast<size_t>(kTurnBlock) * kTurnBlock);
  const StScratchBuffer out(static_cast<size_t>(kTurnBlock) * kTurnBlock);
  for (int32_t y = 0; y < h; y += kTurnBlock) {
    for (int32_t x = 0; x < w; x += kTurnBlock) {
      const GRect block(x, y, std::min(x + kTurnBlock, w), std::min(y + kTurnBlock, h));
      // Blocks are counted from (0, 0), so the old top-left is added for reading and the new one
      // for writing.
      channel.ReadPlane(block + bounds.TopLeft(), in.Data(), block.Width(), EdgeMode::kFill, fill);
      const GRect target = geometry.Target(block);
      TurnBlock(geometry, block, target, in.Data(), out.Data());
      result.WritePlane(target + origin, out.Data(), target.Width());
    }
    ReportLine(progress, y, h);
  }
  channel = result;
  progress.SetProgress(1.0);
}

// --- Shears

// A shear along rows, or along columns read as rows: the geometry that both passes share.
struct ShearFrame {
  bool columns;

  // The moving and line coordinates of a point (x, y).
  double Moving(DoublePoint p) const { return columns ? p.v : p.h; }
  double Line(DoublePoint p) const { return columns ? p.h : p.v; }
};

// The bounds of the channel's corners under the matrix, each side from its own two corners.
GRect ShearedBounds(const GRect& b, const AffineMatrix& m) {
  const auto image = [&](int32_t x, int32_t y) {
    return m.TransformPoint({static_cast<double>(y), static_cast<double>(x)});
  };
  const DoublePoint lt = image(b.left, b.top), rt = image(b.right, b.top);
  const DoublePoint rb = image(b.right, b.bottom), lb = image(b.left, b.bottom);
  return {std::min(FloorToInt32(lt.h), FloorToInt32(lb.h)),
          std::min(FloorToInt32(lt.v), FloorToInt32(rt.v)),
          std::max(CeilToInt32(rt.h), CeilToInt32(rb.h)),
          std::max(CeilToInt32(rb.v), CeilToInt32(lb.v))};
}

// One output line from a source line of `count` samples, `step` bytes apart, whose first sample
// lies at moving coordinate `first`; output sample k takes the source around `start` + k.
void ShearLine(const uint8_t* line, ptrdiff_t step, int32_t count, int32_t index,
               const ShearWeights* weights, uint8_t fill, uint8_t* out, ptrdiff_t outStep,
               int32_t outCount) {
  // Indexes are 64 bits wide because `index` may be a saturated value, and adding k to it in 32
  // bits could overflow. Anything outside the line reads as the fill, so no index reaches past the
  // buffer.
  const auto sample = [&](int64_t i) { return i >= 0 && i < count ? line[i * step] : fill; };
  for (int32_t k = 0; k < outCount; ++k) {
    const int64_t at = int64_t{index} + k;
    // Without weights this is nearest-neighbour sampling: the caller has already rounded the
    // position, and samples are copied unchanged.
    if (weights == nullptr) {
      out[k * outStep] = sample(at);
      continue;
    }
    int32_t sum = 0;
    for (int32_t tap = 0; tap < kShearTaps; ++tap) sum += (*weights)[tap] * sample(at - 1 + tap);
    out[k * outStep] = WeightedSample(sum);
  }
}

// A shear shifts a whole line by one amount, so the position and phase are worked out once per
// line and output sample k simply lies k samples further on. This needs a matrix with a scale of 1
// along the moving axis and no movement across the lines.
void ShearChannel(const ShearFrame& frame, TiledChannel& channel, const AffineMatrix& matrix,
                  bool interpolate, uint8_t fill, LProgressScope& progress) {
  const GRect b = channel.GetBounds();
  const GRect n = ShearedBounds(b, matrix);
  TiledChannel result(n, fill);
  const bool columns = frame.columns;
  const int32_t lines = columns ? b.Width() : b.Height();
  const int32_t length = columns ? b.Height() : b.Width();
  const int32_t outLength = columns ? n.Height() : n.Width();
  const int32_t widening = std::max(outLength - length, 0);
  // The widening is added on both sides because a line can start that far before the channel or
  // end that far after it. For a 200 by 120 channel at the origin, turned 30 degrees about (100,
  // 60), the first shear spans -17 to 217. That is 34 wider, so 200 + 68 + 3 = 271 samples are
  // read, from -35 on.
  const int32_t readLength = length + 2 * widening + kShearLead + kShearTrail;
  // Leaves early before the clamp of perChunk below, whose upper limit `lines` must not be less
  // than 1.
  if (lines <= 0 || outLength <= 0) {
    channel = result;
    progress.SetProgress(1.0);
    return;
  }
  // Room for two lines at the least, so that every chunk holds one.
  const int64_t perLine = int64_t{readLength} + outLength;
  // One line more than needed is requested, because perChunk takes one off again. When the block
  // size limit does not bite, the result is exactly `lines` and a single chunk does the whole
  // channel.
  const int64_t wanted = perLine * (int64_t{lines} + 1);
  const size_t size = static_cast<size_t>(
      std::max<int64_t>(std::min<int64_t>(wanted, kScratchBlockSize), 2 * perLine));
  const StScratchBuffer block(size);
  const int32_t perChunk =
      std::clamp(static_cast<int32_t>(static_cast<int64_t>(size) / perLine) - 1, 1, lines);
  uint8_t* in = block.Data();
  // The input area takes readLength * perChunk bytes and the output area outLength * perChunk
  // after it. Together that is perLine * perChunk, which stays within `size`.
  uint8_t* out = block.Data() + static_cast<ptrdiff_t>(readLength) * perChunk;

  // Output pixels are traced back to their source, so that no output pixel is left unset. The
  // shears of RotateChannel have a determinant of 1 and can be inverted; InvertAffine leaves a
  // nearly singular matrix as it was.
  AffineMatrix inverse = matrix;
  InvertAffine(inverse);
  const int32_t readStart = (columns ? b.top : b.left) - widening - kShearLead;
  for (int32_t first = 0; first < lines; first += perChunk) {
    const int32_t count = std::min(perChunk, lines - first);
    // The chunk's lines, `readLength` samples each from readStart.
    const GRect read =
        columns ? GRect(b.left + first, readStart, b.left + first + count, readStart + readLength)
                : GRect(readStart, b.top + first, readStart + readLength, b.top + first + count);
    // Columns arrive as packed rows of `count` samples: with three columns in the chunk, column 1
    // lies at offsets 1, 4, 7 and so on. The output area uses the same layout, and ReadPlane and
    // WritePlane must be given the matching row strides.
    const ptrdiff_t inLineStep = columns ? 1 : readLength;
    const ptrdiff_t inSampleStep = columns ? count : 1;
    channel.ReadPlane(read, in, columns ? count : readLength, EdgeMode::kFill, fill);
    for (int32_t k = 0; k < count; ++k) {
      const int32_t line = first + k;
      const DoublePoint corner =
          columns ? DoublePoint(n.top, n.left + line) : DoublePoint(n.top + line, n.left);
      // The source position of the line's first output sample. In the 30 degree example, row 0
      // starts at -17 and maps back to about -33.08. Its index is -34, its phase 29, and its first
      // tap -35, exactly the first sample read.
      const double x0 = frame.Moving(inverse.TransformPoint(corner));
      // Interpolation rounds down, since the phase carries the fraction; nearest sampling has no
      // phase and rounds to the closest sample.
      const int32_t index = interpolate ? FloorToInt32(x0) : RoundToInt32(x0);
      const ShearWeights* weights =
          interpolate
              ? &kShearPhases[std::clamp(FloorToInt32((x0 - std::floor(x0)) * kShearPhaseCount), 0,
                                         kShearPhaseCount - 1)]
              : nullptr;
      ShearLine(in + k * inLineStep, inSampleStep, readLength,
                SaturatedDifference(index, readStart), weights, fill,
                out + (columns ? k : ptrdiff_t{k} * outLength), columns ? count : 1, outLength);
      ReportLine(progress, line, lines);
    }
    const GRect written = columns ? GRect(n.left + first, n.top, n.left + first + count, n.bottom)
                                  : GRect(n.left, n.top + first, n.right, n.top + first + count);
    result.WritePlane(written, out, columns ? count : outLength);
  }
  channel = result;
  progress.SetProgress(1.0);
}

// --- Stretches between two edges

constexpr int32_t kStretchMargin = 4;
// One source sample in the fixed-point walk, which has 32 fraction bits; the shift below keeps the
// top five of them, a phase from 0 to 31.
constexpr double kOneIn32Bits = 4294967296.0;
constexpr int kFractionPhaseShift = 27;

// Where the low and high ends of the first line land, then those of the line one past the last. A
// low end above its high end gives a negative step, so the line is read backwards.
struct EdgeSpan {
  double lowStart, highStart, lowEnd, highEnd;
};

void StretchChannel(bool columns, TiledChannel& channel, const EdgeSpan& edges, bool interpolate,
                    uint8_t fill, LProgressScope& progress) {
  const GRect b = channel.GetBounds();
  const double lowest = std::min({edges.lowStart, edges.highStart, edges.lowEnd, edges.highEnd});
  const double highest = std::max({edges.lowStart, edges.highStart, edges.lowEnd, edges.highEnd});
  const int32_t first = FloorToInt32(lowest);
  const int32_t last = CeilToInt32(highest);
  const GRect n =
      columns ? GRect(b.left, first, b.right, last) : GRect(first, b.top, last, b.bottom);
  TiledChannel result(n, fill);
  const int32_t lines = columns ? b.Width() : b.Height();
  const int32_t w = columns ? b.Height() : b.Width();
  const int32_t outWidth = last - first;
  // Nearest sampling reads one sample per pixel, so it needs no margin, and its index counts from
  // the line's first sample.
  const int32_t margin = interpolate ? kStretchMargin : 0;
  if (lines > 0 && w > 0 && outWidth > 0) {
    const StScratchBuffer lineBlock(static_cast<size_t>(w) + 2 * margin);
    const StScratchBuffer outBlock(static_cast<size_t>(outWidth));
    uint8_t* line = lineBlock.Data();
    std::fill(line, line + margin, fill);
    std::fill(line + margin + w, line + 2 * margin + w, fill);
    for (int32_t y = 0; y < lines; ++y) {
      const GRect source = columns ? GRect(b.left + y, b.top, b.left + y + 1, b.bottom)
                                   : GRect(b.left, b.top + y, b.right, b.top + y + 1);
      channel.ReadPlane(source, line + margin, columns ? 1 : w, EdgeMode::kFill, fill);
      const double t = y / static_cast<double>(lines);
      const double low = edges.lowStart + (edges.lowEnd - edges.lowStart) * t;
      const double high = edges.highStart + (edges.highEnd - edges.highStart) * t;
      double span = high - low;
      // Keeps the span at least one pixel long, so the division below never meets 0 and the step
      // never exceeds w in size. Equal edges count as -1.
      if (std::fabs(span) <= 1) span = high > low ? 1 : -1;
      const double step = w / span;
      const double position = (first - low) * step;
      // The walk is the buffer index of the first tap, one before the sample at or below the
      // position, hence margin - 1. Stretching 20 samples to 40 has a step of 0.5: the walk starts
      // at 3.0, where tap 1 hits sample 0 with full weight, and goes on to 3.5, phase 16.
      int64_t walk = static_cast<int64_t>((interpolate ? position + margin - 1 : position + 0.5) *
                                          kOneIn32Bits);
      const auto increment = static_cast<int64_t>(step * kOneIn32Bits);
      for (int32_t k = 0; k < outWidth; ++k, walk += increment) {
        const int64_t j = walk >> 32;
        uint8_t value = fill;
        if (j >= 0 && j < w + margin) {
          if (!interpolate) {
            value = line[j];
          } else {
            const auto phase = static_cast<int32_t>((walk >> kFractionPhaseShift) & 31);
            int32_t sum = 0;
            for (int32_t tap = 0; tap < kShearTaps; ++tap) {
              sum += kShearPhases[static_cast<size_t>(phase)][tap] * line[j + tap];
            }
            value = WeightedSample(sum);
          }
        }
        outBlock.Data()[k] = value;
      }
      const GRect target = columns ? GRect(b.left + y, first, b.left + y + 1, last)
                                   : GRect(first, b.top + y, last, b.top + y + 1);
      result.WritePlane(target, outBlock.Data(), columns ? 1 : outWidth);
      ReportLine(progress, y, lines);
    }
  }
  channel = result;
  progress.SetProgress(1.0);
}

// The matrices apply from left to right: the centre moves to the origin, the matrix acts there,
// and the centre moves back, so the centre itself stays fixed.
AffineMatrix AboutCentre(DoublePoint centre, const AffineMatrix& matrix) {
  return AffineMatrix::Translation({-centre.v, -centre.h})
      .Concat(matrix)
      .Concat(AffineMatrix::Translation(centre));
}

// Moves the quarter-turned channel to its place about the centre.
void PlaceTurned(TiledChannel& channel, const GRect& before, GPoint centre, double quarter,
                 bool byCorners) {
  if (byCorners) {
    const GPoint a = RotatePointAbout(before.TopLeft(), centre, quarter);
    const GPoint b = RotatePointAbout({before.right, before.bottom}, centre, quarter);
    channel.MoveTo(RectFromCorners(a, b).TopLeft());
    return;
  }
  // The shift rounds down, so a side from 0 to 5 has its middle at 2 and one from -5 to 0 at -3.
  // Old and new middles are rounded alike, and the channel moves by their difference.
  const GPoint middle{(before.left + before.right) >> 1, (before.top + before.bottom) >> 1};
  const GPoint target = RotatePointAbout(middle, centre, quarter);
  const GRect now = channel.GetBounds();
  const GPoint current{(now.left + now.right) >> 1, (now.top + now.bottom) >> 1};
  channel.MoveTo(now.TopLeft() + (target - current));
}

}  // namespace

// An index outside 0 to 31, negative ones included, makes at() throw std::out_of_range.
const std::array<int16_t, 4>& ShearPhase(int32_t phase) { return kShearPhases.at(phase); }

double NormalizeAngle360(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  // fmod keeps the sign of its input: -720.5 leaves -0.5, which becomes 359.5.
  double angle = std::fmod(degrees, kFullCircle);
  if (angle < 0) angle += kFullCircle;
  // A tiny negative rest such as -1e-20 rounds to exactly 360 when 360 is added, so it must become
  // 0 here. Adding 0.0 turns the -0.0 that fmod gives for -360 into plain 0.
  return angle >= kFullCircle ? 0 : angle + 0.0;
}

DoublePoint RotatePointAboutD(DoublePoint point, DoublePoint centre, double degrees) {
  const double radians = NormalizeAngle(degrees) * kRadiansPerDegree;
  return AboutCentre(centre, AffineMatrix::Rotation(radians)).TransformPoint(point);
}

GPoint RotatePointAbout(GPoint point, GPoint centre, double degrees) {
  const DoublePoint turned =
      RotatePointAboutD({static_cast<double>(point.y), static_cast<double>(point.x)},
                        {static_cast<double>(centre.y), static_cast<double>(centre.x)}, degrees);
  // Rounding removes the small errors of sine and cosine, so whole points turned by 90 degrees
  // land on whole points.
  return {RoundToInt32(turned.h), RoundToInt32(turned.v)};
}

double RotationSlope(double degrees) {
  // The point is given as v = 100, h = 0. At 45 degrees it turns to about x = -70.7, y = 70.7, a
  // slope of -1.
  const DoublePoint turned = RotatePointAboutD({100, 0}, {0, 0}, degrees);
  return turned.h == 0 ? 0 : turned.v / turned.h;
}

void InvertAffine(AffineMatrix& m) {
  const double det = m.a * m.d - m.c * m.b;
  if (-kSingularDeterminant < det && det < kSingularDeterminant) return;
  // The new values stay in locals until the end because the translation below still needs the old
  // tx and ty. A scale of 2 with tx = 6 inverts to a scale of 0.5 with tx = -3.
  const double a = m.d / det, b = -m.b / det, c = -m.c / det, d = m.a / det;
  const double tx = -(a * m.tx) - c * m.ty;
  const double ty = -(b * m.tx) - d * m.ty;
  m = {a, b, c, d, tx, ty};
}

void RotateChannel90(TiledChannel& channel, uint8_t fill, LProgressScope& progress) {
  TurnChannel(channel, Turn::k90, fill, progress);
}
void RotateChannel180(TiledChannel& channel, uint8_t fill, LProgressScope& progress) {
  TurnChannel(channel, Turn::k180, fill, progress);
}
void RotateChannel270(TiledChannel& channel, uint8_t fill, LProgressScope& progress) {
  TurnChannel(channel, Turn::k270, fill, progress);
}

void ShearChannelRows(TiledChannel& channel, const AffineMatrix& matrix, bool interpolate,
                      uint8_t fill, LProgressScope& progress) {
  ShearChannel(ShearFrame{false}, channel, matrix, interpolate, fill, progress);
}

void ShearChannelColumns(TiledChannel& channel, const AffineMatrix& matrix, bool interpolate,
                         uint8_t fill, LProgressScope& progress) {
  ShearChannel(ShearFrame{true}, channel, matrix, interpolate, fill, progress);
}

void StretchChannelRows(TiledChannel& channel, double lowStart, double highStart, double lowEnd,
                        double highEnd, bool interpolate, uint8_t fill, LProgressScope& progress) {
  // The braces fill EdgeSpan by position, so its fields and these arguments must stay in the same
  // order; a swap of two doubles would still compile.
  StretchChannel(false, channel, {lowStart, highStart, lowEnd, highEnd}, interpolate, fill,
                 progress);
}

void StretchChannelColumns(TiledChannel& channel, double lowStart, double highStart, double lowEnd,
                           double highEnd, bool interpolate, uint8_t fill,
                           LProgressScope& progress) {
  StretchChannel(true, channel, {lowStart, highStart, lowEnd, highEnd}, interpolate, fill,
                 progress);
}

void StretchChannelRowsEntry(TiledChannel& channel, double lowStart, double highStart,
                             double lowEnd, double highEnd, bool interpolate, uint8_t fill,
                             LProgressScope& progress) {
  StretchChannelRows(channel, lowStart, highStart, lowEnd, highEnd, interpolate, fill, progress);
}

void StretchChannelColumnsEntry(TiledChannel& channel, double lowStart, double highStart,
                                double lowEnd, double highEnd, bool interpolate, uint8_t fill,
                                LProgressScope& progress) {
  StretchChannelColumns(channel, lowStart, highStart, lowEnd, highEnd, interpolate, fill, progress);
}

void RotateChannel(TiledChannel& channel, GPoint centre, double degrees, bool interpolate,
                   uint8_t fill, LProgressScope& progress) {
  const double a = NormalizeAngle360(degrees);
  if (a != 0) {
    double quarter = kQuarterCircle * RoundToInt32(a / kQuarterCircle);
    // The rest must be taken before 360 is reset to 0. For 330 degrees the nearest quarter is 360
    // and the rest -30; for 120 they are 90 and 30.
    const double rest = a - quarter;
    if (quarter == kFullCircle) quarter = 0;
    const int32_t passes = (quarter != 0 ? 1 : 0) + (rest != 0 ? 3 : 0);
    int32_t pass = 0;
    if (quarter != 0) {
      LProgressScope scope(&progress, static_cast<double>(++pass) / passes);
      const GRect before = channel.GetBounds();
      if (quarter == 90) {
        RotateChannel90(channel, fill, scope);
      } else if (quarter == 180) {
        RotateChannel180(channel, fill, scope);
      } else {
        RotateChannel270(channel, fill, scope);
      }
      // The shears work about the exact centre, so with a rest to come the channel must lie where
      // its corners turn to, not where its rounded middle does.
      PlaceTurned(channel, before, centre, quarter, centre == GPoint{} || rest != 0);
      scope.SetProgress(1.0);
    }
    if (rest != 0) {
      const double radians = rest * kRadiansPerDegree;
      const DoublePoint middle(centre.y, centre.x);
      // With t = tan(r / 2) and s = sin(r), the passes give x1 = x - t * y, y1 = y + s * x1 and x2
      // = x1 - t * y1. Since 1 - t * s = cos(r), that equals x * cos(r) - y * sin(r) and x *
      // sin(r) + y * cos(r), a rotation. The passes must run in this order, and the first and
      // third share a matrix.
      const AffineMatrix rows = AboutCentre(middle, {1, 0, -std::tan(radians / 2), 1, 0, 0});
      const AffineMatrix down = AboutCentre(middle, {1, std::sin(radians), 0, 1, 0, 0});
      const auto shear = [&](auto run, const AffineMatrix& matrix) {
        // `pass` carries on from the quarter turn: at 120 degrees there are four passes, and the
        // shears get the fractions 2/4, 3/4 and 4/4.
        LProgressScope scope(&progress, static_cast<double>(++pass) / passes);
        run(channel, matrix, interpolate, fill, scope);
        scope.SetProgress(1.0);
      };
      shear(ShearChannelRows, rows);
      shear(ShearChannelColumns, down);
      shear(ShearChannelRows, rows);
    }
  }
  progress.SetProgress(1.0);
}

void RotateChannelEntry(TiledChannel& channel, GPoint centre, double degrees, bool interpolate,
                        uint8_t fill, LProgressScope& progress) {
  RotateChannel(channel, centre, degrees, interpolate, fill, progress);
}

}  // namespace gvf
