#include <gtest/gtest.h>

#include <numeric>
#include <utility>

#include "jpeg/codec/jpeg_codec_internal.h"
#include "jpeg/codec/jpeg_encoder_internal.h"
#include "jpeg/codec/jpeg_tables.h"
#include "jpeg/codec/jpeg_test_support.h"
#include "streams/memory/mem_block.h"
#include "streams/ports/mem_block_port.h"

namespace gvf {
namespace {

using Bytes = std::vector<uint8_t>;

// What a codec writes through its bit writer, collected.
struct Written {
  MemBlock block = NewMemBlock();
  MemBlockPort port{block, true};
  SWriteStream stream{port};
  JPEGPortPair pair;
  JPEGCodec codec;
  Written() {
    pair.writer = &stream;
    codec.compressed = &pair;
    JPEGResetBitWriter(codec);
  }
  Bytes Bytes_() {
    JPEGFlushOutput(codec);
    stream.Flush(true);
    const StConstMemBlockLock lock(block);
    return Bytes(lock.Bytes().begin(), lock.Bytes().end());
  }
};

TEST(JPEGBitWriter, StuffsFFAndPadsMarkersWithOnes) {
  Written w;
  JPEGPutBits(w.codec, 0xFF, 8);
  JPEGPutBits(w.codec, 0b101, 3);
  JPEGPutMarker(w.codec, 0xD0);
  EXPECT_EQ(w.Bytes_(), (Bytes{0xFF, 0x00, 0xBF, 0xFF, 0xD0}));
  EXPECT_THROW(JPEGPutBits(w.codec, 0, 0), JPEGFailure);
}

TEST(JPEGEncoder, ScalesTheBaseTables) {
  struct Case {
    float scale;
    int dc, ac6;
  };
  for (const Case& c : {Case{2.0f, 24, 32}, Case{1.0f, 16, 16}, Case{0.5f, 8, 8}}) {
    Written w;
    w.codec.width = w.codec.height = 8;
    w.codec.components = 3;
    w.codec.transform = kJPEGYCbCr;
    w.codec.qualityScale = c.scale;
    JPEGStartCompress(w.codec);
    EXPECT_EQ(w.codec.quant8[0][0], c.dc) << c.scale;
    EXPECT_EQ(w.codec.quant8[0][6], c.ac6) << c.scale;
    if (c.scale == 1.0f) {
      EXPECT_EQ(w.codec.quant8[0], JPEGBaseQuantTable(6));  // Q1
      EXPECT_EQ(w.codec.quant8[1], JPEGBaseQuantTable(0));  // Q3
    }
  }
}

TEST(JPEGEncoder, ReducesQuantisersDownToTheFloor) {
  Written w;
  w.codec.width = w.codec.height = 8;
  w.codec.components = 1;
  w.codec.qualityScale = 2.4f;
  w.codec.largestQuantiser = 95;
  w.codec.reduction = 0.75f;
  JPEGStartCompress(w.codec);
  for (int k = 0; k < 64; ++k) {
    const int u = w.codec.quant8[0][k], floor = kJPEGLuminanceFloor[k];
    const int expected = u <= floor ? u : std::max(int(u * 0.75 + 0.5), floor);
    ASSERT_EQ(w.codec.quant[0][k], expected) << k;
    ASSERT_LE(u, 95);
  }
}

TEST(JPEGEncoder, OptimalTablesKeepCodesWithinSixteenBitsAndOffAllOnes) {
  // Fibonacci counts would need codes far longer than 16 bits.
  std::array<uint32_t, 177> counts{};
  uint32_t a = 1, b = 1;
  for (int i = 0; i < 30; ++i) {
    counts[16 + i] = a;
    b = std::exchange(a, a + b);
  }
  counts[176] = 1;
  JPEGCodec codec;
  const JPEGHuffmanSpec spec = JPEGOptimalTable(codec, counts.data(), 176, true);
  EXPECT_EQ(spec.ValueCount(), 30);
  JPEGEncodeTable table;
  JPEGBuildEncodeTable(codec, spec, table, true);  // fails on a used-up code space
  const JPEGHuffmanCodes codes = JPEGMakeHuffmanCodes(codec, spec, true);
  for (int i = 0; i < codes.count; ++i) {
    ASSERT_LE(codes.sizes[i], 16);
    ASSERT_NE(codes.codes[i], (1u << codes.sizes[i]) - 1) << i;
  }
  for (int i = 0; i < 30; ++i) EXPECT_GT(table.length[16 + i], 0) << i;
}

// Every script, for one, three and four components, with restarts and an odd size, decodes to the
// coefficients of the sequential encode.
TEST(JPEGEncoder, ProgressiveScriptsCarryTheSequentialCoefficients) {
  for (const int components : {1, 3, 4}) {
    for (const int32_t restart : {0, 3}) {
      const JPEGImage image = testing::TestImage(37, 21, components, components + restart);
      JPEGEncodeOptions options;
      // Coarse quantisers keep the coefficients in bytes, fine ones in 16 bits.
      const bool coarse = restart != 0;
      options.quality = coarse ? 20 : 85;
      options.restartInterval = restart;
      options.explicitSampling = true;
      options.sampling = {{{2, 2}, {1, 1}, {1, 1}, {2, 2}}};
      bool byteWide = false;
      const auto sequential =
          testing::DecodeCoefficients(JPEGEncodeImage(image, options), &byteWide);
      EXPECT_EQ(byteWide, coarse);
      bool negative = false;
      for (int16_t v : sequential[0]) negative |= v < 0;
      EXPECT_TRUE(negative);
      for (int script = 1; script <= 4; ++script) {
        options.progressive = script;
        EXPECT_EQ(testing::DecodeCoefficients(JPEGEncodeImage(image, options)), sequential)
            << components << " components, script " << script << ", restart " << restart;
      }
      options.progressive = 0;
    }
  }
}

uint32_t Long(const Bytes& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

TEST(JPEGEncoder, ScanIndexPointsAtTheEndsOfTheFlaggedScans) {
  JPEGEncodeOptions options;
  options.progressive = 1;
  const Bytes file = JPEGEncodeImage(testing::TestImage(40, 24, 3), options);
  const uint8_t tag[] = {0xFF, 0xEE};
  const auto app = std::search(file.begin(), file.end(), std::begin(tag), std::end(tag));
  ASSERT_NE(app, file.end());
  const size_t at = size_t(app - file.begin());
  ASSERT_EQ(Bytes(file.begin() + at + 4, file.begin() + at + 9), (Bytes{'O', 'r', 'v', 'i', 'k'}));
  const size_t record = at + 4 + 12;
  ASSERT_EQ(file[record], 3);
  ASSERT_EQ(file[record + 3], 3);  // three scans
  EXPECT_EQ(Bytes(file.begin() + record + 4, file.begin() + record + 7), (Bytes{2, 3, 6}));
  // Each offset is where the flagged scan ends: at the next scan's header, or at EOI.
  std::vector<uint32_t> scanStarts;
  for (size_t i = at; i + 1 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] == 0xDA) scanStarts.push_back(uint32_t(i));
  ASSERT_EQ(scanStarts.size(), 7u);
  ASSERT_EQ(file[file.size() - 2], 0xFF);
  ASSERT_EQ(file[file.size() - 1], 0xD9);
  const uint32_t ends[3] = {scanStarts[3], scanStarts[4], uint32_t(file.size() - 2)};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Long(file, record + 7 + 4 * i), ends[i]) << i;
}

// Per-component tables in a progressive file: each component's DC scan uses its own DC table,
// so no table of the DHT segment is left without codes.
TEST(JPEGEncoder, ProgressivePerComponentTablesAreAllUsed) {
  JPEGEncodeOptions options;
  options.progressive = 3;
  options.twoPass = 2;
  const Bytes file = JPEGEncodeImage(testing::TestImage(40, 24, 3), options);
  const uint8_t tag[] = {0xFF, 0xC4};
  const auto dht = std::search(file.begin(), file.end(), std::begin(tag), std::end(tag));
  ASSERT_NE(dht, file.end());
  const size_t at = size_t(dht - file.begin());
  const size_t end = at + 2 + (size_t(file[at + 2]) << 8 | file[at + 3]);
  int dcTables = 0;
  for (size_t p = at + 4; p < end;) {
    const int codes = std::accumulate(file.begin() + p + 1, file.begin() + p + 17, 0);
    EXPECT_GT(codes, 0) << "table class " << int(file[p]);
    dcTables += file[p] < 16;
    p += 17 + size_t(codes);
  }
  EXPECT_EQ(dcTables, 3);
}

// The writing pass of optimised tables codes the very blocks of a plain encode, only shorter:
// whole and partial MCUs, padding blocks, restarts and one-component scans of sampled grey.
TEST(JPEGEncoder, OptimisedTablesCodeTheSameCoefficients) {
  struct Case {
    const char* name;
    int components;
    std::array<JPEGFactors, 4> sampling;
    int32_t restart;
    int twoPass;
  };
  const Case cases[] = {
      {"grey", 1, {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}}, 0, 1},
      {"grey sampled 2 by 2", 1, {{{2, 2}, {1, 1}, {1, 1}, {1, 1}}}, 0, 1},
      {"4:2:0, restarts", 3, {{{2, 2}, {1, 1}, {1, 1}, {1, 1}}}, 3, 1},
      {"4:2:2 per component", 3, {{{2, 1}, {1, 1}, {1, 1}, {1, 1}}}, 0, 2},
      {"four components", 4, {{{1, 2}, {1, 1}, {2, 1}, {1, 1}}}, 1, 1},
  };
  for (const Case& c : cases) {
    const JPEGImage image = testing::TestImage(61, 45, c.components);
    JPEGEncodeOptions options;
    options.explicitSampling = true;
    options.sampling = c.sampling;
    options.restartInterval = c.restart;
    const Bytes plain = JPEGEncodeImage(image, options);
    options.twoPass = c.twoPass;
    const Bytes optimised = JPEGEncodeImage(image, options);
    EXPECT_EQ(testing::DecodeCoefficients(optimised), testing::DecodeCoefficients(plain)) << c.name;
    EXPECT_LT(optimised.size(), plain.size()) << c.name;
  }
}

