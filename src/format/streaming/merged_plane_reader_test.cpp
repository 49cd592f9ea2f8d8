/*
 * Checks that bands served from a stored merged image equal the same part of planes computed in
 * memory. Picture builds a file together with the planes expected from it, and its checks compare
 * random areas, plane ranges and paddings for raw and packed data. Further tests choose sizes that
 * split transfers or fill them with many rows, and cover bitmaps, refused requests, cut files and
 * the exact reads made on the port.
 */
#include "format/streaming/merged_plane_reader.h"

#include "tests/support/format_library.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

using namespace fixture;
using StoredPlanesTest = FormatLibraryTest;

// Fills the bytes that a read must leave alone: one before the band, one after it, and the padding
// of its rows.
constexpr uint8_t kGuard = 0xA5;

// Noise and runs of all lengths.
Bytes RandomSamples(Random& random, size_t count) {
  Bytes samples = random.Bytes(count);
  // A step may be longer than the run before it, which leaves noise between them. Runs are cut at
  // the end of the samples.
  for (size_t x = 0; x < count; x += random.Int(1, 300)) {
    std::fill_n(&samples[x], std::min<size_t>(random.Int(1, 150), count - x), samples[x]);
  }
  return samples;
}

// A file, and the planes that it should be served as.
struct Picture {
  Picture(Random& random, uint16_t mode, int channels, int depth, int width, int height)
      : file(mode, width, height, depth) {
    // Three tables of 256 entries, one after the other.
    if (mode == kIndexed) file.colorModeData = random.Bytes(768);
    for (int channel = 0; channel < channels; ++channel) {
      Bytes samples = RandomSamples(random, width * height);
      // The planes keep the 8-bit samples from before they are brought to the file's depth, so
      // narrowing has to give back exactly these.
      file.merged.push_back(AtDepth(samples, depth));
      if (mode == kIndexed && channel == 0) {
        for (int table = 0; table < 768; table += 256) {
          // Each table turns a fresh copy of the indices into one plane, so 5 stored channels are
          // expected as 7 planes.
          for (uint8_t& sample : planes.emplace_back(samples)) {
            sample = file.colorModeData[table + sample];
          }
        }
        continue;
      }
      // The four CMYK colours are expected inverted; a fifth channel is not.
      for (uint8_t& sample : samples) sample ^= mode == kCMYK && channel < 4 ? 255 : 0;
      planes.push_back(samples);
    }
  }

  void CheckBand(CWGalvorineFormat& front, const GRect& area, int first, int count, int padding) {
    const int rowBytes = area.Width() + padding;
    Bytes expected(1 + rowBytes * area.Height() * count + 1, kGuard);
    Bytes actual = expected;
    uint8_t* row = &expected[1];
    for (int plane = first; plane < first + count; ++plane) {
      for (int y = area.top; y < area.bottom; ++y, row += rowBytes) {
        std::copy_n(&planes[plane][y * file.width + area.left], area.Width(), row);
      }
    }
    // The band starts one byte into the buffer, behind the guard, and the planes follow one
    // another, each with its own padded rows.
    front.ReadStoredPlanesOnce(
        {&actual[1], area, rowBytes * count, count, uint16_t(first), 0, false});
    ASSERT_TRUE(actual == expected) << area << " from plane " << first;
  }

  void CheckRandomBands(Random& random, int rounds) {
    for (const uint16_t compression : {kRaw, kPackBits}) {
      // The file is opened again for each compression, so both serve the same samples.
      file.compression = compression;
      OpenedFile opened(file);
      const GRect bounds(0, 0, file.width, file.height);
      CheckBand(opened.front, bounds, 0, planes.size(), 0);
      for (int round = 0; round < rounds; ++round) {
        GRect area = random.RectIn(bounds);
        // Forcing the edges makes sure that whole rows and rows from column 0 come up often, since
        // the reader has shorter ways for those.
        if (random.Bool()) area.left = 0;
        if (random.Bool()) area.right = bounds.right;
        const int first = random.Int(0, planes.size() - 1);
        const int count = random.Int(1, planes.size() - first);
        CheckBand(opened.front, area, first, count, random.Int(0, 2));
      }
    }
  }

  File file;
  std::vector<Bytes> planes;
};

TEST_F(StoredPlanesTest, AnyBandOfAnyModeAndDepthEqualsTheWholeImage) {
  Random random;
  for (const uint16_t mode : {kGray, kIndexed, kRGB, kCMYK, kMultichannel, kDuotone, kLab}) {
    for (const int depth : {8, 16, 32}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", depth " << depth);
      Picture(random, mode, 5, depth, random.Int(150, 400), 7).CheckRandomBands(random, 25);
    }
  }
}

TEST_F(StoredPlanesTest, BandsMayTakeSeveralTransfers) {
  Random random;
  for (const int depth : {8, 16}) {
    // At 8 bits a raw transfer of 128 KB holds 4 rows of 30000 bytes, at 16 bits only 2, so 13
    // rows take several.
    Picture(random, kGray, 2, depth, 30000, 13).CheckRandomBands(random, 4);
  }
}

