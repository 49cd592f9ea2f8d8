/*
 * Checks that pixel routines give the same bytes under the vector targets as under the baseline. A
 * case draws its planes, lengths and parameters from the Random that it is handed, calls one or
 * more routines and returns a byte vector of what they wrote or answered; ExpectTwinsAgree
 * compares those vectors. A case must take its variation from that Random alone, or two targets
 * would be given different input. Where routines share a case, a later one may work on the output
 * of an earlier one.
 */
#include "pixels/routines/vectorized.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "pixels/routines/coding/packbits.h"
#include "pixels/routines/routine_table.h"
#include "tests/support/pixel_tables.h"
#include "tests/support/vector_twins.h"

namespace gvf {
namespace {

// Joins what a routine left in the plane with what it returned, so that one comparison covers
// both. For a routine that only reads, the plane's bytes also show a stray store.
template <class Sample>
std::vector<uint8_t> WithResult(const TwinPlane<Sample>& plane, const auto& result) {
  std::vector<uint8_t> bytes = plane.Bytes();
  AppendBytes(bytes, result);
  return bytes;
}

TEST_F(VectorTwins, FillsAndSwapsAgreeWithTheBaseline) {
  ExpectTwinsAgree("fillPlane16", [](Random& random) {
    TwinPlane<uint16_t> plane(random);
    kPixelRoutines.fillPlane16(plane.first, plane.rows, plane.cols, plane.rowBytes,
                               TwinSample<uint16_t>(random, TwinFill::kSamples));
    return plane.Bytes();
  });
  ExpectTwinsAgree("fillQuadRun", [](Random& random) {
    TwinPlane<uint32_t> plane(random, 1, TwinLength(random));
    const std::array<uint8_t, 4> pixel = {random.Byte(), random.Byte(), random.Byte(), 7};
    kPixelRoutines.fillQuadRun(plane.first, plane.cols, pixel[0], pixel[1], pixel[2], pixel[3]);
    return plane.Bytes();
  });
  ExpectTwinsAgree("swapRun16, swapRun32, swapRun64", [](Random& random) {
    // The three swaps work on the same row in turn, over shrinking counts that stay inside it: 12
    // columns give a row of 96 bytes and counts of 12, 6 and 4. Samples of uint64_t also align the
    // row for the widest swap.
    TwinPlane<uint64_t> plane(random, 1, TwinLength(random));
    kPixelRoutines.swapRun16(plane.first, plane.cols);
    kPixelRoutines.swapRun32(plane.first, plane.cols / 2);
    kPixelRoutines.swapRun64(plane.first, plane.cols / 3);
    return plane.Bytes();
  });
}

TEST_F(VectorTwins, SumsAndSearchesAgreeWithTheBaseline) {
  ExpectTwinsAgree("sumPlane8, sumPlaneStrided8, countNonZero16", [](Random& random) {
    TwinPlane<uint8_t> plane(random, TwinFill::kMask);
    TwinPlane<uint16_t> words(random, TwinFill::kMask);
    // Dividing the columns by the stride keeps the strided sum inside the row: 10 columns at
    // stride 3 give 3 samples, at 0, 3 and 6.
    const int32_t stride = random.Int(1, 3);
    const std::array sums = {
        kPixelRoutines.sumPlane8(plane.first, plane.rows, plane.cols, plane.rowBytes),
        kPixelRoutines.sumPlaneStrided8(plane.first, plane.rows, plane.cols / stride, stride,
                                        plane.rowBytes),
        kPixelRoutines.countNonZero16(words.first, words.rows, words.cols, words.rowBytes),
    };
    return WithResult(plane, sums);
  });
  ExpectTwinsAgree("isConstantPlane8, boundsOfNonValue16", [](Random& random) {
    TwinPlane<uint16_t> plane(random, TwinFill::kMask);
    // Mostly one value, so that the searches go far.
    for (int32_t y = 0; y < plane.rows; ++y) {
      uint16_t* row = RowAt(plane.first, y, plane.rowBytes);
      // A sample keeps its random value about once in 500 and is otherwise 0, the value that both
      // searches below are given.
      for (int32_t x = 0; x < plane.cols; ++x) row[x] = random.OneIn(500) ? row[x] : 0;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(plane.first);
    // The column count is that of the 16-bit samples, so this byte search covers the first half of
    // a row: 40 of 80 bytes for 40 columns.
    const bool constant =
        kPixelRoutines.isConstantPlane8(bytes, plane.rows, plane.cols, plane.rowBytes, 0);
    const VRect bounds =
        kPixelRoutines.boundsOfNonValue16(plane.first, plane.rows, plane.cols, plane.rowBytes, 0);
    // The bool becomes an int32_t, 0 or 1, because std::array deduces its type only from elements
    // of one type.
    return WithResult(
        plane, std::array{int32_t{constant}, bounds.top, bounds.left, bounds.bottom, bounds.right});
  });
}

TEST_F(VectorTwins, ConversionsAgreeWithTheBaseline) {
  StartPixelTables();
  ExpectTwinsAgree("convert16To8, convert8To16, invertPlane", [](Random& random) {
    TwinPlane<uint16_t> wide(random);
    // Takes its size from the wide plane, as the conversions run both ways between the two.
    TwinPlane<uint8_t> narrow(random, wide.rows, wide.cols);
    kPixelRoutines.convert16To8(wide.first, narrow.first, wide.rows, wide.cols, wide.rowBytes,
                                narrow.rowBytes, false, {});
    // Source and destination are the same plane, so this also holds the routine to working in
    // place. The inverted bytes then feed the conversion back to 16 bits.
    kPixelRoutines.invertPlane(narrow.first, narrow.first, narrow.rows, narrow.cols,
                               narrow.rowBytes, narrow.rowBytes);
    kPixelRoutines.convert8To16(narrow.first, wide.first, wide.rows, wide.cols, narrow.rowBytes,
                                wide.rowBytes);
    std::vector<uint8_t> bytes = wide.Bytes();
    AppendAll(bytes, narrow.Bytes());
    return bytes;
  });
  ExpectTwinsAgree("convertCMYKToGray16", [](Random& random) {
    const int32_t rows = random.Int(0, 3);
    TwinPlane<uint16_t> inks(random, 4 * rows, TwinLength(random));
    TwinPlane<uint16_t> gray(random, rows, inks.cols);
    // The four inks are stacked in one plane: with 2 rows each, ink 3 starts at row 6 of 8. With 0
    // rows the routine gets an empty image.
    const auto ink = [&](int32_t k) { return RowAt(inks.first, k * rows, inks.rowBytes); };
    kPixelRoutines.convertCMYKToGray16(ink(0), ink(1), ink(2), ink(3), gray.first, rows, inks.cols,
                                       inks.rowBytes, gray.rowBytes);
    return gray.Bytes();
  });
  ExpectTwinsAgree("packQuad8, unpackXRGB8", [](Random& random) {
    const int32_t rows = random.Int(0, 3);
    TwinPlane<uint8_t> planes(random, 4 * rows, TwinLength(random));
    TwinPlane<uint8_t> pixels(random, rows, 4 * planes.cols);
    const auto plane = [&](int32_t k) { return RowAt(planes.first, k * rows, planes.rowBytes); };
    kPixelRoutines.packQuad8(plane(0), plane(1), plane(2), plane(3), pixels.first, rows,
                             planes.cols, planes.rowBytes, pixels.rowBytes);
    // Changes some packed bytes, so that unpacking has new values to store and a skipped sample
    // shows. A step of 5 over quads of 4 bytes reaches each position in turn: bytes 0, 5, 10 and
    // 15 are positions 0, 1, 2 and 3.
    for (int32_t x = 0; x < rows * pixels.rowBytes; x += 5) pixels.first[x] ^= 0x5A;
    kPixelRoutines.unpackXRGB8(pixels.first, plane(1), plane(2), plane(3), rows, planes.cols,
                               pixels.rowBytes, planes.rowBytes);
    std::vector<uint8_t> bytes = planes.Bytes();
    AppendAll(bytes, pixels.Bytes());
    return bytes;
  });
  ExpectTwinsAgree("channelMixerRGB8", [](Random& random) {
    const int32_t rows = random.Int(0, 3);
    TwinPlane<uint8_t> planes(random, 3 * rows, TwinLength(random));
    ChannelMixerCoefficients coefficients{};
    for (ChannelMixerRow& row : coefficients) {
      for (int16_t& weight : row.weights) weight = static_cast<int16_t>(random.Int(-2048, 2048));
      row.constant = static_cast<int16_t>(random.Int(-1024, 1024));
    }
    const auto plane = [&](int32_t k) { return RowAt(planes.first, k * rows, planes.rowBytes); };
    // The outputs are the input planes themselves, so a pixel's three inputs must all be read
    // before its first output is stored.
    kPixelRoutines.channelMixerRGB8(plane(0), plane(1), plane(2), plane(0), plane(1), plane(2),
                                    coefficients, rows, planes.cols, planes.rowBytes,
                                    planes.rowBytes);
    return planes.Bytes();
  });
}

TEST_F(VectorTwins, GradientsAndUnpackingAgreeWithTheBaseline) {
  ExpectTwinsAgree("linearGradient8, radialGradient16", [](Random& random) {
    StartPixelTables();
    std::vector<uint16_t> ramp(kGradientRampSize);
    for (uint16_t& value : ramp) value = static_cast<uint16_t>(random.Int(0, 65280));
    TwinPlane<uint8_t> bytes(random);
    TwinPlane<uint16_t> words(random);
    std::array<int32_t, 4> ends{};
    // The ends may be negative or far outside the planes. The radial gradient takes the same four
    // numbers with each pair swapped.
    for (int32_t& end : ends) end = random.Int(-5000, 5000);
    const NoisePlace place{random.Int(-5000, 5000), random.Int(-5000, 5000)};
    kPixelRoutines.linearGradient8(bytes.first, ends[0], ends[1], ends[2], ends[3], bytes.rows,
                                   bytes.cols, bytes.rowBytes, ramp.data(), random.Bool(), place);
    kPixelRoutines.radialGradient16(words.first, ends[1], ends[0], ends[3], ends[2], words.rows,
                                    words.cols, words.rowBytes, ramp.data(), random.Bool(), place);
    std::vector<uint8_t> result = bytes.Bytes();
    AppendAll(result, words.Bytes());
    return result;
  });
  // Runs and literals of every length, some of them cut short.
  const auto randomCodes = [](Random& random) {
    std::vector<uint8_t> input;
    // The limit is drawn again at each pass, so the input stops after a varying number of codes,
    // and a low first draw leaves it empty.
    while (input.size() < static_cast<size_t>(TwinLength(random))) {
      const bool run = random.Bool();
      const int32_t count = random.Int(1, 128);
      // A run of 5 is coded as 252 and one byte, a literal of 5 as 4 and five bytes. A run of 1
      // gives 256, which the cast turns into 0, the code of a one-byte literal, and the single
      // byte that follows fits that too. The code 128 does not occur.
      input.push_back(static_cast<uint8_t>(run ? 257 - count : count - 1));
      for (int32_t i = 0; i < (run ? 1 : count); ++i) input.push_back(random.Byte());
    }
    return input;
  };
  ExpectTwinsAgree("packBitsDecode", [&](Random& random) {
    const std::vector<uint8_t> input = randomCodes(random);
    // The output's length is drawn independently of the input, so the codes may hold too little or
    // too much for it; the decoder's answer is compared along with the bytes.
    TwinPlane<uint8_t> output(random, 1, TwinLength(random));
    const bool decoded = kPixelRoutines.packBitsDecode(
        input.data(), output.first, static_cast<int32_t>(input.size()), output.cols);
    return WithResult(output, decoded);
  });
  ExpectTwinsAgree("packBitsDecodeRows, PackBitsDecodeRowStarts", [&](Random& random) {
    TwinPlane<uint8_t> output(random, random.Int(2, 5), TwinLength(random));
    TwinPlane<uint8_t> cut(random, output.rows, output.cols);
    std::vector<uint8_t> input;
    // Holds offsets rather than pointers, because appending a row may move the input's buffer. The
    // pointers are formed below, once the input is complete.
    std::vector<size_t> starts;
    for (int32_t y = 0; y < output.rows; ++y) {
      starts.push_back(input.size());
      AppendAll(input, randomCodes(random));
    }
    // The end of the last row closes the list, giving one entry more than there are rows: rows of
    // 10, 4 and 7 bytes give 0, 10, 14 and 21.
    starts.push_back(input.size());
    std::vector<const uint8_t*> bounds;
    for (const size_t start : starts) bounds.push_back(input.data() + start);
    // Both decoders get the same row bounds but write to planes of their own, so neither can hide
    // what the other stored.
    const std::array decoded = {
        kPixelRoutines.packBitsDecodeRows(bounds.data(), output.first, output.rows, output.cols,
                                          output.rowBytes, bounds.back()),
        routines::PackBitsDecodeRowStarts(bounds.data(), cut.first, cut.rows, cut.cols,
                                          cut.rowBytes),
    };
    std::vector<uint8_t> result = WithResult(output, decoded);
    AppendAll(result, cut.Bytes());
    return result;
  });
}

}  // namespace
}  // namespace gvf