// The frame marker of a file, and the sampling byte of its first component.
std::pair<int, int> FrameOf(const Bytes& file) {
  for (size_t at = 2; at + 11 < file.size(); at += 2 + size_t(file[at + 2] << 8 | file[at + 3]))
    if (file[at + 1] >= 0xC0 && file[at + 1] <= 0xC2) return {file[at + 1], file[at + 11]};
  return {0, 0};
}

// A picture of one component has units of one block whatever its factors: it takes any from 1 to
// 4, with any options, and is written as with 1x1, in a baseline frame but where progressive.
TEST(JPEGEncoder, OneComponentTakesAnyFactorsAsOneBlock) {
  const JPEGImage image = testing::TestImage(37, 21, 1);
  const struct {
    const char* name;
    int twoPass;
    int progressive;
    int32_t restart;
    int frame;
  } ways[] = {
      {"default tables", 0, 0, 0, 0xC0},
      {"optimised", 1, 0, 3, 0xC0},
      {"optimised per component", 2, 0, 0, 0xC0},
      {"progressive", 0, 2, 1, 0xC2},
      {"progressive per component", 2, 4, 0, 0xC2},
  };
  for (const auto& way : ways) {
    JPEGEncodeOptions options;
    options.explicitSampling = true;
    options.sampling = {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}};
    options.twoPass = way.twoPass;
    options.progressive = way.progressive;
    options.restartInterval = way.restart;
    const Bytes single = JPEGEncodeImage(image, options);
    EXPECT_EQ(FrameOf(single), std::pair(way.frame, 0x11)) << way.name;
    for (int32_t h = 1; h <= 4; ++h) {
      for (int32_t v = 1; v <= 4; ++v) {
        options.sampling[0] = {h, v};
        EXPECT_EQ(JPEGEncodeImage(image, options), single) << way.name << ", " << h << "x" << v;
      }
    }
  }
}