// Short rows, so that a transfer holds more of them than are unpacked at once.
TEST_F(StoredPlanesTest, ATransferOfManyShortRowsIsUnpackedInFull) {
  Random random;
  for (const uint16_t mode : {kRGB, kIndexed, kCMYK}) {
    // 150 rows of at most 90 samples fit one transfer, and are unpacked 64 at a time with a
    // remainder of 22.
    Picture(random, mode, 5, 8, random.Int(20, 90), 150).CheckRandomBands(random, 6);
  }
}

TEST_F(StoredPlanesTest, BitmapsArriveAsTheBytesThatTheAreaTouches) {
  // 20 pixels take 3 bytes, so the six bytes are two rows.
  File file(kBitmap, 20, 2, 1);
  file.merged = {{1, 2, 3, 4, 5, 6}};
  for (const uint16_t compression : {kRaw, kPackBits}) {
    file.compression = compression;
    OpenedFile opened(file);
    const auto read = [&](const GRect& area, int rowBytes) {
      // A 9 in the result marks a byte that was not written.
      Bytes bytes(rowBytes * area.Height(), 9);
      opened.front.ReadPlanes({bytes.data(), area, rowBytes, 1}, false, AlphaHandling::kAsSource);
      return bytes;
    };
    EXPECT_EQ(read({0, 0, 20, 2}, 3), file.merged[0]);
    EXPECT_EQ(read({8, 0, 20, 2}, 4), (Bytes{2, 3, 9, 9, 5, 6, 9, 9}));
    // The area touches the bytes 4 and 5 of the second row, but the request has room for one.
    EXPECT_EQ(read({4, 1, 12, 2}, 1), (Bytes{4}));
  }
}

TEST_F(StoredPlanesTest, RefusesRequestsThatDoNotFit) {
  OpenedFile opened(PlainFile(kRGB, 3));
  Bytes bytes(1000);
  // In turn: left of the image, too wide, too low, upside down, rows of 15 bytes for two planes of
  // 8, a plane past the last, and no planes.
  const struct {
    GRect area;
    int rowBytes, planes;
    uint16_t first;
  } cases[] = {
      {{-1, 0, 4, 4}, 9, 1, 0}, {{0, 0, 9, 4}, 9, 1, 0},  {{0, 0, 8, 5}, 9, 1, 0},
      {{0, 3, 8, 2}, 9, 1, 0},  {{0, 0, 8, 4}, 15, 2, 0}, {{0, 0, 8, 4}, 16, 2, 2},
      {{0, 0, 8, 4}, 8, 0, 0},
  };
  for (const auto& row : cases) {
    const PlaneReadRequest request(bytes.data(), row.area, row.rowBytes, row.planes, row.first, 0,
                                   false);
    EXPECT_EQ(CWErrorOf([&] { opened.front.ReadStoredPlanesOnce(request); }),
              CWError::kAssertionFailed);
  }
}

TEST_F(StoredPlanesTest, AFileCutAnywhereFailsAndSoDoesARowThatEndsEarly) {
  File file = PlainFile(kRGB, 4);
  file.resources = {VersionResource(true)};
  file.AddLayer("Layer");
  for (const uint16_t compression : {kRaw, kPackBits}) {
    file.compression = compression;
    // Takes one byte off the end each time until none is left. The kind of exception depends on
    // where the cut falls, so none is named.
    for (Bytes bytes = file.Build(); !bytes.empty();) {
      bytes.pop_back();
      EXPECT_ANY_THROW(OpenedFile(bytes).ReadPlanes(0, 4)) << bytes.size();
    }
  }
  // The file is still packed here. Its header now promises one sample more than each row unpacks
  // to.
  file.width += 1;
  EXPECT_EQ(CWErrorOf([&] { OpenedFile(file).ReadPlanes(0, 1); }), CWError::kBadLength);
}

TEST_F(StoredPlanesTest, ReadsNeitherLayersNorOtherRows) {
  Random random;
  File file = PlainFile(kRGB, 3, 8, 256, 40);
  file.AddLayer("Large", {0, 0, 1000, 1000}, {random.Bytes(1000000)});
  OpenedFile opened(file);
  int64_t total = 0;
  for (const auto& [position, count] : opened.port.reads) total += count;
  // The layer alone has a million bytes of noise, so opening the file cannot have read through it.
  EXPECT_LT(total, 3 * kCWStreamBufferSize);

  constexpr uint32_t kPackedRow = 4;
  // Forgets the reads made by opening, so that just those for the band are compared.
  opened.port.reads.clear();
  Bytes band(256 * 10);
  opened.front.ReadPlanes({band.data(), GRect(0, 10, 256, 20), 256, 1, 2, 2, false}, false,
                          AlphaHandling::kAsSource);
  // Row 10 of the third channel is row 90 of 120, so it starts 30 packed rows before the end. The
  // ten rows must come in a single read of 40 bytes.
  EXPECT_EQ(opened.port.reads,
            (RecordingPort::Transfers{{opened.port.GetSize() - 30 * kPackedRow, 10 * kPackedRow}}));
}

}  // namespace
}  // namespace gvf
