/*
 * Checks depth conversion and the 16-bit range functions, mostly against a formula worked out
 * afresh for each sample. Counting planes run through every value of a depth, random planes bring
 * gaps and column steps, and the dither tests read the shared noise themselves to predict each
 * result. Several planes are converted in place or in pieces, since callers may rely on both.
 */
#include "pixels/routines/convert/depth.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "pixels/routines/convert/range16.h"
#include "pixels/routines/environment/noise.h"
#include "tests/support/padded_plane.h"
#include "tests/support/pixel_tables.h"

namespace gvf::routines {
namespace {

using Depth = PixelTablesTest;
using testing::ElementsAre;

// Counts up from 0. The last value must fit the type, so 256 is the most for bytes.
template <class Sample>
std::vector<Sample> Counting(size_t count) {
  std::vector<Sample> samples(count);
  std::iota(samples.begin(), samples.end(), 0);
  return samples;
}

TEST_F(Depth, BytesSurviveEveryWiderDepth) {
  const auto bytes = Counting<uint8_t>(256);
  std::vector<uint16_t> words(256);
  std::vector<float> floats(256);
  std::vector<uint8_t> back(256);
  Convert8To16(bytes.data(), words.data(), 16, 16, 16, 32);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(words[i], std::lround(i * 32768.0 / 255));
  Convert16ToFloat(words.data(), floats.data(), 16, 16, 32, 64);
  // The floats go back over the words they came from, so the last narrowing tests both steps of
  // the round trip.
  ConvertFloatTo16(floats.data(), words.data(), 16, 16, 64, 32, false, {});
  Convert16To8(words.data(), back.data(), 16, 16, 32, 16, false, {});
  EXPECT_EQ(back, bytes);
  Convert8ToFloat(bytes.data(), floats.data(), 1, 256, 0, 0);
  ConvertFloatTo8(floats.data(), back.data(), 1, 256, 0, 0, false, {});
  EXPECT_EQ(back, bytes);
}

TEST_F(Depth, NarrowsInPlaceAndAtAnyStep) {
  auto words = Counting<uint16_t>(32769);
  auto* bytes = reinterpret_cast<uint8_t*>(words.data());
  // Three packed rows of 10923 make all 32769 levels, written over their own source. That is many
  // times the conversion buffer, so a block that overwrote unread words would show.
  Convert16To8(words.data(), bytes, 3, 10923, 2 * 10923, 10923, false, {});
  for (int i = 0; i <= 32768; ++i) ASSERT_EQ(bytes[i], std::lround(i * 255.0 / 32768));

  Random random;
  for (int trial = 0; trial < 12; ++trial) {
    // The column steps cycle through 1..2 and 1..3, so the twelve trials meet each pairing twice;
    // only trials 0 and 6 are packed on both sides.
    const PaddedPlane<float> src(random, 3, 50, trial % 2 + 1);
    PaddedPlane<uint16_t> dst(random, 3, 50, trial % 3 + 1);
    const auto expected = dst.With([&](int y, int x) { return std::lround(src(y, x) * 32768.0); });
    ConvertFloatTo16Strided(src.Data(), dst.Data(), 3, 50, src.RowBytes(), dst.RowBytes(),
                            src.ColBytes(), dst.ColBytes());
    ASSERT_EQ(dst, expected);
  }
}

TEST_F(Depth, FloatsArePinnedAndNaNIsBlack) {
  // One half is 127.5 levels and rounds up to 128, while the next float below it must stay at 127.
  const float floats[] = {1.5f, -0.2f, 0.5f, NAN, INFINITY, std::nextafter(0.5f, 0.0f)};
  std::array<uint8_t, 6> bytes;
  ConvertFloatTo8(floats, bytes.data(), 1, 6, 0, 0, false, {});
  EXPECT_THAT(bytes, ElementsAre(255, 0, 128, 0, 255, 127));
}

// Each sample takes the word of noise at its place, so a plane narrowed in pieces is the plane
// narrowed whole, however wide.
TEST_F(Depth, DitheringReadsAWordOfNoiseAtEachPlace) {
  constexpr int kRows = 9, kCols = 5000;
  // A negative start makes the noise coordinates cross zero inside the plane, at row 4 and column
  // 3001.
  const NoisePlace place{-3001, -4};
  Random random;
  PaddedPlane<uint16_t> src(random, kRows, kCols);
  PaddedPlane<uint8_t> dst(random, kRows, kCols);
  const auto expected = dst.With([&](int y, int x) {
    const uint8_t* noise = NoiseAt<2>(place.Moved(x, y));
    // The word is read low byte first and loses its top bit, which leaves 0..32767.
    return (src(y, x) * 255 + noise[0] + noise[1] % 128 * 256) / 32768;
  });

  // Copied before dst is converted, so the three planes cannot match by holding its results
  // already.
  std::array three = {dst, dst, dst};
  for (const auto& [top, bottom] : {std::pair{0, 4}, {4, kRows}}) {
    // The pieces come out of order and at odd widths, so a result that depended on earlier calls
    // or on the start of a run would differ.
    for (const auto& [left, right] : {std::pair{2601, kCols}, {0, 777}, {777, 2601}}) {
      Convert16To8(&src(top, left), &dst(top, left), bottom - top, right - left, src.RowBytes(),
                   dst.RowBytes(), true, place.Moved(left, top));
    }
  }
  EXPECT_EQ(dst, expected);
  // With one source for all three channels, the results are equal only if the channels share their
  // noise.
  ConvertThree16To8(src.Data(), src.Data(), src.Data(), three[0].Data(), three[1].Data(),
                    three[2].Data(), kRows, kCols, src.RowBytes(), dst.RowBytes(), true, place);
  EXPECT_THAT(three, testing::Each(expected));
}

TEST_F(Depth, DitheredFloatsRoundUpWhereTheNoiseCarries) {
  constexpr int kCols = 300;
  // Three quarters of a level at either depth, then the ends of the range.
  std::vector<float> byteLevels(kCols, 0.75f / 255), wordLevels(kCols, 0.75f / 32768);
  byteLevels[0] = wordLevels[0] = 2;
  byteLevels[1] = wordLevels[1] = NAN;
  std::vector<uint8_t> bytes(kCols);
  std::vector<uint16_t> words(kCols);
  ConvertFloatTo8(byteLevels.data(), bytes.data(), 1, kCols, 0, 0, true, {});
  ConvertFloatTo16(wordLevels.data(), words.data(), 1, kCols, 0, 0, true, {});

  // Three quarters of a level need another quarter to reach 1, a word of 8192 or more, and that
  // means a high byte of 32 or more.
  const auto carry = [](int x) { return NoiseAt<2>({x, 0})[1] % 128 >= 32 ? 1 : 0; };
  for (int x = 0; x < kCols; ++x) {
    // A value of 2 is pinned to full scale and NaN becomes 0, and the noise moves neither.
    ASSERT_EQ(bytes[x], x == 0 ? 255 : x == 1 ? 0 : carry(x)) << x;
    ASSERT_EQ(words[x], x == 0 ? 32768 : x == 1 ? 0 : carry(x)) << x;
  }
}

TEST(Range16, RescalingRoundsHalvesUp) {
  // The pairs cover shrinking, growing, no change and a tiny range; with 1 to 255, every sample
  // from 1 up becomes 255.
  for (const auto& [oldMax, newMax] :
       {std::pair{65535, 32768}, {32768, 65535}, {65535, 65535}, {4095, 32768}, {1, 255}}) {
    auto samples = Counting<uint16_t>(65536);
    auto strided = samples;
    Rescale16(samples.data(), oldMax, newMax, 256, 256, 512);
    Rescale16Strided(strided.data(), oldMax, newMax, 256, 128, 2, 512);
    // The index has 64 bits because 65535 * 65535 overflows 32 signed ones.
    for (int64_t i = 0; i < 65536; ++i) {
      ASSERT_EQ(samples[i], i > oldMax ? newMax : (i * newMax + oldMax / 2) / oldMax);
      // With a step of 2 samples only the even ones are rescaled; the odd ones must keep their
      // values.
      ASSERT_EQ(strided[i], i % 2 ? i : samples[i]);
    }
  }
}

TEST(Range16, SamplesSurviveTheSignedForm) {
  auto samples = Counting<uint16_t>(32769);
  ConvertUnsigned16ToSigned(samples.data(), 1, 32769);
  // Read as signed words, 0 becomes -32768 and 32768 becomes 32767, the two ends of the range.
  EXPECT_EQ(samples.front(), 0x8000);
  EXPECT_EQ(samples.back(), 0x7FFF);
  ConvertSigned16ToUnsigned(samples.data(), 1, 32769);
  EXPECT_EQ(samples, Counting<uint16_t>(32769));

  std::array<uint16_t, 4> words = {32767, 32768, 32769, 65535};
  Pin16(words.data(), 1, 4, 0);
  // Pinning has brought the last two words to 32768. Halving two samples at a step of 2 touches
  // the first and third only, and 32767 rounds down to 16383.
  Halve16(words.data(), 2, 2);
  EXPECT_THAT(words, ElementsAre(16383, 32768, 16384, 32768));
}

}  // namespace
}  // namespace gvf::routines