TEST(JPEGEncoder, RefusesWhatItCannotWrite) {
  struct Case {
    const char* name;
    std::array<JPEGFactors, 4> sampling;
    int extended;
    int failure;
    int components = 3;
    int progressive = 0;
  };
  const std::array<JPEGFactors, 4> plain = {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}};
  for (const Case& c :
       {Case{"factor 5", {{{5, 1}, {1, 1}, {1, 1}, {1, 1}}}, 0, 104},
        Case{"12 blocks", {{{4, 2}, {3, 1}, {1, 1}, {1, 1}}}, 0, 105},
        // Extended limits lift the frame's limit, not an interleaved scan's.
        Case{"18 blocks, tables per component", {{{4, 4}, {1, 1}, {1, 1}, {1, 1}}}, 1, 105},
        Case{"18 blocks, progressive", {{{4, 4}, {1, 1}, {1, 1}, {1, 1}}}, 1, 105, 3, 1},
        Case{"progressive in two components", plain, 0, 156, 2, 1}}) {
    JPEGEncodeOptions options;
    options.explicitSampling = true;
    options.sampling = c.sampling;
    options.progressive = c.progressive;
    if (c.extended != 0) options.twoPass = 2;
    try {
      JPEGEncodeImage(testing::TestImage(16, 16, c.components), options);
      ADD_FAILURE() << c.name;
    } catch (const JPEGFailure& failure) {
      EXPECT_EQ(failure.FailureClass() * 100 + failure.Reason(), c.failure) << c.name;
    }
  }
}

}  // namespace
}  // namespace gvf

