/*
 * Exercises the path from pixels to palette indices on small hand-made or random images: colours
 * are counted in a histogram, a palette is built from the counts, and pixels are mapped to its
 * entries. Image owns the planes and the index buffer and hands out views into them, while Counter
 * owns the memory under its histogram, so both have to live as long as those views are used.
 * Expected results are worked out by hand or come from a slower model, such as a std::map or the
 * full nearest-colour search.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "pixels/routines/routine_table.h"
#include "tests/support/pixel_tables.h"
#include "tests/support/random.h"

namespace gvf::routines {
namespace {

using Palettes = PixelTablesTest;
using Bytes = std::vector<uint8_t>;
using Colors = std::vector<PaletteColor>;
using testing::Each;
using testing::ElementsAre;
using testing::Pair;

constexpr PaletteColor kBlack = {0, 0, 0}, kWhite = {255, 255, 255}, kRed = {255, 0, 0},
                       kGreen = {0, 255, 0}, kBlue = {0, 0, 255};

Colors RandomColors(Random& random, size_t count) {
  Colors colors(count);
  // Braces evaluate their elements from left to right, so a given random sequence gives the same
  // colours with every compiler.
  for (PaletteColor& color : colors) color = {random.Byte(), random.Byte(), random.Byte()};
  return colors;
}

// Keeps the order of `colors`, duplicates included, so that tests can name an index by its
// position.
Palette PaletteOf(const Colors& colors) {
  Palette palette;
  for (const PaletteColor& color : colors) palette.Append(color);
  return palette;
}

// A failed build leaves a count of -1, which gives an empty list here.
Colors ColorsOf(const Palette& palette) {
  Colors colors;
  for (int i = 0; i < palette.count; ++i) colors.push_back(palette.At(i));
  return colors;
}

// The colours fill the rows from the top. Their number has to be a multiple of `rows`, because the
// width is the quotient.
struct Image {
  explicit Image(const Colors& colors, int32_t rows = 1)
      : rows(rows), cols(colors.size() / rows), indices(colors.size()) {
    for (const PaletteColor& color : colors) {
      for (int k = 0; k < 3; ++k) planes[k].push_back(color[k]);
    }
  }

  // Views the rows from `top` down, so that one image can be passed in bands.
  ColorSource Source(int32_t top = 0) const {
    const int32_t first = top * cols;
    return {&planes[0][first], &planes[1][first], &planes[2][first], rows - top, cols, cols};
  }
  // Starts at the same row as Source(top), so the indices of a band land at their place in the
  // whole image.
  IndexedTarget Target(const Palette& palette, int32_t top = 0) {
    return {&indices[top * cols], cols, palette};
  }

  int32_t rows, cols;
  std::array<Bytes, 3> planes;
  Bytes indices;
};

struct Counter {
  explicit Counter(size_t capacity) : storage(capacity), histogram(ColorHistogram::Over(storage)) {}

  void Add(const Colors& colors, int32_t weight = 1) {
    // The temporary Image lives until the end of this statement, so the plane pointers stay valid
    // during the call.
    AccumulateColorHistogram(Image(colors).Source(), nullptr, 0, weight, nullptr, histogram, false);
  }

  // The insertion fails for a key met before, so this also checks that no colour has two entries
  // in use.
  std::map<int32_t, uint64_t> Counts() const {
    std::map<int32_t, uint64_t> counts;
    for (const HistogramEntry& entry : histogram.Used()) {
      if (entry.count > 0) {
        EXPECT_TRUE(counts.emplace(entry.key, entry.count).second);
      }
    }
    return counts;
  }

  // Has to stay before `histogram`: members are initialised in the order of declaration, and the
  // histogram is laid over this memory.
  std::vector<HistogramEntry> storage;
  ColorHistogram histogram;
};

TEST_F(Palettes, HistogramsLosePrecisionButNoPixels) {
  Random random;
  const Colors colors = RandomColors(random, 3000);
  // Two entries force all 8 bits out of each component, leaving the single key 0, while 4096 have
  // room for 3000 exact colours.
  for (const auto& [capacity, shift] : {std::pair{2, 8}, {16, 7}, {1024, 5}, {4096, 0}}) {
    Counter counter(capacity);
    counter.Add(colors, 3);
    ASSERT_EQ(counter.histogram.shift, shift);
    std::map<int32_t, uint64_t> model;
    for (PaletteColor color : colors) {
      // With a shift of 5, for example, 200 becomes 200 - 200 % 32 = 192.
      for (int32_t& component : color) component -= component % (1 << counter.histogram.shift);
      model[color[0] * 65536 + color[1] * 256 + color[2]] += 3;
    }
    EXPECT_EQ(counter.Counts(), model);
    // Key 0 ends the list whether or not a pixel is black, so Counts has to pass over entries
    // without pixels.
    EXPECT_EQ(counter.histogram.Used().back().key, 0);
  }
}

TEST_F(Palettes, HistogramsHonourMaskMatteAndFilter) {
  const Image image({kRed, kRed, kRed, kGreen, kBlue});
  // Both arrays straddle the middle: 128 should still count as opaque or selected, and 127 should
  // not.
  const uint8_t alpha[] = {128, 127, 0, 255, 255}, mask[] = {255, 255, 255, 128, 127};
  const auto counts = [&](bool blend, bool skip, const ColorHistogram* filter) {
    ColorSource source = image.Source();
    source.transparency = alpha;
    source.blendWithMatte = blend;
    source.matte = kWhite;
    Counter counter(16);
    AccumulateColorHistogram(source, mask, 0, 1, filter, counter.histogram, skip);
    return counter.Counts();
  };
  // Only the first red pixel stays red; alphas 127 and 0 both give the white matte. The mask
  // admits green and drops blue.
  EXPECT_THAT(counts(false, false, nullptr),
              ElementsAre(Pair(0x00FF00, 1), Pair(0xFF0000, 1), Pair(0xFFFFFF, 2)));
  // Red over white at alpha 128 keeps 127 of the matte's green and blue, and at 127 it keeps 128.
  // Skipping removes the pixel of alpha 0.
  EXPECT_THAT(counts(true, true, nullptr),
              ElementsAre(Pair(0x00FF00, 1), Pair(0xFF7F7F, 1), Pair(0xFF8080, 1)));
  // Only colours that the filter holds are counted, so the blended reds and the matte disappear.
  Counter filter(8);
  filter.Add({kGreen});
  EXPECT_THAT(counts(true, false, &filter.histogram), ElementsAre(Pair(0x00FF00, 1)));
}

TEST_F(Palettes, DominantColorsComeByRank) {
  Counter counter(1024);
  // The counts make 1000 pixels in all: 300 + 2 * 21 + 2 * 11 + 10 + 626 single ones. A count of
  // 10 is thus exactly one in a hundred.
  counter.Add({{1, 1, 1}}, 300);
  counter.Add({{9, 9, 9}, kRed}, 21);
  counter.Add({{51, 0, 0}, {52, 0, 0}}, 11);
  counter.Add({{102, 0, 0}}, 10);
  for (int i = 0; i < 626; ++i) counter.Add({{i % 200, 7, i / 200}});

  std::array<HistogramEntry, kTopColors> storage;
  ColorHistogram top = {0, kTopColors, 0, storage.data()};
  EXPECT_EQ(SelectTopColors(counter.histogram, top), 16);
  // This is {199, 7, 2}, from i = 599, the largest key among the colours counted once. Only red
  // has a larger one.
  EXPECT_EQ(storage[1].key, 0xC70702);
  Palette palette = PaletteOf({kRed});
  AddDominantColors(counter.histogram, top, palette, 9, 256);
  // Red is not added twice, {52, 0, 0} gives way to its neighbour {51, 0, 0}, and {102, 0, 0} with
  // its 10 pixels stays out.
  EXPECT_EQ(ColorsOf(palette), (Colors{kRed, {1, 1, 1}, {51, 0, 0}, {9, 9, 9}}));

  // The first case stops at the number to add. The second stops at the 256 entries of a palette,
  // although the limit is 300.
  for (const auto& [count, maxAdded, limit, result] :
       {std::array{0, 2, 9, 2}, {255, 9, 300, 256}}) {
    palette = PaletteOf(Colors(count));
    AddDominantColors(counter.histogram, top, palette, maxAdded, limit);
    EXPECT_EQ(palette.count, result);
  }
}

TEST_F(Palettes, ExactPalettesAreOrderedByHueOrFail) {
  Counter counter(1024);
  counter.Add({kRed, kWhite, kGreen, {0, 128, 0}, kBlue, {255, 0, 9}});
  Palette palette;
  BuildExactPalette(counter.histogram, PaletteOf({kWhite}), palette);
  // The given white stays first and is not repeated. The others follow by falling hue, and the two
  // greens, equal in hue and saturation, by falling value.
  EXPECT_EQ(ColorsOf(palette), (Colors{kWhite, {255, 0, 9}, kBlue, kGreen, {0, 128, 0}, kRed}));

  // These bring the histogram to 256 different colours, white among them, which just fit. Black is
  // not among them and makes 257.
  for (int i = 0; i < 250; ++i) counter.Add({{i, 7, 7}});
  BuildExactPalette(counter.histogram, PaletteOf({kWhite}), palette);
  EXPECT_EQ(palette.count, 256);
  BuildExactPalette(counter.histogram, PaletteOf({kBlack}), palette);
  EXPECT_EQ(palette.count, Palette::kFailed);
}

TEST_F(Palettes, AdaptivePalettesFindSeparateClusters) {
  Random random;
  // Listed by falling hue, the order in which the built palette is expected.
  const Colors centers = {{230, 30, 200}, {30, 30, 220}, {20, 200, 40}, {200, 180, 30}};
  Counter counter(1024);
  for (const PaletteColor& center : centers) {
    // The offsets add up to 0, so the mean of each cluster is its centre, though no sample has
    // that colour.
    for (const int offset : {-5, -2, 2, 5}) {
      counter.Add({{center[0] + offset, center[1] - offset, center[2]}}, 10);
    }
  }
  Palette palette;
  for (const bool perceptual : {false, true}) {
    BuildAdaptivePalette(counter.histogram, {}, palette, 4, perceptual);
    EXPECT_EQ(ColorsOf(palette), centers);
  }
  // The box of the forced colour's own cluster has to be reseeded elsewhere.
  BuildAdaptivePalette(counter.histogram, PaletteOf({centers[2]}), palette, 5, false);
  EXPECT_EQ(palette.At(0), centers[2]);
  EXPECT_EQ(palette.count, 5);
  // Given colours are kept even when they outnumber the requested size.
  BuildAdaptivePalette(counter.histogram, PaletteOf({kRed, kBlue}), palette, 1, false);
  EXPECT_EQ(ColorsOf(palette), (Colors{kRed, kBlue}));

  counter.Add(RandomColors(random, 600));
  BuildAdaptivePalette(counter.histogram, {}, palette, 1000, true);
  EXPECT_EQ(palette.count, 256);
}

TEST_F(Palettes, LookupsAlmostAlwaysEqualTheFullSearch) {
  Random random;
  // The last two cases give the lookup too few cells. Building then reports false, but lookups
  // still have to work.
  for (const auto& [size, capacity, fits] : {std::tuple{1, 512, true},
                                             {16, 4096, true},
                                             {256, 4096, true},
                                             {256, 100, false},
                                             {9, 0, false}}) {
    Palette palette = PaletteOf(RandomColors(random, size));
    // A palette of one colour needs that entry for its pixels, so it gets no transparent index.
    if (size > 1) palette.transparentIndex = 0;
    std::vector<PaletteCell> cells(capacity);
    PaletteLookup lookup = {capacity, cells.data()};
    EXPECT_EQ(BuildPaletteLookup(palette, lookup), fits);
    int misses = 0;
    for (const PaletteColor& color : RandomColors(random, 3000)) {
      const int32_t index = LookupPaletteIndex(palette, &lookup, color);
      ASSERT_NE(index, palette.transparentIndex);
      misses += index != FindNearestPaletteColor(color, palette, palette.transparentIndex);
    }
    // The table may differ from the full search for one colour in a hundred.
    EXPECT_LE(misses, 30) << size;
  }
  // Red and blue are equally far from black, and the tie goes to the lower index.
  EXPECT_EQ(FindNearestPaletteColor(kBlack, PaletteOf({kWhite, kRed, kBlue}), -1), 1);
}

TEST_F(Palettes, TransparentPixelsTakeTheirIndexOrTheMatte) {
  Image image({kRed, kRed, kRed});
  const uint8_t alpha[] = {0, 100, 255};
  ColorSource source = image.Source();
  source.transparency = alpha;
  source.matte = kBlue;
  Palette palette = PaletteOf({kRed, kBlue, {100, 0, 155}, kWhite});
  MapToPaletteNearest(source, image.Target(palette));
  // Without blending or a transparent index, alphas 0 and 100 both become the blue matte.
  EXPECT_THAT(image.indices, ElementsAre(1, 1, 0));
  palette.transparentIndex = 3;
  source.blendWithMatte = true;
  MapToPalettePattern(source, image.Target(palette), 0, 0, false);
  // Alpha 0 now takes the transparent index, and 100 blends red and blue to {100, 0, 155}, which
  // is entry 2. Exact matches are not moved by the dither.
  EXPECT_THAT(image.indices, ElementsAre(3, 2, 0));
}

TEST_F(Palettes, DiffusionContinuesAcrossBands) {
  Random random;
  const Palette palette = PaletteOf(RandomColors(random, 12));
  Colors colors = RandomColors(random, 9 * 20);
  // Pixel 100, the first of row 5, matches a palette entry exactly and should keep it whatever
  // error reaches it.
  colors[100] = palette.At(5);
  Image image(colors, 9);
  const auto diffuse = [&](int32_t amount, int32_t firstBandRows) {
    // Zeroed for each run and then shared by its two bands, since it carries the error from the
    // last row of one to the first row of the next.
    std::vector<int16_t> errors(6 * 22);
    ColorSource band = image.Source();
    band.rows = firstBandRows;
    MapToPaletteDiffusion(band, image.Target(palette), 0, errors.data(), true, amount);
    MapToPaletteDiffusion(image.Source(firstBandRows), image.Target(palette, firstBandRows),
                          firstBandRows, errors.data(), true, amount);
    return image.indices;
  };
  MapToPaletteNearest(image.Source(), image.Target(palette));
  const Bytes nearest = image.indices;
  // An amount of 0 spreads no error. A first band of 0 rows leaves the whole image to the second
  // call.
  EXPECT_EQ(diffuse(0, 0), nearest);
  const Bytes whole = diffuse(100, 0);
  EXPECT_NE(whole, nearest);
  EXPECT_EQ(whole[100], 5);
  EXPECT_EQ(diffuse(100, 3), whole);
}

// White first.
Palette UniformPalette(int levels) {
  Palette palette;
  // Four levels give 255, 170, 85 and 0. Blue changes fastest, so the second entry is {255, 255,
  // 170}.
  const auto value = [=](int step) { return 255 - step % levels * 255 / (levels - 1); };
  for (int i = 0; i < levels * levels * levels; ++i) {
    palette.Append({value(i / levels / levels), value(i / levels), value(i)});
  }
  return palette;
}

TEST_F(Palettes, OrderedDithersKeepTheMeanColor) {
  const PaletteColor color = {200, 90, 30};
  Image image(Colors(32 * 32, color), 32);
  const auto expectMean = [&](const Palette& palette, double tolerance) {
    for (int k = 0; k < 3; ++k) {
      double sum = 0;
      for (const uint8_t index : image.indices) sum += palette.At(index)[k];
      EXPECT_NEAR(sum / image.indices.size(), color[k], tolerance) << palette.count;
    }
  };
  for (const int levels : {2, 4, 6}) {
    Palette palette = UniformPalette(levels);
    const double sixteenthOfStep = 255.0 / (levels - 1) / 16;
    for (const bool uniform : {true, false}) {
      // The negative phases check that the pattern also repeats to the left of and above its
      // origin.
      MapToPalettePattern(image.Source(), image.Target(palette), -3, -70, uniform);
      expectMean(palette, sixteenthOfStep);
      MapToPaletteNoise(image.Source(), image.Target(palette), -3, -70, uniform);
      expectMean(palette, 1.5 * sixteenthOfStep);
    }
    // No uniform palette has this size, so the promise is ignored.
    palette.Append(color);
    // The added entry equals the image's colour, so a real search finds it for every pixel.
    MapToPalettePattern(image.Source(), image.Target(palette), 0, 0, true);
    EXPECT_THAT(image.indices, Each(palette.count - 1));
  }

  Bytes scratch(4 * 32);
  MapRGBPlanesToWebPalette(image.planes[0].data(), image.planes[1].data(), image.planes[2].data(),
                           image.indices.data(), scratch.data(), 32, 32, 1, 2, 32, 32);
  const Colors cube = ColorsOf(UniformPalette(6));
  // The web cube starts with black and UniformPalette with white, so reversing the list lines up
  // the indices.
  expectMean(PaletteOf({cube.rbegin(), cube.rend()}), 1);
}

TEST_F(Palettes, UniformDithersKeepWhiteAndBlackAtEveryThreshold) {
  Image image({kWhite, kBlack});
  for (const uint8_t threshold : {0, 254, 255}) {
    for (const int size : {2, 8, 216, 256}) {
      // Every entry is black, so a search by colour could not tell them apart. The indices must
      // come from the uniform layout alone, with white first and black last.
      MapToPaletteDithered(image.Source(), image.Target(PaletteOf(Colors(size))), 0, 0, true,
                           {&threshold, 1, 1, 0});
      EXPECT_THAT(image.indices, ElementsAre(0, size - 1));
    }
  }
}

TEST_F(Palettes, WebCubeDitherRunsOverTheZoomedPixels) {
  const uint8_t pixels[] = {0, 255, 0, 30, 0, 0, 0, 0};
  Bytes indices(8);
  DitherToColorCube(pixels, indices.data(), 1, 2, 0, 0, 4, 2);
  // Red 255 gives level 5, or 5 * 36 = 180. Blue 30 rises to level 1 with thresholds 25 and 38 but
  // not with 0 and 13, so the copies of one pixel differ.
  EXPECT_THAT(indices, ElementsAre(180, 181, 0, 0, 181, 180, 0, 0));
}

}  // namespace
}  // namespace gvf::routines
