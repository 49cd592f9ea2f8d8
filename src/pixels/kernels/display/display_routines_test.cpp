/*
 * Tests the display routines by calling them through kDisplayRoutines, so that a wrong slot shows
 * up as a wrong result. Most expectations are pixels worked out by hand; the dithers are also
 * checked against the matrices of the dither header, and the diffusion against a plain second
 * implementation kept here. Output buffers often start with a filler value, so that bytes a
 * routine should leave alone, or should have written, can be told apart. The transfer tests share
 * a fixture that owns the lookup tables and a record pointing into them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "pixels/kernels/display/display_dither.h"
#include "pixels/kernels/display/display_routine_table.h"
#include "platform/memory.h"
#include "tests/support/random.h"

namespace gvf::display {
namespace {

constexpr const DisplayRoutineTable& kTable = kDisplayRoutines;

std::vector<uint8_t> Pixels(std::initializer_list<uint8_t> bytes) { return bytes; }

// Packed 32-bit pixels of one colour.
std::vector<uint8_t> Flat(int32_t count, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> pixels;
  // The first byte of each pixel, its alpha, is 0; the dithers are expected to look at the other
  // three.
  for (int32_t i = 0; i < count; ++i) pixels.insert(pixels.end(), {0, r, g, b});
  return pixels;
}

TEST(DisplayRoutineTable, HoldsTheSharedRoutinesInTheirSlots) {
  EXPECT_EQ(kTable.constant4096(), 4096);
  EXPECT_FALSE(kTable.answerNo30());
  // Addresses are compared rather than results, so a copy with the same behaviour would not pass.
  EXPECT_EQ(kTable.interleaveThreePlanes, &routines::InterleaveThreePlanes);
  EXPECT_EQ(kTable.ditherToColorCube, &routines::DitherToColorCube);
  EXPECT_EQ(kTable.bitmapRectHook, &BitmapRectHook);
}

// Eight pixels in a row meet all eight columns of a matrix, and the phases 0 to 7 bring up all
// eight rows, so black and white are tried against all 64 thresholds.
TEST(DisplayDithering, BlackAndWhiteStayPureAtEveryPhase) {
  for (int32_t phase = 0; phase < 8; ++phase) {
    const std::vector<uint8_t> black = Flat(8, 0, 0, 0);
    const std::vector<uint8_t> white = Flat(8, 255, 255, 255);
    std::vector<uint8_t> cube(8);
    kTable.ditherToColorCube(black.data(), cube.data(), 1, 8, phase, phase, 8, 1);
    EXPECT_EQ(cube, std::vector<uint8_t>(8, 0));
    kTable.ditherToColorCube(white.data(), cube.data(), 1, 8, phase, 7 - phase, 8, 1);
    // The top level of the cube: 5 * 36 + 5 * 6 + 5 = 215.
    EXPECT_EQ(cube, std::vector<uint8_t>(8, 215));
    std::vector<uint16_t> pixels555(8);
    kTable.ditherTo555(white.data(), reinterpret_cast<uint8_t*>(pixels555.data()), 1, 8, phase,
                       phase, 16, 1);
    // White must reach level 31 at both ends of the threshold range: (4 * 255 + 4) / 33 and (4 *
    // 262 + 4) / 33 both give 31. Black with the largest threshold, 7, gives 32 / 33 = 0.
    EXPECT_EQ(pixels555, std::vector<uint16_t>(8, 0x7FFF));
    kTable.ditherTo555(black.data(), reinterpret_cast<uint8_t*>(pixels555.data()), 1, 8, phase,
                       phase, 16, 1);
    EXPECT_EQ(pixels555, std::vector<uint16_t>(8, 0));
    const std::vector<uint8_t> grays = {0, 255};
    std::vector<uint8_t> sixteen(2);
    kTable.ditherGrayToSixteen(grays.data(), sixteen.data(), 1, 2, phase, phase, 2, 1);
    // The sixteen levels run backwards, with black at 15 and white at 0. Even the largest
    // threshold keeps black there, since 16 / 17 is 0.
    EXPECT_EQ(sixteen, (std::vector<uint8_t>{15, 0}));
    uint8_t bits[1] = {0x55};
    kTable.ditherGrayTo1Bit(grays.data(), bits, 1, 2, phase, phase, 1, 1);
    // The first pixel is the top bit, so black then white reads as 01 once the six unused bits are
    // shifted out.
    EXPECT_EQ(bits[0] >> 6, 1);
    uint8_t twoBits[1] = {0xFF};
    kTable.ditherGrayTo2Bit(grays.data(), twoBits, 1, 2, phase, phase, 1, 1);
    // Black and white take the top four bits as 00 and 11; the low four still read as the ones the
    // byte began with.
    EXPECT_EQ(twoBits[0], 0x3F);
  }
}

// The threshold belongs to the output pixel, not to the source pixel it shows.
TEST(DisplayDithering, ZoomedOutputFollowsTheOutputPixelThreshold) {
  Random random(41);
  constexpr int16_t kZoom = 3;
  const std::vector<uint8_t> src = random.Bytes(2 * 3 * 4);
  // Six rows of nine pixels, then five spare entries whose filler would be lost if the routine
  // wrote past the end.
  std::vector<uint16_t> zoomed(6 * 9 + 5, 0xABCD);
  kTable.ditherTo555(src.data(), reinterpret_cast<uint8_t*>(zoomed.data()), 2, 3, 5, 2, 18, kZoom);
  for (int32_t y = 0; y < 6; ++y) {
    for (int32_t x = 0; x < 9; ++x) {
      // Dividing by the zoom finds the source pixel. Output pixel (7, 4) shows source column 2 of
      // row 1, which is pixel 5 and starts at byte 20.
      const uint8_t* p = &src[(y / kZoom * 3 + x / kZoom) * 4];
      // The phases are added to the output position: at (7, 4) both indices are 9 & 7 = 1, which
      // gives a threshold of 2.
      const int32_t t = kMatrix5[(y + 5) & 7][(x + 2) & 7];
      const int32_t expected =
          Quantize5(p[1] + t) << 10 | Quantize5(p[2] + t) << 5 | Quantize5(p[3] + t);
      ASSERT_EQ(zoomed[y * 9 + x], expected) << y << " " << x;
    }
  }
  EXPECT_EQ(zoomed.back(), 0xABCD);
  std::vector<uint8_t> untouched(8, 7);
  // A zoom of 0 here, and 0 rows in the next call, must both end without a write.
  kTable.ditherGrayToSixteen(src.data(), untouched.data(), 1, 8, 0, 0, 8, 0);
  kTable.diffuseToColorCube(src.data(), untouched.data(), 0, 2, 0, 0, 8, 1);
  EXPECT_EQ(untouched, std::vector<uint8_t>(8, 7));
}

// The mean level of a flat patch, in sample units.
double MeanCubeLevel(const std::vector<uint8_t>& indices) {
  double sum = 0;
  // Dividing an index by 36 gives its red level, 0 to 5, and each level is worth 51. Red alone is
  // enough because the patches are gray.
  for (uint8_t index : indices) sum += 51.0 * (index / 36);
  return sum / static_cast<double>(indices.size());
}

TEST(DisplayDithering, FlatPatchesKeepTheirMean) {
  for (int32_t value = 0; value <= 255; value += 5) {
    const auto v = static_cast<uint8_t>(value);
    const std::vector<uint8_t> patch = Flat(32 * 32, v, v, v);
    std::vector<uint8_t> ordered(32 * 32);
    std::vector<uint8_t> diffused(32 * 32);
    kTable.ditherToColorCube(patch.data(), ordered.data(), 32, 32, 0, 0, 32, 1);
    kTable.diffuseToColorCube(patch.data(), diffused.data(), 32, 32, 0, 0, 32, 1);
    // An ordered dither may only choose between neighbouring levels, so it is held to one level,
    // 51; the diffusion gets a tighter bound below.
    EXPECT_NEAR(MeanCubeLevel(ordered), value, 51) << value;
    EXPECT_NEAR(MeanCubeLevel(diffused), value, 51) << value;
    // The mean of the diffusion is far closer than a level away from its edges.
    EXPECT_NEAR(MeanCubeLevel(diffused), value, 4) << value;
    // Equal levels k give the index 43k, so the remainder is 7k: level 3 gives 129, which leaves
    // 21. It holds only if the three channels carry the same error at each pixel.
    for (uint8_t index : diffused) ASSERT_EQ(index % 36, index / 36 * 7) << value;  // Gray.
  }
}

// Error diffusion as stated, with the errors for the next row kept apart from the current ones.
std::vector<uint8_t> DiffusedByTheRule(const std::vector<uint8_t>& src, int32_t rows, int32_t cols,
                                       int32_t rowPhase, int32_t zoom) {
  const int32_t width = cols * zoom;
  std::vector<uint8_t> out(static_cast<size_t>(rows * zoom * width), 0);
  constexpr int32_t kWeights[] = {36, 6, 1};
  for (int32_t channel = 0; channel < 3; ++channel) {
    // The spare entries let the sideways shares be stored at the first and last pixel without a
    // bounds test. What lands in them is never read, so that part of the error is dropped.
    std::vector<int32_t> current(width + 2, 0);  // One spare entry on each side.
    for (int32_t y = 0; y < rows * zoom; ++y) {
      std::vector<int32_t> next(width + 2, 0);
      // Rows alternate in direction: left to right when the row plus its phase is even, right to
      // left otherwise. The phase of the first row therefore changes the picture.
      const int32_t dx = (y + rowPhase) % 2 == 0 ? 1 : -1;
      // Starts at 0 in each row, so error carried along a row does not pass round its end into the
      // next one.
      int32_t carried = 0;
      for (int32_t i = 0; i < width; ++i) {
        const int32_t x = dx > 0 ? i : width - 1 - i;
        const int32_t v =
            src[((y / zoom) * cols + x / zoom) * 4 + 1 + channel] + carried + current[x + 1];
        const int32_t level = std::clamp(v, 0, 255);
        // Inside the range the error is the distance to the nearest multiple of 51: 100 goes to
        // 102 and leaves -2. Outside it, the error is the excess over the limit, so 260 leaves 5
        // and -3 leaves -3.
        const int32_t e = v > 255 ? v - 255 : v < 0 ? v : v - 51 * ((v + 25) / 51);
        carried = (7 * e) >> 4;
        next[x + 1 + dx] += e >> 4;
        next[x + 1] += (5 * e) >> 4;
        // Takes what the three shifted shares leave over, so rounding loses nothing. An error of
        // 20 gives 8 ahead, 1 below ahead, 6 below and 5 below behind; an error of -2 gives -1,
        // -1, -1 and 1.
        next[x + 1 - dx] += e - (e >> 4) - ((5 * e) >> 4) - ((7 * e) >> 4);
        // Sums over the three passes, which is why the output has to start at 0.
        out[static_cast<size_t>(y * width + x)] += kWeights[channel] * ((level + 25) / 51);
      }
      // Replaced only once the row is done; until then the shares for the next row must not mix
      // with those still being read.
      current = next;
    }
  }
  return out;
}

TEST(DisplayDithering, DiffusionSpreadsEachChannelsErrorAsStated) {
  Random random(47);
  for (const int32_t zoom : {1, 2}) {
    const std::vector<uint8_t> src = random.Bytes(5 * 7 * 4);
    // Filled with 99 so that a pixel the routine missed would differ from the expected index.
    std::vector<uint8_t> diffused(5 * zoom * 7 * zoom, 99);
    kTable.diffuseToColorCube(src.data(), diffused.data(), 5, 7, 1, 3, 7 * zoom,
                              static_cast<int16_t>(zoom));
    EXPECT_EQ(diffused, DiffusedByTheRule(src, 5, 7, 1, zoom)) << zoom;
  }
}

TEST(DisplayDithering, DiffusionFallsBackToTheOrderedDitherWithoutMemory) {
  Random random(43);
  const std::vector<uint8_t> src = random.Bytes(5 * 7 * 4);
  std::vector<uint8_t> ordered(10 * 14);
  std::vector<uint8_t> fallback(10 * 14);
  // Made before the memory conditions are set, so that the one failure is left for the diffusion.
  // Both calls take the same phases, row bytes and zoom, since the fallback has to match byte for
  // byte.
  kTable.ditherToColorCube(src.data(), ordered.data(), 5, 7, 1, 2, 14, 2);
  platform::StMemoryConditions noMemory;
  noMemory.failures = 1;
  kTable.diffuseToColorCube(src.data(), fallback.data(), 5, 7, 1, 2, 14, 2);
  EXPECT_EQ(fallback, ordered);
}

TEST(DisplayDithering, FourPlanesTakeTheBrightPathAbove84) {
  const std::vector<uint8_t> blue = Flat(8, 0, 0, 200);
  std::vector<uint8_t> planes(4, 0xFF);  // One byte per plane.
  kTable.ditherToFourPlanes(blue.data(), planes.data(), 1, 8, 0, 0, 4, 1);
  uint8_t expectedBlue = 0;
  for (int x = 0; x < 8; ++x) {
    // A bit is set when sample plus threshold passes 255. In row 0 of the matrix that holds for
    // the thresholds 129, 161, 137 and 169, so the byte is 0x55.
    if (200 + kMatrixBright[0][x] > 255) expectedBlue |= 0x80 >> x;
  }
  // The planes follow one another as red, green, blue and intensity. On the bright path the
  // intensity plane repeats the pattern of the lit colour.
  EXPECT_EQ(planes, (std::vector<uint8_t>{0, 0, expectedBlue, expectedBlue}));
  const std::vector<uint8_t> dark = Flat(8, 80, 0, 0);
  kTable.ditherToFourPlanes(dark.data(), planes.data(), 1, 8, 0, 0, 4, 1);
  uint8_t expectedRed = 0;
  for (int x = 0; x < 8; ++x) {
    // At 80 the dark matrix applies: 171 and 174 fall short of passing 255 and the other six
    // thresholds do not, which gives 0x77.
    if (80 + kMatrixDark[0][x] > 255) expectedRed |= 0x80 >> x;
  }
  // Makes sure that the comparison below is about a real pattern and not about four empty planes.
  EXPECT_NE(expectedRed, 0);
  EXPECT_EQ(planes, (std::vector<uint8_t>{expectedRed, 0, 0, 0}));  // No intensity.
  const std::vector<uint8_t> grays = {255, 0, 255, 0, 255, 0, 255, 0};
  kTable.ditherGrayToFourPlanes(grays.data(), planes.data(), 1, 8, 0, 0, 4, 1);
  // Gray drives the four planes alike, so alternating white and black give 10101010 in each.
  EXPECT_EQ(planes, (std::vector<uint8_t>{0xAA, 0xAA, 0xAA, 0xAA}));
}

TEST(DisplayZoom, RepeatsSamplesAndRows) {
  const std::vector<uint8_t> bytes = {1, 2, 3, 4};
  std::vector<uint8_t> zoomed(4 * 5, 9);
  // The destination rows are five bytes long but only four are filled, so the 9 at the end of each
  // row must survive.
  kTable.zoomBytes(bytes.data(), zoomed.data(), 2, 2, 2, 5, 2);
  EXPECT_EQ(zoomed,
            (std::vector<uint8_t>{1, 1, 2, 2, 9, 1, 1, 2, 2, 9, 3, 3, 4, 4, 9, 3, 3, 4, 4, 9}));
  const uint8_t bits[] = {0xA0};
  std::vector<uint8_t> zoomedBits(3 * 2, 0xFF);
  kTable.zoomBits(bits, zoomedBits.data(), 1, 3, 1, 2, 3);
  // The bits 101 become 111000111, that is 0xE3 and 0x80. The buffer began as ones, so the seven
  // bits after the last pixel are expected to be cleared.
  EXPECT_EQ(zoomedBits, (std::vector<uint8_t>{0xE3, 0x80, 0xE3, 0x80, 0xE3, 0x80}));
  const std::vector<uint8_t> pixels = Pixels({1, 2, 3, 4, 5, 6, 7, 8});
  std::vector<uint8_t> zoomed32(2 * 4 * 4);
  kTable.zoom32(pixels.data(), zoomed32.data(), 1, 2, 2);
  // Looks at the second output row, 16 bytes in, which has to repeat the single source row.
  EXPECT_EQ(std::vector<uint8_t>(zoomed32.begin() + 16, zoomed32.end()),
            (std::vector<uint8_t>{1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8, 5, 6, 7, 8}));
  std::vector<uint8_t> channel(2 * 4 * 4, 0);
  // Both pointers start at byte 2 of a pixel, and the routine steps four bytes at a time from
  // there. Bytes 2 and 6 show the first source pixel, bytes 10 and 26 the second, and byte 3
  // belongs to another channel.
  kTable.zoomChannelOf32(pixels.data() + 2, channel.data() + 2, 1, 2, 2);
  EXPECT_EQ(channel[2], 3);
  EXPECT_EQ(channel[6], 3);
  EXPECT_EQ(channel[10], 7);
  EXPECT_EQ(channel[26], 7);
  EXPECT_EQ(channel[3], 0);
}

TEST(DisplayCompositing, FlattensOverAColourAndACheckerboard) {
  std::vector<uint8_t> pixels = {255, 10, 20, 30, 0, 10, 20, 30, 128, 0, 255, 100};
  const uint8_t colorBytes[4] = {7, 255, 0, 100};
  uint32_t color;
  std::memcpy(&color, colorBytes, 4);
  kTable.flattenOverColor(pixels.data(), 3, color);
  // One pixel for each case. The opaque one loses only its alpha, the transparent one takes the
  // colour with its first byte of 7, and the last moves by weight 255 - 128 = 127.
  EXPECT_EQ(pixels, (std::vector<uint8_t>{0, 10, 20, 30, 7, 255, 0, 100, 0, 127, 128, 100}));

  // 64-bit: alpha kept, and the rounding of either direction.
  struct Pixel64 {
    uint8_t alpha, extra;
    uint16_t r, g, b;
  };
  // Two bytes and three 16-bit values fill eight bytes without padding, so the struct can be
  // passed as the pixel bytes the routines expect.
  std::vector<Pixel64> wide = {{128, 9, 0, 1000, 500}, {255, 9, 1, 2, 3}, {0, 9, 1, 2, 3}};
  const Pixel64 target = {1, 2, 1000, 0, 500};
  uint64_t target64;
  std::memcpy(&target64, &target, 8);
  kTable.flattenOverColor64(reinterpret_cast<uint8_t*>(wide.data()), 3, target64);
  // Weight 127 over a distance of 1000 gives (127000 + 127) / 255 = 498, so red rises from 0 to
  // 498 and green falls from 1000 to 502.
  EXPECT_EQ((std::vector<int>{wide[0].alpha, wide[0].r, wide[0].g, wide[0].b}),
            (std::vector<int>{128, 498, 502, 500}));
  EXPECT_EQ(wide[1].r, 1);
  EXPECT_EQ((std::vector<int>{wide[2].alpha, wide[2].extra, wide[2].r}),
            (std::vector<int>{1, 2, 1000}));

  // A checkerboard of single pixels from row 3, column 0; transparent pixels then get a colour.
  const Pixel64 dark = {0, 0, 0, 0, 0};
  const Pixel64 light = {0, 0, 30000, 30000, 30000};
  uint64_t dark64, light64;
  std::memcpy(&dark64, &dark, 8);
  std::memcpy(&light64, &light, 8);
  std::vector<Pixel64> board = {
      {0, 5, 1, 1, 1}, {0, 5, 1, 1, 1}, {51, 5, 0, 0, 0}, {255, 5, 7, 7, 7}};
  // With squares of one pixel the mask is 1, so row 3 counts as row 1. The first pixel then has 0
  // ^ 1 = 1 and takes light, the one beside it dark, and the row below begins with dark.
  kTable.flattenOverChecker64(reinterpret_cast<uint8_t*>(board.data()), 2, 2, 3, 0, 1, dark64,
                              light64);
  EXPECT_EQ((std::vector<int>{board[0].alpha, board[0].extra, board[0].r, board[1].r}),
            (std::vector<int>{0, 0, 30000, 0}));
  EXPECT_EQ((std::vector<int>{board[2].alpha, board[2].r, board[3].r}),
            (std::vector<int>{51, 0, 7}));  // Over dark; opaque is left alone.
  // The first two pixels are still transparent, because the colours they took have alpha 0; the
  // third has alpha 51 and keeps its blue of 0.
  kTable.colorTransparent64(reinterpret_cast<uint8_t*>(board.data()), 4, 11, 12, 13);
  EXPECT_EQ((std::vector<int>{board[0].r, board[0].g, board[0].b, board[1].b, board[2].b}),
            (std::vector<int>{11, 12, 13, 13, 0}));
  // Filling ignores alpha, so even the opaque last pixel is replaced. From row 0 the pattern
  // starts with dark.
  kTable.fillChecker64(reinterpret_cast<uint8_t*>(board.data()), 2, 2, 0, 0, 1, dark64, light64);
  EXPECT_EQ((std::vector<int>{board[0].r, board[1].r, board[2].r, board[3].r}),
            (std::vector<int>{0, 30000, 30000, 0}));

  std::vector<uint32_t> checker(3 * 5);
  kTable.fillChecker(reinterpret_cast<uint8_t*>(checker.data()), 3, 5, 9, 6, 2, 0xA, 0xB);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 5; ++x) {
      // The starts 9 and 6 reduce to 1 and 2, so the corner pixel has 2 ^ 1 = 3, whose bit 2 is
      // set, and takes the second colour.
      const bool b = (2 & ((x + (6 & 3)) ^ (y + (9 & 3)))) != 0;
      EXPECT_EQ(checker[y * 5 + x], b ? 0xBu : 0xAu) << y << " " << x;
    }
  }
}

TEST(DisplayCompositing, FadesTintsAndExpands64BitPixels) {
  std::vector<uint16_t> pixel = {0x00FF, 0, 32768, 16384};  // Alpha 255.
  kTable.fadeToColor64(reinterpret_cast<uint8_t*>(pixel.data()), 1, 32768, 0, 0, 255);
  EXPECT_EQ(pixel, (std::vector<uint16_t>{0x00FF, 0, 32768, 16384}));  // Weight 255 - 255.
  pixel = {0x0000, 0, 32768, 16384};
  kTable.fadeToColor64(reinterpret_cast<uint8_t*>(pixel.data()), 1, 32768, 0, 0, 255);
  // Alpha 0 at full opacity gives weight 255, which lands exactly on the given colour; the leading
  // word stays 0.
  EXPECT_EQ(pixel, (std::vector<uint16_t>{0, 32768, 0, 0}));

  std::vector<uint16_t> weights(65536, 32768);
  // Leading word 5 is tinted in full, while the other words have weight 32768 and keep their
  // colour.
  weights[5] = 0;
  const TintRecord tint = {weights.data(), 16384, 32768, 0, 32768};
  std::vector<uint16_t> tinted = {5, 20000, 20000, 20000, 6, 1, 2, 3};
  kTable.tintMasked64(reinterpret_cast<uint8_t*>(tinted.data()), 2, &tint);
  // With opacity at one the multiplied sample moves all the way to the tint, so 20000 ends as
  // 16384, 32768 and 0. The second pixel, with word 6, is untouched.
  EXPECT_EQ(tinted, (std::vector<uint16_t>{5, 16384, 32768, 0, 6, 1, 2, 3}));

  const std::vector<uint8_t> gray = {0, 0, 7, 0, 0, 0, 255, 0};
  std::vector<uint16_t> table(256);
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint16_t>(i * 100);
  std::vector<uint16_t> expanded(8, 1);
  kTable.expandGrayTo64(gray.data(), reinterpret_cast<uint8_t*>(expanded.data()), 2, 2,
                        table.data());
  // Offset 2 picks the bytes 7 and 255, which the table turns into 700 and 25500. The leading
  // words keep their filler of 1.
  EXPECT_EQ(expanded, (std::vector<uint16_t>{1, 700, 700, 700, 1, 25500, 25500, 25500}));
  kTable.invertAlpha64(reinterpret_cast<uint8_t*>(expanded.data()), 1);
  EXPECT_EQ(expanded[0], 0x00FE);  // The alpha byte, then the further byte.
}

TEST(PixelMapFills, FillPatternsAndColoursWithinTheMap) {
  std::vector<uint8_t> bytes(3 * 4, 9);
  PixelMapRecord map;
  map.baseAddress = bytes.data();
  // The top bit is set on purpose: the fill must still step four bytes from row to row.
  map.rowBytes = 4 | 0x8000;
  map.bounds = CRect(10, 20, 13, 24);
  map.pixelSize = 1;  // Not 32, so bytes: no division by a pixel size of 0 bytes.
  const uint8_t pattern[8] = {0, 0, 0xF0, 0x0F, 0, 0, 0, 0};
  // The rectangle begins left of the map and ends below it, so only rows 11 and 12 and columns 20
  // and 21 are written.
  kTable.fillRectWithPattern(map, pattern, CRect(11, 18, 20, 22));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{9, 9, 9, 9, 255, 255, 9, 9, 0, 0, 9, 9}));
  kTable.fillRectWithRGB(map, RGBColor{0xFFFF, 0, 0}, map.bounds);
  // The colour fill covers the whole map but has no effect on one whose pixel size is not 32.
  EXPECT_EQ(bytes[0], 9);

  std::vector<uint32_t> pixels(2 * 2, 7);
  map.baseAddress = reinterpret_cast<uint8_t*>(pixels.data());
  map.rowBytes = 8;
  map.bounds = CRect(0, 0, 2, 2);
  map.pixelSize = 32;
  const uint8_t checks[8] = {0x80, 0x40, 0x80, 0x40, 0x80, 0x40, 0x80, 0x40};
  BitMapRecord mask;
  // The mask lets through the first pixel of row 0 and both pixels of row 1, which is why
  // pixels[1] keeps its 7.
  const uint8_t maskBits[2] = {0x80, 0xC0};
  mask.baseAddress = const_cast<uint8_t*>(maskBits);
  mask.rowBytes = 1;
  mask.bounds = CRect(0, 0, 2, 8);
  kTable.fillMaskedRectWithPattern(map, checks, map.bounds, mask);
  const auto bytesOf = [](uint32_t pixel) {
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &pixel, 4);
    return b;
  };
  EXPECT_EQ(bytesOf(pixels[0]), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(pixels[1], 7u);
  // Here the pattern bit is clear, which gives white; the set bits beside and above it give black.
  // The first byte is 0 either way.
  EXPECT_EQ(bytesOf(pixels[2]), (std::vector<uint8_t>{0, 255, 255, 255}));
  EXPECT_EQ(bytesOf(pixels[3]), (std::vector<uint8_t>{0, 0, 0, 0}));
  kTable.fillRectWithRGB(map, RGBColor{0x1234, 0x5678, 0x9ABC}, CRect(1, 1, 5, 5));
  // Of the rectangle, only this corner lies on the map. Each 16-bit colour component is cut to its
  // high byte.
  EXPECT_EQ(bytesOf(pixels[3]), (std::vector<uint8_t>{0, 0x12, 0x56, 0x9A}));
}

// Holds tables in which 32768 stands for one: a curve that inverts, a base that changes nothing,
// and weights that start at 0, which means the curve applies in full.
class DisplayTransfers : public testing::Test {
 protected:
  DisplayTransfers() : weight(256, 0), invert(256), base(256), output(4097) {
    for (int i = 0; i < 256; ++i) {
      invert[i] = static_cast<uint16_t>(32768 - (i * 32768 + 127) / 255);
      base[i] = static_cast<uint16_t>((i * 32768 + 127) / 255);
    }
    // Entry i holds 8 * i, so the 4097 entries cover 0 to 32768 with both ends included and pass
    // values through unchanged.
    for (int i = 0; i < 4097; ++i) output[i] = static_cast<uint16_t>(8 * i);
    record = {kTransferKindCurves,
              weight.data(),
              {invert.data(), invert.data(), base.data()},
              base.data(),
              output.data()};
  }

  std::vector<uint16_t> weight, invert, base, output;
  // Points into the vectors above, so a test may change weight[1] after construction and the
  // routine sees it, but the vectors must not be resized.
  TransferRecord3 record;
};

TEST_F(DisplayTransfers, ApplyCurvesWhereTheMaskAllows) {
  std::vector<uint8_t> mask = {0, 1, 2};
  weight[1] = 32768;  // Leaves the pixel alone.
  weight[2] = 16384;  // Half way back to the base.
  std::vector<uint8_t> c0 = {0, 0, 0}, c1 = {255, 255, 255}, c2 = {100, 100, 100};
  kTable.transferMasked3(mask.data(), c0.data(), c1.data(), c2.data(), 1, 3, 3, 3, &record);
  // The mask value selects a weight. Sample 0 inverts to 32768; half way back to its base of 0 is
  // 16384, which comes out as 128.
  EXPECT_EQ(c0, (std::vector<uint8_t>{255, 0, 128}));
  EXPECT_EQ(c1, (std::vector<uint8_t>{0, 255, 128}));
  EXPECT_EQ(c2, (std::vector<uint8_t>{100, 100, 100}));
  TransferRecord3 other = record;
  // A record of another kind must do nothing, and so must a null one. A second run of the curves
  // would have turned the 255 in c0 back to 0, so the unchanged planes prove it.
  other.kind = 1;
  kTable.transferMasked3(mask.data(), c0.data(), c1.data(), c2.data(), 1, 3, 3, 3, &other);
  kTable.transferMasked3(mask.data(), c0.data(), c1.data(), c2.data(), 1, 3, 3, 3, nullptr);
  EXPECT_EQ(c0, (std::vector<uint8_t>{255, 0, 128}));
}

TEST_F(DisplayTransfers, FourChannelsTakeTheirOwnBaseAndOutputTables) {
  std::vector<uint16_t> halfOutput(4097);
  for (int i = 0; i < 4097; ++i) halfOutput[i] = static_cast<uint16_t>(4 * i);
  const std::vector<uint16_t> zero(256, 0);
  const TransferRecord4 four = {kTransferKindCurves,
                                weight.data(),
                                {invert.data(), invert.data(), base.data(), invert.data()},
                                {base.data(), zero.data(), base.data(), base.data()},
                                {output.data(), output.data(), output.data(), halfOutput.data()}};
  // Set after the record is built, which works because the record holds a pointer to the weights.
  weight[1] = 16384;  // Half way back to each channel's base.
  const std::vector<uint8_t> mask = {0, 1};
  std::vector<uint8_t> c0 = {255, 255}, c1 = {255, 255}, c2 = {60, 60}, c3 = {0, 0};
  kTable.transferMasked4(mask.data(), c0.data(), c1.data(), c2.data(), c3.data(), 1, 2, 2, 2,
                         &four);
  EXPECT_EQ(c0, (std::vector<uint8_t>{0, 128}));
  EXPECT_EQ(c1, (std::vector<uint8_t>{0, 0}));  // Its base is 0, where its curve is.
  EXPECT_EQ(c2, (std::vector<uint8_t>{60, 60}));
  // Sample 0 inverts to 32768, which the halved table turns into 16384, or 128 as a byte. Half way
  // back to base 0 it is 16384, then 8192, or 64.
  EXPECT_EQ(c3, (std::vector<uint8_t>{128, 64}));  // Through an output table of half the values.
}

TEST_F(DisplayTransfers, WideSamplesReadBetweenEntriesAndNeverPastTheLast) {
  const std::vector<uint16_t> mask = {0, 0, 0};
  std::vector<uint16_t> c0 = {32768, 0, 16384}, c1 = {0, 0, 0}, c2 = {32768, 40000, 1};
  kTable.transferMasked3Wide(mask.data(), c0.data(), c1.data(), c2.data(), 1, 3, 6, 6, &record);
  // Sample 16384 falls midway between curve entries 127 and 128, so the exact 16384 comes from
  // reading between them.
  EXPECT_EQ(c0, (std::vector<uint16_t>{0, 32768, 16384}));
  // The sample 40000 lies above 32768 and must stop at the last entry. The 1 survives only if the
  // output table, which begins 0, 8, is read between its entries as well.
  EXPECT_EQ(c2, (std::vector<uint16_t>{32768, 32768, 1}));
}

TEST(ScreenConversions, ShuffleBitsBytesAndPalettes) {
  const uint8_t bits[] = {0xB0};
  uint8_t copied[1] = {0};
  kTable.copyBits(bits, copied, 0, 1, 2, 1, 2, 1);  // Bits 0 and 2.
  // The source bits are 1011, so taking bits 0 and 2 gives 11 packed at the top; taking two
  // adjacent bits would have given 10, or 0x80.
  EXPECT_EQ(copied[0], 0xC0);
  const uint8_t pattern[8] = {0x81, 0, 0, 0, 0, 0, 0, 0};
  const uint32_t row = 0xFFFFFFFF;
  uint32_t masked = 0;
  kTable.maskBitsWithPattern(reinterpret_cast<const uint8_t*>(&row),
                             reinterpret_cast<uint8_t*>(&masked), 1, 20, 4, 4, 8, 1, pattern);
  // The pattern row 0x81 turned left by one bit is 0x03. It reaches all four bytes although the
  // width is 20 bits, so the row is masked in full.
  EXPECT_EQ(masked, 0x03030303u);
  const std::vector<uint8_t> indices = {4, 9, 4};
  std::vector<uint8_t> palette(768);
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i);
  std::vector<uint8_t> argb(8);
  kTable.expandIndexToARGB(indices.data(), argb.data(), 1, 2, 3, 2, palette.data(), 9);
  // A column step of 2 reads the 4 at either end and passes over the 9. The palette holds 256
  // reds, then the greens, then the blues: entries 4, 260 and 516 are all stored as 4.
  EXPECT_EQ(argb, (std::vector<uint8_t>{255, 4, 4, 4, 255, 4, 4, 4}));
  kTable.expandIndexToARGB(indices.data() + 1, argb.data(), 1, 1, 3, 1, palette.data(), 9);
  // Index 9 is the one passed as transparent, so it gives alpha 0 and white instead of its palette
  // entry.
  EXPECT_EQ(std::vector<uint8_t>(argb.begin(), argb.begin() + 4),
            (std::vector<uint8_t>{0, 255, 255, 255}));
  std::vector<uint8_t> gathered(4, 0);
  const std::vector<uint8_t> strided = {1, 0, 2, 0, 3, 0, 4, 0};
  // Takes every second byte from source rows of four bytes and packs them two to a row.
  kTable.gatherBytes(strided.data(), gathered.data(), 2, 2, 4, 2, 2);
  EXPECT_EQ(gathered, (std::vector<uint8_t>{1, 2, 3, 4}));
  const std::vector<uint8_t> rgb = Flat(1, 255, 0, 0);
  uint8_t grayValue = 0;
  kTable.convertToGray(rgb.data(), &grayValue, 1, 1, 1);
  // Red counts for about three tenths of the gray; a plain mean of the channels would have given
  // 85.
  EXPECT_EQ(grayValue, 76);
}

}  // namespace
}  // namespace gvf::display