namespace gvf {
namespace {

// Encodes an image whose pixels carry a mask byte each, from mask(x), with the given strength;
// colour images with the sampling of component 0 given, the others at 1 × 1.
template <class Mask>
Bytes EncodeWithMaskFrom(const JPEGImage& image, Mask mask, float strength, int h = 1) {
  Written w;
  JPEGCodec& c = w.codec;
  const int n = image.components;
  c.width = image.width;
  c.height = image.height;
  c.components = n;
  c.transform = n == 3 ? kJPEGYCbCr : kJPEGNoTransform;
  c.component[0].h = h;
  c.extraChannels = 1;
  c.maskStrength = strength;
  c.qualityScale = 0.3f;
  JPEGStartCompress(c);
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      for (int i = 0; i < n; ++i)
        c.rowBuffer[(n + 1) * x + i] = image.pixels[(size_t(y) * image.width + x) * n + i];
      c.rowBuffer[(n + 1) * x + n] = mask(x);
    }
    JPEGWriteRow(c);
  }
  return w.Bytes_();
}

Bytes EncodeWithMask(const JPEGImage& image, uint8_t maskValue, float strength) {
  return EncodeWithMaskFrom(
      image, [=](int32_t) { return maskValue; }, strength);
}

TEST(JPEGEncoder, MaskDividesTheCoefficientsOfDarkBlocks) {
  const JPEGImage image = testing::TestImage(24, 16, 1);
  const auto plain = testing::DecodeCoefficients(EncodeWithMask(image, 255, 1.0f));
  const auto halved = testing::DecodeCoefficients(EncodeWithMask(image, 0, 1.0f));
  const auto unmasked = testing::DecodeCoefficients(EncodeWithMask(image, 0, 0.0f));
  EXPECT_EQ(plain, unmasked);  // a mask of 255 divides by 1, as does a strength of 0
  int64_t plainSum = 0, halvedSum = 0;
  for (size_t k = 0; k < plain[0].size(); ++k) {
    if (k % 64 == 0) {
      ASSERT_EQ(halved[0][k], plain[0][k]) << "DC at " << k;
      continue;
    }
    ASSERT_LE(std::abs(halved[0][k]), std::abs(plain[0][k])) << k;
    plainSum += std::abs(plain[0][k]);
    halvedSum += std::abs(halved[0][k]);
  }
  EXPECT_GT(plainSum, 100);
  EXPECT_NEAR(double(halvedSum) / plainSum, 0.5, 0.15);
}

