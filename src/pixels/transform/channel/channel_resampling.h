#pragma once

// Scaling the pixels of one 8-bit channel from a rectangle of it into a rectangle of another, by
// nearest neighbours or by two separable weighted passes through a small intermediate channel.
// It stands alone: its kernels, tables and passes are its own.

#include <cstddef>
#include <cstdint>

#include "foundation/geometry/rect.h"
#include "pixels/storage/array/channel_proc.h"
#include "pixels/transform/channel/cubic_kernel.h"

namespace gvf {

class LProgressScope;
class TiledChannel;

namespace Teluvar {
class ImageTileArray;
}

// Interpolation kinds of the channel procedures; any other value than these two is bicubic.
inline constexpr int32_t kResampleNearest = 0;
inline constexpr int32_t kResampleBilinear = 1;
inline constexpr int32_t kResampleBicubic = 2;

// Below this ratio of destination to source samples every kind but nearest filters with the
// cubic reduction kernel.
inline constexpr double kReductionRatio = 0.917;

// Where one destination sample of a pass takes its source samples: `count` of them from `start`
// (relative to the axis' source start, and perhaps -1 or beyond the end), with `weights` in 2.14.
// Nearest runs have no weights.
struct ResampleRun {
  int32_t start = 0;
  int32_t count = 0;
  const int16_t* weights = nullptr;
};

// The fraction t of an axis warped by the perspective factor F (1 leaves it).
double WarpFraction(double factor, double t);

// The bytes of a run table: the runs, then the weights of reduction runs.
size_t ResampleRunsSize(int32_t sourceCount, int32_t destinationCount, int32_t kind);

// Fills a table of ResampleRunsSize bytes with one run for each destination sample.
void BuildResampleRuns(int32_t kind, int32_t sourceStart, int32_t sourceEnd,
                       int32_t destinationStart, int32_t destinationEnd, double perspective,
                       ResampleRun* runs);

// The cubic enlargement table: 128 phases, unnormalised. Built on first use and then kept.
void BuildCubicPhaseTable();
const CubicPhase* GetCubicPhaseTable();

// One separable pass. Destination rows (columns) pair one to one with source rows (columns) from
// both tops (lefts); the source is read with its edge pixels repeated outside it.
void ResampleRowsPass(const TiledChannel& source, const GRect& sourceRect,
                      TiledChannel& destination, const GRect& destinationRect, int32_t kind,
                      double perspective, LProgressScope& progress);
void ResampleColumnsPass(const TiledChannel& source, const GRect& sourceRect,
                         TiledChannel& destination, const GRect& destinationRect, int32_t kind,
                         double perspective, LProgressScope& progress);

// Nearest neighbours from the source channel's bounds onto the destination channel's bounds. A
// source without pixels leaves the destination as it is.
void ResampleChannelNearest(const TiledChannel& source, TiledChannel& destination,
                            LProgressScope& progress);

// Writes the resampled pixels of `sourceRect` into `destinationRect` of `destination`, and
// nothing outside it. Kind 0 maps the channels' own bounds and ignores both rectangles.
void ResampleChannel(const TiledChannel& source, const GRect& sourceRect, TiledChannel& destination,
                     const GRect& destinationRect, int32_t kind, LProgressScope& progress);

// ResampleChannel for each channel of the destination array, from the source's of that index.
void ResampleTile(const Teluvar::ImageTileArray& source, const GRect& sourceRect,
                  Teluvar::ImageTileArray& destination, const GRect& destinationRect, int32_t kind,
                  LProgressScope& progress);

// The channel procedure's form: the channel becomes a fresh one over `destinationRect`, first
// `fill`, into which its `sourceRect` is resampled.
void ResampleChannelInPlace(TiledChannel& channel, const GRect& sourceRect,
                            const GRect& destinationRect, long kind, uint8_t fill,
                            LProgressScope& progress);

namespace Teluvar {
using ResampleChannelProc = TChannelProc3<ResampleChannelInPlace, GRect, GRect, long>;
}

}  // namespace gvf
