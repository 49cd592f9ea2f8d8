#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "jpeg/codec/jpeg_codec.h"
#include "jpeg/codec/jpeg_decoder_internal.h"
#include "jpeg/codec/jpeg_failure_words.h"
#include "jpeg/codec/jpeg_test_support.h"
#include "jpeg/format/jpeg_memory_codec.h"
#include "streams/memory/mem_block.h"
#include "streams/ports/mem_block_port.h"
#include "streams/ports/static_ram_file.h"

namespace gvf {
namespace {

using Bytes = std::vector<uint8_t>;

// A stream assembled by hand, segment by segment.
struct Stream {
  Bytes bytes;
  Stream& Raw(std::initializer_list<int> values) {
    for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Stream& Segment(int marker, const Bytes& payload) {
    const size_t length = payload.size() + 2;
    Raw({0xFF, marker, int(length >> 8), int(length & 0xFF)});
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return *this;
  }
};

Bytes QuantTable(int quantiser) {
  Bytes payload(65, static_cast<uint8_t>(quantiser));
  payload[0] = 0;  // table 0, 8-bit entries
  return payload;
}

// DC table: size 4 has the code 0; AC table: end of block has the code 0.
Bytes TinyHuffmanTables() {
  Bytes payload = {0x00, 1};
  payload.insert(payload.end(), 15, 0);
  payload.push_back(4);
  payload.push_back(0x10);
  payload.push_back(1);
  payload.insert(payload.end(), 15, 0);
  payload.push_back(0x00);
  return payload;
}

// DC table: size 0 has the code 0; AC table: `acSymbol` has the code 0.
Bytes ZeroDCTables(uint8_t acSymbol) {
  Bytes payload = {0x00, 1};
  payload.insert(payload.end(), 15, 0);
  payload.insert(payload.end(), {0x00, 0x10, 1});
  payload.insert(payload.end(), 15, 0);
  payload.push_back(acSymbol);
  return payload;
}

Bytes Frame(int width, int height, int table = 0) {
  return {8,    uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8), uint8_t(width), 1, 1,
          0x11, uint8_t(table)};
}

// Two grey blocks side by side: DC differences +8 and -8 with quantiser 8, so the left block is
// 128 + 8 and the right one 128. Entropy bits: 0 1000 0 | 0 0111 0, padded with ones.
Stream TwoBlocks(const Bytes& junk = {}) {
  Stream s;
  s.bytes = junk;
  s.Raw({0xFF, 0xD8})
      .Segment(0xDB, QuantTable(8))
      .Segment(0xC4, TinyHuffmanTables())
      .Segment(0xC0, Frame(16, 8))
      .Segment(0xDA, {1, 1, 0x00, 0, 63, 0})
      .Raw({0x40, 0xEF, 0xFF, 0xD9});
  return s;
}

int FailureOf(const Bytes& bytes) {
  try {
    JPEGDecodeToImage(bytes);
  } catch (const JPEGFailure& failure) {
    return failure.FailureClass() * 100 + failure.Reason();
  }
  return 0;
}

// A file, and how its decode ends: 0 when it decodes, else as class × 100 + reason with the
// failure's first two parameters.
struct Outcome {
  const char* name;
  Bytes bytes;
  int failure;
  int64_t first = 0, second = 0;
};

// Decodes the file of each case, which ends as the case says; `decoded` looks at the images.
void ExpectOutcomes(const std::vector<Outcome>& cases,
                    const std::function<void(const JPEGImage&)>& decoded = {}) {
  for (const Outcome& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      const JPEGImage image = JPEGDecodeToImage(c.bytes);
      EXPECT_EQ(c.failure, 0);
      if (decoded) decoded(image);
    } catch (const JPEGFailure& failure) {
      EXPECT_EQ(failure.FailureClass() * 100 + failure.Reason(), c.failure);
      EXPECT_EQ(failure.Parameter(0), c.first);
      EXPECT_EQ(failure.Parameter(1), c.second);
    }
  }
}

TEST(JPEGDecoder, HandAssembledStreamDecodesToKnownSamples) {
  const JPEGImage image = JPEGDecodeToImage(TwoBlocks().bytes);
  ASSERT_EQ(image.width, 16);
  ASSERT_EQ(image.height, 8);
  ASSERT_EQ(image.components, 1);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(image.pixels[y * 16 + x], x < 8 ? 136 : 128) << x << ", " << y;
}

// One AC coefficient, 1 at zig-zag index 1 with quantiser 64: a horizontal half cosine of
// amplitude 64 × cos(π/4) / 4 about 128, the same on every row. DC table: size 0 is 0; AC table:
// 0x01 is 0, end of block 10. Entropy bits: 0 | 0 1 | 10, padded with ones.
TEST(JPEGDecoder, HandAssembledACCoefficientDecodesToItsCosine) {
  Bytes dht = {0x00, 1};
  dht.insert(dht.end(), 15, 0);
  dht.push_back(0x00);
  dht.insert(dht.end(), {0x10, 1, 1});
  dht.insert(dht.end(), 14, 0);
  dht.insert(dht.end(), {0x01, 0x00});
  Stream s;
  s.Raw({0xFF, 0xD8})
      .Segment(0xDB, QuantTable(64))
      .Segment(0xC4, dht)
      .Segment(0xC0, Frame(8, 8))
      .Segment(0xDA, {1, 1, 0x00, 0, 63, 0})
      .Raw({0x37, 0xFF, 0xD9});
  const JPEGImage image = JPEGDecodeToImage(s.bytes);
  ASSERT_EQ(image.pixels.size(), 64u);
  const double amplitude = 64 * std::numbers::sqrt2 / 2 / 4;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_NEAR(image.pixels[y * 8 + x],
                  128 + amplitude * std::cos((2 * x + 1) * std::numbers::pi / 16), 1.0)
          << x << ", " << y;
}

// Taken eight at a time, the indices give the count that one at a time gives, wherever the first
// that reaches `ss` stands, the last index of all included.
TEST(JPEGDecoder, CountsTheBlocksThatARefinementRunPassesOver) {
  std::mt19937 random(5);
  for (int ss = 1; ss <= 63; ++ss) {
    for (int64_t count = 0; count <= 40; ++count) {
      for (int64_t first = 0; first <= count; ++first) {
        std::vector<uint8_t> indices(count + 1);
        for (int64_t i = 0; i < count + 1; ++i) {
          indices[i] = static_cast<uint8_t>(i < first ? random() % ss : ss + random() % (64 - ss));
        }
        ASSERT_EQ(JPEGCountLeadingBelow(indices.data(), count, ss), first)
            << ss << " " << count << " " << first;
      }
    }
  }
}

TEST(JPEGDecoder, ToleratesTenThousandJunkBytesBeforeTheImage) {
  EXPECT_EQ(FailureOf(TwoBlocks(Bytes(10000, 0x55)).bytes), 0);
  EXPECT_EQ(FailureOf(TwoBlocks(Bytes(10001, 0x55)).bytes), 1215);
}

TEST(JPEGDecoder, RefusesWhatItCannotRead) {
  const Bytes dht = TinyHuffmanTables();
  auto withFrame = [&](const Bytes& frame) {
    Stream s;
    s.Raw({0xFF, 0xD8}).Segment(0xDB, QuantTable(8)).Segment(0xC4, dht).Segment(0xC0, frame);
    return s.bytes;
  };
  Bytes badDht = dht;
  badDht[0] = 200;  // table number 200
  Bytes fullCodeSpace = dht;
  fullCodeSpace[1] = 2;  // two codes of length 1 leave none unused
  Bytes truncated = TwoBlocks().bytes;
  truncated.resize(truncated.size() - 4);
  Bytes noScanThenEOI = withFrame(Frame(16, 8));
  noScanThenEOI.insert(noScanThenEOI.end(), {0xFF, 0xD9});
  struct Case {
    const char* name;
    Bytes bytes;
    int failure;
  };
  const std::vector<Case> cases = {
      {"table number 200 in DHT", Stream().Raw({0xFF, 0xD8}).Segment(0xC4, badDht).bytes, 1228},
      {"code space used up", Stream().Raw({0xFF, 0xD8}).Segment(0xC4, fullCodeSpace).bytes, 1207},
      {"quantisation table 200 in the frame", withFrame(Frame(8, 8, 200)), 1223},
      {"precision 12", withFrame({12, 0, 8, 0, 8, 1, 1, 0x11, 0}), 1218},
      {"width 0", withFrame(Frame(0, 8)), 1319},
      {"sampling 5", withFrame({8, 0, 8, 0, 8, 1, 1, 0x51, 0}), 1204},
      {"segment length 1", Stream().Raw({0xFF, 0xD8, 0xFF, 0xE1, 0, 1}).bytes, 1245},
      {"lossless frame", Stream().Raw({0xFF, 0xD8}).Segment(0xC3, Frame(8, 8)).bytes, 540},
      {"arithmetic coding", Stream().Raw({0xFF, 0xD8}).Segment(0xC9, Frame(8, 8)).bytes, 541},
      {"second SOI", Stream().Raw({0xFF, 0xD8, 0xFF, 0xD8}).bytes, 1247},
      {"DQT before SOI", Stream().Segment(0xDB, QuantTable(8)).bytes, 1225},
      {"zero quantiser", Stream().Raw({0xFF, 0xD8}).Segment(0xDB, QuantTable(0)).bytes, 1224},
      {"entropy data cut short", truncated, 1013},
      {"an end before the first scan", Stream{withFrame(Frame(8, 8))}.Raw({0xFF, 0xD9}).bytes,
       1013},
      {"no data at all", {}, 1225},
      {"no frame before the end", Stream().Raw({0xFF, 0xD8, 0xFF, 0xD9}).bytes, 1013},
      {"no scan before the end", withFrame(Frame(16, 8)), 1013},
      {"no scan before EOI", noScanThenEOI, 1013},
  };
  for (const Case& c : cases) EXPECT_EQ(FailureOf(c.bytes), c.failure) << c.name;
}

// A failure before any start-of-image marker is found tells that the data is no JPEG file, or
// that there is none, whatever its class and reason; one after it tells its own reason alone.
TEST(JPEGDecoder, AFailureBeforeTheStartOfImageSaysThatTheDataIsNoJPEGFile) {
  Bytes junkFirst(10001, 0x55);
  const Bytes image = TwoBlocks().bytes;
  junkFirst.insert(junkFirst.end(), image.begin(), image.end());
  Bytes cut = image;
  cut.resize(cut.size() - 4);
  const struct {
    const char* name;
    Bytes bytes;
    int failure;
    JPEGDataStart start;
  } kCases[] = {
      {"no data at all", {}, 1225, JPEGDataStart::kNoData},
      {"text", {'t', 'e', 'x', 't', '\n'}, 1225, JPEGDataStart::kNotFound},
      {"a PNG signature", {0x89, 'P', 'N', 'G', 0xFF, 0x2A}, 1244, JPEGDataStart::kNotFound},
      {"DQT before SOI", Stream().Segment(0xDB, QuantTable(8)).bytes, 1225,
       JPEGDataStart::kNotFound},
      {"an APP1 segment cut short before SOI",
       {0xFF, 0xE1, 0, 9, 1},
       1013,
       JPEGDataStart::kNotFound},
      {"SOI beyond the 10000 bytes skipped", junkFirst, 1215, JPEGDataStart::kNotFound},
      {"a second SOI", Stream().Raw({0xFF, 0xD8, 0xFF, 0xD8}).bytes, 1247, JPEGDataStart::kFound},
      {"entropy data cut short", cut, 1013, JPEGDataStart::kFound},
  };
  for (const auto& [name, bytes, failure, start] : kCases) {
    SCOPED_TRACE(name);
    try {
      JPEGDecodeToImage(bytes);
      ADD_FAILURE() << "decoded";
    } catch (const JPEGFailure& thrown) {
      EXPECT_EQ(thrown.FailureClass() * 100 + thrown.Reason(), failure);
      EXPECT_EQ(thrown.DataStart(), start);
    }
  }
}

using testing::BitWriter;

// A frame of `side` by `side` pixels (below 256) whose components have the sampling bytes
// `sampling`, coded as mid grey by the scans that `scans` lists (each the frame's component
// indices, in frame order): every block is one bit of DC size 0 and one of end of block.
Bytes GreyScans(int frameMarker, int side, const Bytes& sampling,
                const std::vector<std::vector<int>>& scans) {
  Bytes frame = {8, 0, uint8_t(side), 0, uint8_t(side), uint8_t(sampling.size())};
  int maxH = 1, maxV = 1;
  for (size_t i = 0; i < sampling.size(); ++i) {
    frame.insert(frame.end(), {uint8_t(i + 1), sampling[i], 0});
    maxH = std::max(maxH, sampling[i] >> 4);
    maxV = std::max(maxV, sampling[i] & 15);
  }
  Stream s;
  s.Raw({0xFF, 0xD8})
      .Segment(0xDB, QuantTable(8))
      .Segment(0xC4, ZeroDCTables(0x00))
      .Segment(frameMarker, frame);
  const auto blocksOf = [&](int extent, int factor, int most) {
    return ((extent * factor + most - 1) / most + 7) / 8;
  };
  for (const std::vector<int>& scan : scans) {
    Bytes header = {uint8_t(scan.size())};
    int blocks = 0;
    if (scan.size() == 1) {
      blocks = blocksOf(side, sampling[scan[0]] >> 4, maxH) *
               blocksOf(side, sampling[scan[0]] & 15, maxV);
    } else {
      const int units = ((side + 8 * maxH - 1) / (8 * maxH)) * ((side + 8 * maxV - 1) / (8 * maxV));
      for (int c : scan) blocks += units * (sampling[c] >> 4) * (sampling[c] & 15);
    }
    for (int c : scan) header.insert(header.end(), {uint8_t(c + 1), 0x00});
    header.insert(header.end(), {0, 63, 0});
    s.Segment(0xDA, header);
    BitWriter bits;
    for (int b = 0; b < blocks; ++b) bits.Put(0, 2);
    const Bytes data = bits.Done();
    s.bytes.insert(s.bytes.end(), data.begin(), data.end());
  }
  return s.Raw({0xFF, 0xD9}).bytes;
}

// The standard limits the blocks of a unit only in a scan that interleaves components, since a
// scan of one component has units of one block: a frame of any factors decodes when each of its
// scans holds one component or few enough blocks, and an extended frame decodes any scan. A scan
// that goes over fails (3, 57) with the scan, counted from 0, and its blocks.
TEST(JPEGDecoder, OnlyAScanThatInterleavesComponentsIsHeldToTenBlocksInAUnit) {
  const Bytes four22 = {0x22, 0x22, 0x22, 0x22};
  const Bytes large = {0x44, 0x22, 0x11};
  const Bytes ten = {0x22, 0x22, 0x21, 0x11};
  const std::vector<Outcome> cases = {
      {"one component of 4x4", GreyScans(0xC0, 24, {0x44}, {{0}}), 0},
      {"four components of 2x2, a scan each", GreyScans(0xC0, 24, four22, {{0}, {1}, {2}, {3}}), 0},
      {"four components of 2x2 in two scans of 8 blocks",
       GreyScans(0xC0, 24, four22, {{0, 1}, {2, 3}}), 0},
      {"4x4, 2x2 and 1x1, a scan each", GreyScans(0xC0, 40, large, {{2}, {0}, {1}}), 0},
      {"four components of 2x2 in one scan", GreyScans(0xC0, 24, four22, {{0, 1, 2, 3}}), 357, 0,
       16},
      {"20 blocks in the second scan", GreyScans(0xC0, 40, large, {{2}, {0, 1}}), 357, 1, 20},
      {"10 blocks in the second scan", GreyScans(0xC0, 40, ten, {{3}, {0, 1, 2}}), 0},
      {"11 blocks in one scan", GreyScans(0xC0, 40, ten, {{0, 1, 2, 3}}), 357, 0, 11},
      {"four components of 2x2 in one scan of an extended frame",
       GreyScans(0xC1, 24, four22, {{0, 1, 2, 3}}), 0},
      {"21 blocks in one scan of an extended frame", GreyScans(0xC1, 40, large, {{0, 1, 2}}), 0},
  };
  ExpectOutcomes(cases, [](const JPEGImage& image) {
    EXPECT_FALSE(image.pixels.empty());
    EXPECT_EQ(image.pixels, Bytes(image.pixels.size(), 128));
  });
}

struct Scan {
  int component, ss, se, ah, al;
};

// A progressive frame of `components` components, each coded as zero: every DC value is the
// symbol 0 of one bit per block, every AC scan end-of-band runs of 32767 blocks.
Bytes ZeroProgressive(int side, int components, const std::vector<Scan>& scans) {
  const int blocks = ((side + 7) / 8) * ((side + 7) / 8);
  Bytes frame = {
      8, uint8_t(side >> 8), uint8_t(side), uint8_t(side >> 8), uint8_t(side), uint8_t(components)};
  for (int i = 1; i <= components; ++i) frame.insert(frame.end(), {uint8_t(i), 0x11, 0});
  Stream s;
  s.Raw({0xFF, 0xD8})
      .Segment(0xDB, QuantTable(16))
      .Segment(0xC2, frame)
      .Segment(0xC4, ZeroDCTables(0xE0));
  for (const Scan& scan : scans) {
    BitWriter bits;
    if (scan.component == 0) {
      Bytes header = {uint8_t(components)};
      for (int i = 1; i <= components; ++i) header.insert(header.end(), {uint8_t(i), 0x00});
      header.insert(header.end(), {0, 0, uint8_t(scan.ah << 4 | scan.al)});
      s.Segment(0xDA, header);
      for (int b = 0; b < blocks * components; ++b) bits.Put(0, 1);
    } else {
      s.Segment(0xDA, {1, uint8_t(scan.component), 0x00, uint8_t(scan.ss), uint8_t(scan.se),
                       uint8_t(scan.ah << 4 | scan.al)});
      for (int left = blocks; left > 0; left -= 32767) bits.Put(0x3FFF, 15);
    }
    const Bytes data = bits.Done();
    s.bytes.insert(s.bytes.end(), data.begin(), data.end());
  }
  s.Raw({0xFF, 0xD9});
  return s.bytes;
}

// A scan of end-of-band runs costs the file a few bytes and the decoder a pass over the component,
// so no coefficient is coded by more than fourteen scans, a first pass that holds back 13 bits and
// their refinements, and an AC scan needs the DC scan of its component, which costs every block a
// bit.
TEST(JPEGDecoder, NoCoefficientIsCodedByMoreScansThanSuccessiveApproximationNeeds) {
  const auto refinements = [](std::vector<Scan> scans, int count, Scan scan) {
    scans.insert(scans.end(), count, scan);
    return scans;
  };
  // A first pass that holds back `bits`, then each bit in turn.
  const auto held = [](std::vector<Scan> scans, Scan first, int bits) {
    first.al = bits;
    scans.push_back(first);
    for (int bit = bits; bit > 0; --bit)
      scans.push_back({first.component, first.ss, first.se, bit, bit - 1});
    return scans;
  };
  const Scan dc = {0, 0, 0, 0, 0}, ac = {1, 1, 63, 1, 0};
  // A sequential scan of one of two components codes all of its coefficients.
  const auto sequential = [](int scans) {
    Stream s;
    s.Raw({0xFF, 0xD8})
        .Segment(0xDB, QuantTable(8))
        .Segment(0xC4, TinyHuffmanTables())
        .Segment(0xC0, {8, 0, 8, 0, 8, 2, 1, 0x11, 0, 2, 0x11, 0});
    for (int i = 0; i < scans; ++i) s.Segment(0xDA, {1, 2, 0x00, 0, 63, 0}).Raw({0x43});
    return s.Raw({0xFF, 0xD9}).bytes;
  };
  // The parameters: the component, and the coefficient of (13, 54).
  ExpectOutcomes({
      {"13 bits held back by DC and AC, and their refinements",
       ZeroProgressive(64, 1, held(held({}, dc, 13), {1, 1, 63, 0, 0}, 13)), 0},
      {"14 bits held back by the DC", ZeroProgressive(64, 1, held({}, dc, 14)), 1233},
      {"14 bits held back by the AC", ZeroProgressive(64, 1, held({dc}, {1, 1, 63, 0, 0}, 14)),
       1233},
      {"a DC scan and fourteen AC scans", ZeroProgressive(64, 1, refinements({dc}, 14, ac)), 0},
      {"a fifteenth AC scan", ZeroProgressive(64, 1, refinements({dc}, 15, ac)), 1354, 0, 1},
      {"fourteen DC scans", ZeroProgressive(64, 3, refinements({}, 14, {0, 0, 0, 1, 0})), 0},
      {"a fifteenth DC scan", ZeroProgressive(64, 3, refinements({}, 15, {0, 0, 0, 1, 0})), 1354},
      {"a fifteenth scan of coefficient 5 in another band",
       ZeroProgressive(64, 1,
                       refinements(refinements({dc}, 14, {1, 1, 5, 1, 0}), 1, {1, 5, 9, 0, 0})),
       1354, 0, 5},
      {"the third component's AC scans count apart",
       ZeroProgressive(64, 3,
                       refinements(refinements({dc}, 14, {2, 1, 63, 1, 0}), 14, {3, 1, 63, 1, 0})),
       0},
      {"an AC scan before the DC scan", ZeroProgressive(64, 3, {{2, 1, 63, 0, 0}}), 1255, 1},
      {"fourteen sequential scans of a component", sequential(14), 0},
      {"a fifteenth sequential scan", sequential(15), 1354, 1},
  });
}

// The restart intervals of the scan-th scan of a file: where each one's entropy data starts, the
// last one's end.
std::vector<size_t> RestartIntervals(const Bytes& file, int scan) {
  size_t at = 0;
  for (int seen = -1; seen < scan; ++at) {
    if (at + 3 >= file.size()) return {};
    if (file[at] == 0xFF && file[at + 1] == 0xDA && ++seen == scan)
      at += 1 + (file[at + 2] << 8 | file[at + 3]);
  }
  std::vector<size_t> starts = {at};
  for (; at + 1 < file.size(); ++at) {
    if (file[at] != 0xFF || file[at + 1] == 0x00) continue;
    if (file[at + 1] < 0xD0 || file[at + 1] > 0xD7) break;
    starts.push_back(at + 2);
  }
  starts.push_back(at);
  return starts;
}

// Entropy data that runs into a marker while bits are still needed fails by the byte after the
// marker's code: a restart marker there (12, 10, n), another non-zero byte (12, 11, byte), a zero
// (10, 13), each with the scans done and the current MCU. A marker that ends the data has no byte
// after it and fails as the end of data (10, 13). Each MCU of these files is a restart interval of
// its own, so data cut short inside interval i fails in MCU i; in a sequential file no scan is done
// yet, in a progressive one the scans before.
TEST(JPEGDecoder, AMarkerInsideAScanFailsByTheByteAfterIt) {
  const JPEGImage image = testing::TestImage(96, 64, 3);
  JPEGEncodeOptions sequential;
  sequential.restartInterval = 1;
  JPEGEncodeOptions progressive = sequential;
  progressive.progressive = 1;
  struct File {
    Bytes bytes;
    int scan;
  };
  const File files[] = {{JPEGEncodeImage(image, sequential), 0},
                        {JPEGEncodeImage(image, progressive), 0},
                        {JPEGEncodeImage(image, progressive), 3}};
  struct Case {
    Bytes tail;
    int failure;
    int64_t byte;  // the first parameter of (12, 10) and (12, 11)
  };
  const Case cases[] = {
      {{0xFF, 0xD9, 0x00}, 1013, 0},
      {{0xFF, 0xD9, 0xD3}, 1210, 3},
      {{0xFF, 0xD3, 0x41}, 1211, 0x41},
      {{0xFF, 0xD9, 0xFF}, 1211, 0xFF},
      {{0xFF, 0xFF, 0xC4, 0xD0}, 1210, 0},
      {{0xFF, 0xD9}, 1013, 0},
      {{0xFF, 0xD3}, 1013, 0},
      {{}, 1013, 0},
  };
  for (const File& file : files) {
    const std::vector<size_t> starts = RestartIntervals(file.bytes, file.scan);
    ASSERT_GT(starts.size(), 3u) << file.scan;
    // The middle of the longest interval.
    size_t mcu = 0;
    for (size_t i = 1; i + 1 < starts.size(); ++i)
      if (starts[i + 1] - starts[i] > starts[mcu + 1] - starts[mcu]) mcu = i;
    const size_t cut = (starts[mcu] + starts[mcu + 1] - 2) / 2;
    for (const Case& c : cases) {
      Bytes bytes(file.bytes.begin(), file.bytes.begin() + cut);
      bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
      const std::string where =
          "scan " + std::to_string(file.scan) + ", tail of " + std::to_string(c.tail.size());
      try {
        JPEGDecodeToImage(bytes);
        ADD_FAILURE() << "decoded, " << where;
      } catch (const JPEGFailure& failure) {
        EXPECT_EQ(failure.FailureClass() * 100 + failure.Reason(), c.failure) << where;
        const int first = c.failure == 1013 ? 0 : 1;
        if (first == 1) {
          EXPECT_EQ(failure.Parameter(0), c.byte) << where;
        }
        EXPECT_EQ(failure.Parameter(first), file.scan) << where;
        EXPECT_EQ(failure.Parameter(first + 1), int64_t(mcu)) << where;
      }
    }
  }
}

// How a test decodes a file: from the coefficient buffers, as a progressive file is, or on the
// fly; and with `generalPath`, each row of the 8-bit colour path converted on its own by the
// general path, without vertical pairs or fused layouts. A frame that keeps the 11-bit path,
// which has its fused layouts only, is decoded as it is.
struct DecodeSettings {
  bool buffered = false;
  bool elevenBit = true;
  bool generalPath = false;
};

Bytes DecodeRows(const Bytes& file, const DecodeSettings& settings) {
  testing::TestDecoder decoder(file);
  JPEGCodec& codec = decoder.codec;
  codec.transform = kJPEGDecideTransform;
  codec.elevenBit = settings.elevenBit;
  codec.buffered = settings.buffered;
  while (JPEGConsumeInput(codec) == 0) {
  }
  if (settings.generalPath && !codec.elevenBit) {
    codec.verticalPair = false;
    codec.layout = 0;
  }
  Bytes pixels;
  while (JPEGReadRow(codec) == 0)
    pixels.insert(pixels.end(), codec.rowBuffer.begin(),
                  codec.rowBuffer.begin() + codec.width * codec.components);
  return pixels;
}

// Sequential blocks decoded on the fly are dequantised as they are decoded; from the coefficient
// buffers they are dequantised after. Both give the same rows.
TEST(JPEGDecoder, DecodingOnTheFlyEqualsDecodingFromTheBuffers) {
  std::mt19937 random(11);
  for (int trial = 0; trial < 24; ++trial) {
    const int components = trial % 3 == 0 ? 1 : trial % 3 == 1 ? 3 : 4;
    const int width = 8 + int(random() % 90), height = 8 + int(random() % 50);
    JPEGEncodeOptions options;
    options.quality = int(random() % 101);  // coarse tables keep coefficients in bytes
    options.restartInterval = trial % 4 == 0 ? int(random() % 5) + 1 : 0;
    options.explicitSampling = true;
    const int h = 1 + int(random() % 2), v = 1 + int(random() % 2);
    options.sampling = {{{h, v}, {1, 1}, {1, 1}, {h, v}}};
    const Bytes file =
        JPEGEncodeImage(testing::TestImage(width, height, components, trial), options);
    EXPECT_EQ(DecodeRows(file, {.buffered = true}), JPEGDecodeToImage(file).pixels) << trial;
  }
}

// The rows of a vertical pair, which share the conversion of their chroma, are the rows of the
// general path, also beneath a photograph's clamped colours: RGB and CMYK pictures with luma (and
// K) at two rows to each chroma row, in layout 0 and in the fused layouts, up to the 10 blocks
// that a unit of an interleaved scan holds.
TEST(JPEGDecoder, RowsBeneathTheFirstOfAVerticalPairAreConvertedInFull) {
  struct Case {
    int components, h;
  };
  for (const Case& k : {Case{3, 1}, Case{3, 2}, Case{3, 3}, Case{3, 4}, Case{4, 1}, Case{4, 2}}) {
    JPEGEncodeOptions options;
    options.quality = 90;
    options.explicitSampling = true;
    options.sampling = {{{k.h, 2}, {1, 1}, {1, 1}, {k.h, 2}}};
    const Bytes file = JPEGEncodeImage(testing::PhotoImage(123, 77, k.components), options);
    for (const bool elevenBit : {true, false}) {
      EXPECT_EQ(JPEGDecodeToImage(file, {elevenBit}).pixels,
                DecodeRows(file, {.elevenBit = elevenBit, .generalPath = true}))
          << k.components << " components, " << k.h << "x2, eleven bits " << elevenBit;
    }
  }
}

TEST(JPEGDecoder, EmptyApplicationSegmentsAndLongRunsAreHarmless) {
  Stream s;
  s.Raw({0xFF, 0xD8})
      .Segment(0xE1, {})
      .Segment(0xFE, {})
      .Segment(0xDB, QuantTable(8))
      .Segment(0xC4, TinyHuffmanTables());
  // An AC table whose only symbol is a zero run of 15 then a value of size 1 (0xF1): its stores
  // run past index 63 of the block.
  Bytes ac = {0x10, 1};
  ac.insert(ac.end(), 15, 0);
  ac.push_back(0xF1);
  s.Segment(0xC4, ac).Segment(0xC0, Frame(8, 8)).Segment(0xDA, {1, 1, 0x00, 0, 63, 0});
  // DC size 4 (0 1000), then five symbols 0xF1 with one extra bit each, then ones.
  s.Raw({0x40, 0x00, 0x3F, 0xFF, 0xD9});
  const JPEGImage image = JPEGDecodeToImage(s.bytes);
  EXPECT_EQ(image.pixels.size(), 64u);
  // The stores at 16, 32 and 48 hold -1; the fourth, at 64, is dropped.
  const auto blocks = testing::DecodeCoefficients(s.bytes);
  ASSERT_EQ(blocks.size(), 1u);
  std::vector<int16_t> expected(64, 0);
  expected[0] = 8;
  expected[16] = expected[32] = expected[48] = -1;
  EXPECT_EQ(std::vector<int16_t>(blocks[0].begin(), blocks[0].begin() + 64), expected);
}

TEST(JPEGDecoder, KeepsApplicationSegmentsTheCallbackWants) {
  Stream s;
  s.Raw({0xFF, 0xD8}).Segment(0xE1, {'E', 'x', 'i', 'f', 0, 0}).Segment(0xE2, {1, 2, 3});
  const Bytes image = TwoBlocks().bytes;
  const Bytes tail(image.begin() + 2, image.end());
  s.bytes.insert(s.bytes.end(), tail.begin(), tail.end());
  testing::TestDecoder decoder(s.bytes);
  JPEGCodec& codec = decoder.codec;
  codec.markerCallback = [](const uint8_t*, int32_t marker, int32_t, void*) {
    return marker == 0xE1 ? 1 : 0;
  };
  EXPECT_EQ(JPEGConsumeInput(codec), 0);  // the header, up to the scan
  EXPECT_EQ(JPEGConsumeInput(codec), 1);
  ASSERT_EQ(codec.savedMarkers.size(), 1u);
  EXPECT_EQ(codec.savedMarkers[0].bytes, (Bytes{0xFF, 0xE1, 0, 8, 'E', 'x', 'i', 'f', 0, 0}));
}

// Where a segment of `marker` stands in `file`, and where it ends; the file's size if none does.
std::pair<size_t, size_t> FindSegment(const Bytes& file, uint8_t marker) {
  for (size_t i = 0; i + 3 < file.size(); ++i)
    if (file[i] == 0xFF && file[i + 1] == marker)
      return {i, i + 2 + (file[i + 2] << 8 | file[i + 3])};
  return {file.size(), file.size()};
}

// `file` without the bytes from `begin` to `end`, and with `insert` at `at` (a place in `file`).
Bytes Moved(const Bytes& file, size_t begin, size_t end, const Bytes& insert, size_t at) {
  Bytes out;
  for (size_t i = 0; i <= file.size(); ++i) {
    if (i == at) out.insert(out.end(), insert.begin(), insert.end());
    if (i < file.size() && (i < begin || i >= end)) out.push_back(file[i]);
  }
  return out;
}

constexpr size_t kTagAt = 4;         // marker and length
constexpr size_t kTransformAt = 15;  // then the tag, version and flags

// Other encoders lay out their APP14 segment as the maker's under a tag of their own, with the
// version 100 or 101. Its colour transform is taken as the maker's is, before the frame header or
// after it, as if it had come first, but not before the start of image; the segment still goes to
// the callback, one too short for the transform changes nothing, and one whose transform the
// components cannot take reads as they would without it. Other programs' data in APP14, whatever
// its twelfth byte, and a segment of another version change nothing either, and go to the callback
// too. A YCCK file of one pixel reads the same under another tag.
TEST(JPEGDecoder, AnAPP14SegmentLaidOutAsTheMakersGivesItsTransformWhateverItsTag) {
  const Bytes file = JPEGEncodeImage(testing::TestImage(24, 16, 3), {});
  const auto [maker, makerEnd] = FindSegment(file, 0xEE);
  const size_t frameEnd = FindSegment(file, 0xC0).second;
  ASSERT_LT(makerEnd, frameEnd);
  Bytes none(file.begin() + maker, file.begin() + makerEnd);
  none[kTransformAt] = 0;
  Bytes other = none;
  std::copy_n("Qwfpz", 5, other.begin() + kTagAt);
  const Bytes plain = Moved(file, maker, makerEnd, {}, 0);
  const Bytes untransformed = Moved(file, maker, makerEnd, none, maker);
  ASSERT_NE(JPEGDecodeToImage(untransformed).pixels, JPEGDecodeToImage(plain).pixels);
  Bytes shortSegment = {0xFF, 0xEE, 0, 13, 'Q', 'w', 'f', 'p', 'z', 0, 100, 0, 0, 0, 0};
  // A transform that three components cannot take reads as their usual YCbCr.
  const auto saying = [&](uint8_t transform) {
    Bytes segment = other;
    segment[kTransformAt] = transform;
    return segment;
  };
  const auto ofVersion = [&](int version) {
    Bytes segment = other;
    segment[kTagAt + 5] = uint8_t(version >> 8);
    segment[kTagAt + 6] = uint8_t(version);
    return segment;
  };
  const auto segmentOf = [](std::string_view payload) {
    Bytes segment = {0xFF, 0xEE, 0, uint8_t(payload.size() + 2)};
    segment.insert(segment.end(), payload.begin(), payload.end());
    return segment;
  };
  using std::literals::operator""sv;
  const Bytes hello = segmentOf("Hello world\0"sv);
  const Bytes longer = segmentOf("Hello world\0, and more of its own data"sv);
  const struct {
    const char* name;
    Bytes bytes;
    const Bytes& same;
  } cases[] = {
      {"the maker's after the frame", Moved(file, maker, makerEnd, none, frameEnd), untransformed},
      {"another tag's", Moved(file, maker, makerEnd, other, maker), untransformed},
      {"another tag's after the frame", Moved(file, maker, makerEnd, other, frameEnd),
       untransformed},
      {"another tag's after the maker's", Moved(file, 0, 0, other, makerEnd), untransformed},
      {"another tag's before the start of image", Moved(file, maker, makerEnd, other, 0), plain},
      {"11 bytes of another tag's", Moved(file, maker, makerEnd, shortSegment, frameEnd), plain},
      {"another tag's saying YCCK", Moved(file, maker, makerEnd, saying(kJPEGYCCK), maker), plain},
      {"another tag's saying 3", Moved(file, maker, makerEnd, saying(3), frameEnd), plain},
      {"another tag's of version 101", Moved(file, maker, makerEnd, ofVersion(101), maker),
       untransformed},
      {"another tag's of version 99", Moved(file, maker, makerEnd, ofVersion(99), maker), plain},
      {"another tag's of version 102", Moved(file, maker, makerEnd, ofVersion(102), frameEnd),
       plain},
      {"another program's data", Moved(file, maker, makerEnd, hello, maker), plain},
      {"another program's data after the frame", Moved(file, maker, makerEnd, hello, frameEnd),
       plain},
      {"more of another program's data", Moved(file, maker, makerEnd, longer, maker), plain},
      {"another program's data before another tag's", Moved(untransformed, 0, 0, hello, maker),
       untransformed},
      {"another program's data after another tag's",
       Moved(untransformed, 0, 0, hello, maker + other.size()), untransformed},
  };
  for (const auto& c : cases) {
    for (const bool elevenBit : {true, false}) {
      EXPECT_EQ(JPEGDecodeToImage(c.bytes, {elevenBit}).pixels,
                JPEGDecodeToImage(c.same, {elevenBit}).pixels)
          << c.name << ", eleven bits " << elevenBit;
    }
  }

  // What the callback is given, and whether it keeps it.
  struct Seen {
    int keep;
    Bytes segment;
  };
  const struct {
    const Bytes& segment;
    int32_t transform;
  } callbackCases[] = {{other, kJPEGNoTransform}, {hello, kJPEGYCbCr}, {longer, kJPEGYCbCr}};
  for (const auto& [segment, transform] : callbackCases) {
    for (const int keep : {0, 1}) {
      SCOPED_TRACE(std::string(segment.begin() + kTagAt, segment.begin() + kTagAt + 5));
      const Bytes kept = Moved(file, maker, makerEnd, segment, frameEnd);
      testing::TestDecoder decoder(kept);
      JPEGCodec& codec = decoder.codec;
      codec.transform = kJPEGDecideTransform;
      Seen seen{keep, {}};
      codec.markerContext = &seen;
      codec.markerCallback = [](const uint8_t* payload, int32_t marker, int32_t length,
                                void* context) {
        auto& s = *static_cast<Seen*>(context);
        s.segment = {0xFF, uint8_t(marker), 0, uint8_t(length + 2)};
        s.segment.insert(s.segment.end(), payload, payload + length);
        return s.keep;
      };
      EXPECT_EQ(JPEGConsumeInput(codec), 0);
      EXPECT_EQ(seen.segment, segment);
      EXPECT_EQ(codec.transform, transform);
      EXPECT_EQ(codec.versionWord, 0) << "nothing but the transform is taken";
      ASSERT_EQ(codec.savedMarkers.size(), size_t(keep));
      if (keep == 1) {
        EXPECT_EQ(codec.savedMarkers[0].bytes, segment);
      }
    }
  }

  JPEGEncodeOptions best;
  best.quality = 100;
  const Bytes ycck = JPEGEncodeImage(JPEGImage{1, 1, 4, {200, 50, 121, 230}}, best);
  Bytes renamed = ycck;
  const size_t ycckMaker = FindSegment(ycck, 0xEE).first;
  ASSERT_EQ(ycck[ycckMaker + kTransformAt], kJPEGYCCK);
  std::copy_n("Qwfpz", 5, renamed.begin() + ycckMaker + kTagAt);
  EXPECT_EQ(JPEGDecodeToImage(renamed).pixels, JPEGDecodeToImage(ycck).pixels);
  EXPECT_EQ(JPEGDecodeToImage(ycck).pixels, (Bytes{200, 50, 121, 230}));
}

// Between the scans of a progressive file the maker's segment is refused, in words that say where
// it stands, but another encoder's segment, which the decoder only reads its transform from, is
// let pass and changes nothing.
TEST(JPEGDecoder, AnotherTagsAPP14BetweenScansChangesNothing) {
  JPEGEncodeOptions progressive;
  progressive.progressive = 1;
  const Bytes file = JPEGEncodeImage(testing::TestImage(40, 24, 3), progressive);
  const auto [maker, makerEnd] = FindSegment(file, 0xEE);
  Bytes other(file.begin() + maker, file.begin() + makerEnd);
  other[kTransformAt] = 0;
  std::copy_n("Qwfpz", 5, other.begin() + kTagAt);
  size_t secondScan = 0;
  for (size_t i = FindSegment(file, 0xDA).second; i + 1 < file.size() && secondScan == 0; ++i)
    if (file[i] == 0xFF && file[i + 1] == 0xDA) secondScan = i;
  ASSERT_NE(secondScan, 0u);
  EXPECT_EQ(JPEGDecodeToImage(Moved(file, 0, 0, other, secondScan)).pixels,
            JPEGDecodeToImage(file).pixels);
  Bytes own(file.begin() + maker, file.begin() + makerEnd);
  EXPECT_EQ(FailureOf(Moved(file, 0, 0, own, secondScan)), 1225);
  try {
    JPEGDecodeToImage(Moved(file, 0, 0, own, secondScan));
  } catch (const JPEGFailure& failure) {
    EXPECT_EQ(failure.DataStart(), JPEGDataStart::kFound);
    EXPECT_EQ(JPEGFailureWords(failure), "the file's APP14 segment stands after its first scan");
  }
}

TEST(JPEGPorts, PushBackAndPositionAgree) {
  const Bytes data = {1, 2, 3};
  const auto port = NewReadOnlyStaticRamFile(data.data(), 3);
  SReadStream stream(*port);
  JPEGPortPair pair;
  EXPECT_EQ(JPEGPortTell(pair), 0);
  pair.reader = &stream;
  EXPECT_EQ(JPEGPortGetByte(pair), 1);
  JPEGPortUngetByte(9, pair);
  JPEGPortUngetByte(7, pair);
  EXPECT_EQ(JPEGPortGetByte(pair), 7);
  EXPECT_EQ(JPEGPortGetByte(pair), 7);
  EXPECT_EQ(JPEGPortGetByte(pair), 2);
  EXPECT_EQ(JPEGPortTell(pair), 2);
  EXPECT_EQ(JPEGPortGetByte(pair), 3);
  EXPECT_EQ(JPEGPortGetByte(pair), kJPEGEndOfData);
}

TEST(JPEGPorts, RawHeaderHasItsStatedBytes) {
  MemBlock block = NewMemBlock();
  MemBlockPort port(block, true);
  {
    SWriteStream stream(port);
    JPEGPortPair pair;
    pair.writer = &stream;
    EXPECT_EQ(JPEGWriteRawHeader(pair, false, 300, 2, 1), 0);
    EXPECT_EQ(JPEGWriteRawHeader(pair, true, 300, 2, 1), 0);
    stream.Flush(true);
  }
  const StConstMemBlockLock lock(block);
  const Bytes expected = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2C, 1, 2, 0, 8, 0};
  EXPECT_EQ(Bytes(lock.Bytes().begin(), lock.Bytes().end()), expected);
}

TEST(JPEGFailures, MemoryAndOtherFailuresCarryTheirCodes) {
  const JPEGCodec codec;
  try {
    JPEGFailNoMemory(codec, 100);
  } catch (const JPEGFailure& failure) {
    EXPECT_EQ(failure.Code(), 666);
  }
  try {
    JPEGFail(codec, 12, 44, 0xC8);
  } catch (const JPEGFailure& failure) {
    EXPECT_EQ(failure.Code(), 668);
    EXPECT_EQ(failure.Parameter(0), 0xC8);
  }
}

}  // namespace
}  // namespace gvf