// The block divisor applies to the work values at natural positions 1 to the last coded zig-zag
// position: here natural 1 and 2 (zig-zag 1 and 5) but not natural 8 (zig-zag 2).
TEST(JPEGEncoder, MaskDividesNaturalPositionsUpToTheLastCodedOne) {
  JPEGCodec c;
  c.quantTableCount = 1;
  c.quant[0].fill(1);
  c.quant8[0].fill(1);
  JPEGPrepareEncoderTables(c);
  c.extraChannels = 1;
  c.blockDivisor = 2.0f;
  const auto& scale = JPEGForwardScale();
  int32_t work[64] = {};
  for (const int n : {1, 2, 8}) work[n] = 2 * 10 * scale[n];  // 10 steps each
  int16_t values[64];
  EXPECT_EQ(JPEGQuantiseBlock(c, 0, work, values), 5);
  EXPECT_EQ(values[1], 5);   // natural 1, divided
  EXPECT_EQ(values[5], 5);   // natural 2, divided
  EXPECT_EQ(values[2], 10);  // natural 8, beyond natural position 5
}

// An MCU takes its divisor from the mask block at column 8 × (MCU index), also when the MCU is
// wider than a block.
TEST(JPEGEncoder, MaskBlockOfAnMCUStandsAtEightTimesItsIndex) {
  const JPEGImage image = testing::TestImage(32, 8, 3);
  auto light = [](int32_t) { return uint8_t{255}; };
  auto darkSecondBlock = [](int32_t x) { return uint8_t(x >= 8 && x < 16 ? 0 : 255); };
  const auto plain = testing::DecodeCoefficients(EncodeWithMaskFrom(image, light, 1.0f, 2));
  const auto masked =
      testing::DecodeCoefficients(EncodeWithMaskFrom(image, darkSecondBlock, 1.0f, 2));
  // Luma blocks 0 and 1 form MCU 0, whose mask block (columns 0 to 7) is light; blocks 2 and 3
  // form MCU 1, whose mask block (columns 8 to 15) is dark.
  auto acSum = [](const std::vector<int16_t>& blocks, int first, int count) {
    int64_t sum = 0;
    for (int k = 64 * first; k < 64 * (first + count); ++k)
      if (k % 64 != 0) sum += std::abs(blocks[k]);
    return sum;
  };
  EXPECT_EQ(acSum(masked[0], 0, 2), acSum(plain[0], 0, 2));
  EXPECT_GT(acSum(plain[0], 2, 2), 20);
  EXPECT_LT(acSum(masked[0], 2, 2), acSum(plain[0], 2, 2) * 3 / 4);
}

}  // namespace
}  // namespace gvf

namespace gvf {
namespace {

TEST(JPEGReciprocal, DividesAsTheProcessorDoes) {
  std::mt19937_64 random(11);
  for (int trial = 0; trial < 200000; ++trial) {
    const uint32_t divisor = std::max<uint32_t>(2, uint32_t(random() >> (32 + trial % 32)));
    const uint32_t numerator = trial % 5 == 0 ? UINT32_MAX - uint32_t(trial) : uint32_t(random());
    ASSERT_EQ(JPEGReciprocal::Of(divisor).Divide(numerator), numerator / divisor)
        << numerator << " / " << divisor;
  }
}

}  // namespace
}  // namespace gvf
