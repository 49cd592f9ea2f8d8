/*
 * Compares the block-wise passes with a slow model that reads single pixels through the same run
 * tables, and checks the tables separately for their weights and lengths. Further tests cover the
 * order of passes, constant areas, the direct nearest mapping, tile arrays and the channel
 * procedure. The last one runs the column pass on random sizes to compare its vector variants with
 * the baseline.
 */
#include "pixels/transform/channel/channel_resampling.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "color/spaces/rgb_color_space.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/array/image_tile_array.h"
#include "pixels/storage/channel/tiled_channel.h"
#include "tests/support/pixel_storage.h"
#include "tests/support/random.h"
#include "tests/support/vector_twins.h"

namespace gvf {
namespace {

using ChannelResampling = PixelStorageTest;

// A channel of noise that spans several tiles and starts at a negative origin.
TiledChannel NoiseChannel(const GRect& bounds, uint64_t seed) {
  Random random(seed);
  TiledChannel channel(bounds, 0);
  std::vector<uint8_t> bytes = random.Bytes(static_cast<size_t>(bounds.Width()) * bounds.Height());
  channel.WritePlane(bounds, bytes.data(), bounds.Width());
  return channel;
}

// The caller owns `block` because the weights of reduction runs stay inside it. The returned
// vector copies the runs but not those weights, so refilling the block ends the use of earlier
// results.
std::vector<ResampleRun> Runs(int32_t kind, int32_t sourceCount, int32_t destinationCount,
                              std::vector<uint8_t>& block, int32_t sourceStart = 0,
                              int32_t destinationStart = 0) {
  block.assign(ResampleRunsSize(sourceCount, destinationCount, kind), 0);
  auto* runs = reinterpret_cast<ResampleRun*>(block.data());
  BuildResampleRuns(kind, sourceStart, sourceStart + sourceCount, destinationStart,
                    destinationStart + destinationCount, 1.0, runs);
  return {runs, runs + destinationCount};
}

int32_t WeightSum(const ResampleRun& run) {
  return std::accumulate(run.weights, run.weights + run.count, 0);
}

// One sample of a pass, read pixel by pixel with the edges repeated: the model of the passes,
// which read lines in blocks.
uint8_t ModelSample(const TiledChannel& source, const ResampleRun& run, GPoint first, GPoint step) {
  // `first` is the pixel at run start 0, and `step` is (1, 0) along a row or (0, 1) down a column.
  if (run.count == 0)
    return source.GetPixel(GPoint{first.x + step.x * run.start, first.y + step.y * run.start},
                           EdgeMode::kClamp);
  int32_t sum = 0;
  for (int32_t k = 0; k < run.count; ++k) {
    sum += run.weights[k] * source.GetPixel(GPoint{first.x + step.x * (run.start + k),
                                                   first.y + step.y * (run.start + k)},
                                            EdgeMode::kClamp);
  }
  return WeightedSample(sum);
}

// Uses the tables of BuildResampleRuns itself, so a mismatch with the pass points at its reading,
// margins or blocks and not at the weights.
TiledChannel ModelRows(const TiledChannel& source, const GRect& from, const GRect& to,
                       int32_t kind) {
  std::vector<uint8_t> block;
  const auto runs = Runs(kind, from.Width(), to.Width(), block, from.left, to.left);
  TiledChannel result(to, 255);
  for (int32_t y = 0; y < to.Height(); ++y) {
    for (int32_t x = 0; x < to.Width(); ++x) {
      result.SetPixel({to.left + x, to.top + y},
                      ModelSample(source, runs[x], {from.left, from.top + y}, {1, 0}));
    }
  }
  return result;
}

TiledChannel ModelColumns(const TiledChannel& source, const GRect& from, const GRect& to,
                          int32_t kind) {
  std::vector<uint8_t> block;
  // The runs now belong to the vertical axis, so one run serves a whole destination row.
  const auto runs = Runs(kind, from.Height(), to.Height(), block, from.top, to.top);
  TiledChannel result(to, 255);
  for (int32_t y = 0; y < to.Height(); ++y) {
    for (int32_t x = 0; x < to.Width(); ++x) {
      result.SetPixel({to.left + x, to.top + y},
                      ModelSample(source, runs[y], {from.left + x, from.top}, {0, 1}));
    }
  }
  return result;
}

TEST_F(ChannelResampling, PhaseTablesHoldTheirWeights) {
  const CubicPhase* cubic = GetCubicPhaseTable();
  // Phase 0 falls exactly on a sample and takes that one alone.
  EXPECT_EQ(cubic[0], (CubicPhase{0, 16384, 0, 0}));
  // Halfway between two samples the weights are symmetric and sum to 16386, slightly above one
  // because they are not normalised.
  EXPECT_EQ(cubic[64], (CubicPhase{-1535, 9728, 9728, -1535}));
  for (int32_t i = 0; i < 128; ++i) {
    const int32_t sum = std::accumulate(cubic[i].begin(), cubic[i].end(), 0);
    // The small excess does no harm to constants: 201 * 16387 / 16384 is about 201.04.
    EXPECT_GE(sum, 16384) << i;
    EXPECT_LE(sum, 16387) << i;
  }
  // One sample enlarged to four: every run starts at 0, the last two at phases 4 and 12 of 32.
  std::vector<uint8_t> block;
  const auto runs = Runs(kResampleBilinear, 1, 4, block);
  for (const ResampleRun& run : runs) EXPECT_EQ(run.start, 0);
  // The first position is (0.125 - 0.5) * 32 = -12, which is clamped to phase 0.
  EXPECT_EQ(runs[0].weights[1], 0);
  EXPECT_EQ(runs[2].weights[1], 4 * 512);
  EXPECT_EQ(runs[3].weights[1], 12 * 512);
}

TEST_F(ChannelResampling, ReductionsFilterWithNormalisedCubicRuns) {
  std::vector<uint8_t> block;
  // The support is 4 samples to either side. Run 0 has its centre at 0.5 and would span -3 to 5,
  // so the cut leaves five samples; from run 2 on, the left side is complete.
  const auto half = Runs(kResampleBicubic, 200, 100, block);
  // The runs at the ends are cut to the source.
  for (size_t i = 2; i < half.size() - 2; ++i) {
    const ResampleRun& run = half[i];
    EXPECT_GE(run.count, 7);
    EXPECT_LE(run.count, 9);
    EXPECT_NEAR(WeightSum(run), 16384, 8);
  }
  // Bilinear reduces with the same filter; a mild reduction keeps the four-tap phases.
  const auto bilinear = Runs(kResampleBilinear, 200, 100, block);
  // The shared block has been refilled by now, so the weights of `half` must not be read any more.
  EXPECT_GE(bilinear[50].count, 7);
  // 190 / 200 is 0.95, above kReductionRatio.
  const auto mild = Runs(kResampleBicubic, 200, 190, block);
  for (const ResampleRun& run : mild) EXPECT_EQ(run.count, 4);
}

TEST_F(ChannelResampling, PassesMatchAPixelByPixelModel) {
  struct Case {
    GRect from, to;
    int32_t kind;
  };
  const Case cases[] = {
      {{-70, -40, 230, 170}, {-20, -30, 300, 90}, kResampleBicubic},
      {{-70, -40, 230, 170}, {5, 7, 61, 380}, kResampleBilinear},
      {{0, 0, 300, 260}, {3, 3, 43, 20}, kResampleBicubic},     // strong reduction
      {{10, 10, 13, 14}, {0, 0, 170, 150}, kResampleBilinear},  // reads beyond the rectangle
      {{-70, -40, 230, 170}, {0, 0, 150, 77}, kResampleNearest},
  };
  // Reaches 10 pixels beyond the rectangles that start at -70, so their margins of 8 hold real
  // pixels. The 300 x 260 rectangle instead runs past the channel's end at 240 and 180, where edge
  // pixels must repeat.
  const TiledChannel source = NoiseChannel({-80, -50, 240, 180}, 3);
  for (const Case& c : cases) {
    LProgressScope progress;
    // The intermediate takes its columns from the target and its rows from the source, as
    // ResampleChannel does when rows go first.
    const GRect rows(c.to.left, c.from.top, c.to.right, c.from.bottom);
    TiledChannel across(rows, 255);
    ResampleRowsPass(source, c.from, across, rows, c.kind, 1.0, progress);
    EXPECT_EQ(across, ModelRows(source, c.from, rows, c.kind)) << c.kind;

    TiledChannel down(c.to, 255);
    // Reads the output of the row pass, so the model below must start from `across` as well.
    ResampleColumnsPass(across, rows, down, c.to, c.kind, 1.0, progress);
    EXPECT_EQ(down, ModelColumns(across, rows, c.to, c.kind)) << c.kind;
    EXPECT_EQ(progress.GetProgress(), 1.0);
  }
}

TEST_F(ChannelResampling, TakesTheSmallerIntermediateAndWritesOnlyItsRectangle) {
  const TiledChannel source = NoiseChannel({0, 0, 100, 10}, 5);
  const GRect from(0, 0, 100, 10);
  const GRect to(20, 20, 30, 120);  // rows first: 10 x 10 against 100 x 100
  TiledChannel destination(GRect(0, 0, 40, 140), 77);
  LProgressScope progress;
  ResampleChannel(source, from, destination, to, kResampleBicubic, progress);
  const GRect between(to.left, from.top, to.right, from.bottom);
  // The model follows the rows-first order. Rounding to bytes between the passes makes the order
  // visible, so the other order could give different pixels.
  const TiledChannel expected = ModelColumns(ModelRows(source, from, between, kResampleBicubic),
                                             between, to, kResampleBicubic);
  EXPECT_TRUE(destination.EqualIn(expected, to));
  // The strips left and right of the target, over the full height, must still hold the initial 77.
  EXPECT_EQ(destination.IsConstantIn(GRect(0, 0, 20, 140)), 77);
  EXPECT_EQ(destination.IsConstantIn(GRect(30, 0, 40, 140)), 77);
  EXPECT_EQ(progress.GetProgress(), 1.0);
}

// Enlargements keep a constant exactly. The reduction filter's weights are rounded one by one,
// so a strong reduction may move it by one.
TEST_F(ChannelResampling, KeepsConstantsForEveryKind) {
  TiledChannel source(GRect(-300, -5, 90, 260), 0);
  source.FillRect(source.GetBounds(), 201);
  struct Case {
    GRect to;
    int32_t tolerance;
  };
  // Kind 9 has no name of its own and must act as bicubic.
  for (const int32_t kind : {0, 1, 2, 9}) {
    // The source measures 390 x 265, so the cases are an enlargement, an equal size, a strong
    // reduction and a reduction to about half.
    for (const Case c : {Case{{0, 0, 1000, 700}, 0}, Case{{0, 0, 390, 265}, 0},
                         Case{{0, 0, 37, 11}, 1}, Case{{0, 0, 200, 130}, 1}}) {
      TiledChannel destination(c.to, 0);
      LProgressScope progress;
      ResampleChannel(source, source.GetBounds(), destination, c.to, kind, progress);
      for (int32_t y = 0; y < c.to.Height(); ++y) {
        for (int32_t x = 0; x < c.to.Width(); ++x) {
          ASSERT_NEAR(destination.GetPixel({x, y}), 201, c.tolerance)
              << kind << " " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(ChannelResampling, NearestMapsTheChannelsOwnBounds) {
  const TiledChannel source = NoiseChannel({0, 0, 50, 30}, 7);
  TiledChannel destination(GRect(0, 0, 100, 60), 0);
  LProgressScope progress;
  // The rectangles are ignored.
  ResampleChannel(source, GRect(5, 5, 6, 6), destination, GRect(1, 1, 2, 2), kResampleNearest,
                  progress);
  for (int32_t y = 0; y < 60; ++y) {
    for (int32_t x = 0; x < 100; ++x) {
      // The step is 50 / 100 = 0.5 on both axes and both channels start at 0, so the floor of x *
      // 0.5 is the integer division x / 2.
      ASSERT_EQ(destination.GetPixel({x, y}), source.GetPixel({x / 2, y / 2})) << x << "," << y;
    }
  }
  // A source without pixels leaves the destination alone.
  TiledChannel untouched(GRect(0, 0, 8, 8), 9);
  ResampleChannelNearest(TiledChannel(), untouched, progress);
  EXPECT_EQ(untouched.IsConstantIn(untouched.GetBounds()), 9);
}

TEST_F(ChannelResampling, ResamplesEveryChannelOfATileArray) {
  const Teluvar::ColorSpace* rgb = Teluvar::RGBColorSpace::Instance();
  const GRect from(0, 0, 64, 48);
  Teluvar::ImageTileArray source(from, rgb, 0, 0, true);
  // Different seeds let the comparison notice channels that were exchanged.
  for (int i = 0; i < 3; ++i) source.SetChannel(NoiseChannel(from, 11 + i), i);
  source.SetChannel(NoiseChannel(from, 20), kTransparencyIndex);
  const GRect to(0, 0, 16, 12);
  Teluvar::ImageTileArray destination(to, rgb, 0, 0, true);
  LProgressScope progress;
  ResampleTile(source, from, destination, to, kResampleBicubic, progress);
  // Each result must equal a separate ResampleChannel call on the same index, with transparency
  // included.
  for (const int index : {0, 1, 2, kTransparencyIndex}) {
    TiledChannel expected(to, 0);
    LProgressScope scope;
    ResampleChannel(source.GetChannel(index), from, expected, to, kResampleBicubic, scope);
    EXPECT_EQ(destination.GetChannel(index), expected) << index;
  }
}

TEST_F(ChannelResampling, TheChannelProcedureReplacesTheChannel) {
  TiledChannel channel = NoiseChannel({0, 0, 40, 40}, 2);
  // The procedure replaces the channel's pixels and bounds, so the input is kept for computing the
  // expectation.
  const TiledChannel original = channel;
  Teluvar::ResampleChannelProc procedure(GRect(0, 0, 40, 40), GRect(10, 10, 30, 90), 2L);
  LProgressScope progress;
  procedure.Process(channel, true, progress);
  EXPECT_EQ(channel.GetBounds(), GRect(10, 10, 30, 90));
  // The target rectangle covers this whole channel, so the 255 is overwritten and has no part in
  // the comparison.
  TiledChannel expected(GRect(10, 10, 30, 90), 255);
  ResampleChannel(original, GRect(0, 0, 40, 40), expected, expected.GetBounds(), 2, progress);
  EXPECT_EQ(channel, expected);
}

TEST_F(VectorTwins, ChannelResamplingAgreesWithTheBaseline) {
  // This test uses another fixture than the ones above and therefore sets up the pixel storage
  // itself.
  const StPixelStorage storage;
  ExpectTwinsAgree("ResampleColumnsPass", [](Random& random) {
    // Widths up to 300 give the column kernel full blocks of 64 as well as shorter remainders.
    const int32_t width = random.Int(1, 300);
    const int32_t height = random.Int(1, 60);
    const GRect from(0, 0, width, height);
    const TiledChannel source = NoiseChannel(from, random.Bits64());
    // The width stays that of the source because the column pass pairs columns one to one; the
    // height alone is scaled, in either direction.
    const GRect to(0, 0, width, random.Int(1, 90));
    TiledChannel destination(to, 0);
    LProgressScope progress;
    // Kinds 1 and 2 are the weighted ones; nearest rows are copied and would never reach the
    // vector kernel.
    ResampleColumnsPass(source, from, destination, to, random.Int(1, 2), 1.0, progress);
    std::vector<uint8_t> bytes(static_cast<size_t>(to.Width()) * to.Height());
    destination.ReadPlane(to, bytes.data(), to.Width());
    return bytes;
  });
}

}  // namespace
}  // namespace gvf
