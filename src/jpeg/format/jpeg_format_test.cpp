/*
 * Drives the JPEG format object from outside: pictures are written to byte vectors, read back, and
 * compared with the codec's own encode and decode helpers. Most cases go through `Written`, which
 * collects a stream's bytes, and `ReadFile`, which parses the header on construction and decodes
 * the pixels on request. Hand-built segments supply the metadata and the damage that the writer
 * would not produce. The banded cases hold `WriteBands` to the exact bytes that `Write` gives for
 * a whole layer. The remaining cases cover progress counts, cancelling, failure keys and which
 * layers may be written.
 */
#include "jpeg/format/jpeg_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "color/spaces/gray_color_space.h"
#include "color/spaces/rgb_color_space.h"
#include "document/fills/generated_layer.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "foundation/scoped_value.h"
#include "jpeg/codec/jpeg_test_support.h"
#include "jpeg/format/jpeg_format_errors.h"
#include "jpeg/format/jpeg_format_info.h"
#include "jpeg/format/jpeg_memory_codec.h"
#include "jpeg/format/jpeg_quality.h"
#include "pixels/engine/gaussian/gaussian_blur_tiles.h"
#include "pixels/routines/environment/noise.h"
#include "pixels/storage/tile/image_tile.h"
#include "streams/ports/mem_block_port.h"
#include "streams/ports/static_ram_file.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "tests/support/byte_builder.h"
#include "tests/support/canceller.h"
#include "tests/support/documents.h"
#include "tests/support/failures.h"
#include "tests/support/pixel_tables.h"

namespace gvf {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr JPEGMetadataFlags kPlainFlags{1, 0, 0, 0, 0, 0, 0};
// The failure cases compare this whole string, key and default text together, so a change to the
// wording in the format's source must be made here too.
constexpr char kCompressionError[] =
    "$$$/Err/Nexq/JPEGFormat/JPEGCompressionError=A compression error occurred.";
constexpr char kTwoComponents[] =
    "$$$/Err/Nexq/JPEGFormat/TwoComponents=This JPEG file has two components, which the JPEG "
    "format does not read: it reads one component as gray, three as colour and four as CMYK, and "
    "two stand for none of them.";

using JPEGFormatTest = DocumentTest;

// Everything after the blur is off or empty but for the first flag in kPlainFlags, so a case that
// needs texts or metadata has to build its own JPEGOptions.
JPEGOptions Options(int32_t quality, bool progressive = false, bool optimised = false,
                    float blur = 0) {
  return JPEGOptions(quality, progressive, optimised, blur, false, {}, {}, {}, kPlainFlags);
}

// A document whose only layer holds `picture`'s three components.
std::unique_ptr<CImage> DocumentOf(const JPEGImage& picture) {
  auto image = std::make_unique<CImage>(picture.width, picture.height);
  Teluvar::PixelLayer& layer = AddBackground(*image);
  // Each pass starts one byte further into the interleaved rows and steps three bytes a pixel, so
  // `picture` must have exactly three components. A 24 pixel wide picture has rows of 72 bytes.
  for (int channel = 0; channel < 3; ++channel)
    layer.WriteTileRect(image->GetBounds(), channel, picture.pixels.data() + channel,
                        picture.width * 3, 3);
  return image;
}

// What `write` puts into a stream.
Bytes Written(const std::function<void(SWriteStream&)>& write) {
  const MemBlock block = NewMemBlock();
  {
    MemBlockPort port(block, true);
    SWriteStream stream(port);
    write(stream);
    // The flush pushes out what the stream still holds, and the inner scope then ends the stream
    // and the port before the block is locked for reading. Without this order the tail of the file
    // could be missing from the result.
    stream.Flush(true);
  }
  const StConstMemBlockLock lock(block);
  return {lock.Bytes().begin(), lock.Bytes().end()};
}

Bytes Write(CJPEGFormat& format, CImage& image, LProgressScope& progress) {
  return Written([&](SWriteStream& stream) { format.Write(image, stream, progress); });
}

Bytes Write(CJPEGFormat& format, CImage& image) {
  LProgressScope progress;
  return Write(format, image, progress);
}

Bytes Write(const JPEGOptions& options, CImage& image) {
  CJPEGFormat format(options);
  return Write(format, image);
}

// Reads the header and then the pixels into `image`, which must have the file's size.
struct ReadFile {
  // The stream is built on the port, and the format reads from the stream, so the members must
  // stay declared in the order port, stream, format. They are also destroyed in reverse, which
  // keeps the stream alive for as long as the format. A file with a bad header throws from this
  // constructor.
  explicit ReadFile(const Bytes& file)
      : port(NewReadOnlyStaticRamFile(file.data(), static_cast<uint32_t>(file.size()))),
        stream(*port) {
    format.SetStreamAndReadHeader(stream);
  }
  // Decoding goes on with the codec that the constructor left just past the header, and the
  // document takes its size from that header. A failure in the scan data therefore shows up here
  // and not in the constructor.
  std::unique_ptr<CImage> Image() {
    auto image = std::make_unique<CImage>(format.GetColumns(), format.GetRows());
    LProgressScope progress;
    format.ReadImage(*image, progress);
    return image;
  }

  std::unique_ptr<FilePort> port;
  SReadStream stream;
  CJPEGFormat format;
};

// The layer's three channels, interleaved.
Bytes PixelsOf(const CImage& image, int32_t position = 0) {
  // The cast is unchecked, so the layer at `position` must be a pixel layer. The rectangle read is
  // the document's and not the layer's own.
  const auto& layer = static_cast<const Teluvar::PixelLayer&>(image.GetLayer(position));
  const GRect bounds = image.GetBounds();
  Bytes pixels(static_cast<size_t>(bounds.Area()) * 3);
  for (int channel = 0; channel < 3; ++channel)
    layer.ReadChannelPixels(bounds, channel, pixels.data() + channel, bounds.Width() * 3, 3);
  return pixels;
}

// Only the length that both arrays share is compared, so equal sizes have to be established
// elsewhere. The bytes are promoted to int before the subtraction, so 3 against 250 counts as 247
// and does not wrap.
int LargestDifference(const Bytes& a, const Bytes& b) {
  int largest = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

// The code is the marker's second byte, 0xE1 for instance. The payload leaves out both the marker
// and the two length bytes, which is why a check on a stored length adds 2 to its size.
struct Segment {
  int code;
  Bytes payload;
};

// The segments from SOI to the first scan, in order.
std::vector<Segment> HeaderSegments(const Bytes& file) {
  std::vector<Segment> segments;
  size_t at = 2;
  while (at + 4 <= file.size() && file[at] == 0xFF && file[at + 1] != 0xDA) {
    // The length is big-endian and counts its own two bytes but not the marker. For FF E0 00 10 it
    // is 16: the payload is the 14 bytes from `at + 4` to `at + 18`, and the next marker stands at
    // `at + 18`. The walk trusts the length, so it suits only files whose headers are well formed.
    const size_t length = size_t{file[at + 2]} << 8 | file[at + 3];
    segments.push_back(
        {file[at + 1], Bytes(file.begin() + static_cast<ptrdiff_t>(at) + 4,
                             file.begin() + static_cast<ptrdiff_t>(at + 2 + length))});
    at += 2 + length;
  }
  return segments;
}

// The sampling byte of each frame component (horizontal << 4 | vertical).
Bytes FrameSampling(const Bytes& file) {
  for (const Segment& segment : HeaderSegments(file)) {
    // Codes 0xC0 to 0xC2 are the baseline, extended and progressive frame headers. The Huffman
    // table segment, 0xC4, falls outside the range and is passed over.
    if (segment.code < 0xC0 || segment.code > 0xC2) continue;
    Bytes sampling;
    // A frame payload holds one byte of precision, two of height, two of width and then the
    // component count at index 5. Three bytes follow for each component, the second being its
    // sampling, so the sampling bytes sit at 7, 10 and 13.
    for (int i = 0; i < segment.payload[5]; ++i) sampling.push_back(segment.payload[7 + 3 * i]);
    return sampling;
  }
  return {};
}

// The first two bytes of `image` are SOI, and the new segments go between them and the image's own
// first segment. Each entry must already carry its marker and length, as `SegmentBytes` makes
// them.
Bytes WithSegmentsAfterSOI(const Bytes& image, const std::vector<Bytes>& segments) {
  Bytes file(image.begin(), image.begin() + 2);
  for (const Bytes& segment : segments) file.insert(file.end(), segment.begin(), segment.end());
  file.insert(file.end(), image.begin() + 2, image.end());
  return file;
}

Bytes SegmentBytes(int code, const ByteBuilder& payload) {
  ByteBuilder segment;
  // The length field counts itself, so a payload of 40 bytes is stored with length 42. The field
  // has 16 bits, which limits a payload to 65533 bytes.
  segment.U8(0xFF).U8(code).U16(payload.Bytes().size() + 2).Append(payload.Bytes());
  return segment.Bytes();
}

TEST_F(JPEGFormatTest, EveryCodingModeWritesACompleteFileAndTheyAllDecodeAlike) {
  const JPEGImage picture = testing::TestImage(61, 37, 3);
  const auto document = DocumentOf(picture);
  struct Mode {
    JPEGOptions options;
    JPEGCodingMode read;
  };
  // A baseline write is expected back as kOptimised, because `ReadInfo` tells only progressive
  // files from the rest and reports every other file as optimised.
  const Mode modes[] = {{Options(90), JPEGCodingMode::kOptimised},
                        {Options(90, false, true), JPEGCodingMode::kOptimised},
                        {Options(90, true), JPEGCodingMode::kProgressive}};
  std::vector<Bytes> decoded;
  for (const Mode& mode : modes) {
    SCOPED_TRACE(decoded.size());
    const Bytes file = Write(mode.options, *document);
    ASSERT_GT(file.size(), 200u);
    EXPECT_EQ((Bytes{file[file.size() - 2], file.back()}), (Bytes{0xFF, 0xD9}));
    ReadFile read(file);
    EXPECT_EQ(read.format.GetColumns(), 61);
    EXPECT_EQ(read.format.GetRows(), 37);
    EXPECT_EQ(read.format.GetComponents(), 3);
    EXPECT_EQ(read.format.GetCodingMode(), mode.read);
    EXPECT_EQ(read.format.GetStoredQuality(), 90);
    const auto image = read.Image();
    decoded.push_back(PixelsOf(*image));
    // The coding loses detail, so the source picture is matched only within 24 levels. The
    // comparison with the codec's own decode below has no such allowance.
    EXPECT_LE(LargestDifference(decoded.back(), picture.pixels), 24);
    // The same pixels as an independent decode of the same file.
    EXPECT_EQ(decoded.back(), JPEGDecodeToImage(file).pixels);
  }
  // The same quantised coefficients, coded three ways.
  EXPECT_EQ(decoded[0], decoded[1]);
  EXPECT_EQ(decoded[1], decoded[2]);
}

// Every value the work reports.
struct RecordingProgress : LProgressScope {
  // The value is noted before it is passed on, so it is recorded even if the base call throws, as
  // it may when a listener cancels.
  void SetProgress(double value) override {
    values.push_back(value);
    LProgressScope::SetProgress(value);
  }
  std::vector<double> values;
};

TEST_F(JPEGFormatTest, EveryCodingModeReportsItsProgressRowByRow) {
  const auto document = DocumentOf(testing::TestImage(24, 40, 3));
  for (const JPEGOptions& options : {Options(80), Options(80, false, true), Options(80, true)}) {
    // The trace number tells the modes apart: 0 is baseline, 1 optimised and 2 progressive.
    SCOPED_TRACE(options.optimised + 2 * options.progressive);
    CJPEGFormat format(options);
    RecordingProgress progress;
    Write(format, *document, progress);
    // The picture has 40 rows, and all three modes must give the same count, however many passes
    // each one makes over the data.
    ASSERT_EQ(progress.values.size(), 41u);  // once a row, then once at the end
    EXPECT_DOUBLE_EQ(progress.values[0], 1.0 / 40);
    EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));
    EXPECT_EQ(progress.values.back(), 1.0);
  }
}

// An optimised sequential encode of `picture` from raw rows, as the format drives it; `keep` false
// takes the kept blocks away, as a frame too large to keep them has none.
Bytes EncodeFromRawRows(const JPEGImage& picture, bool keep, RecordingProgress& progress) {
  const auto raw =
      NewReadOnlyStaticRamFile(picture.pixels.data(), static_cast<uint32_t>(picture.pixels.size()));
  SReadStream rawStream(*raw, ByteOrder::kNative);
  const MemBlock block = NewMemBlock();
  {
    MemBlockPort port(block, true);
    SWriteStream output(port);
    // The codec is given bare pointers to both port pairs. They are declared before it, so they
    // outlive it when the scope ends.
    JPEGPortPair rawSide;
    rawSide.reader = &rawStream;
    JPEGPortPair compressed;
    compressed.writer = &output;
    const auto codec = JPEGNewCodec();
    JPEGCodec& c = *codec;
    c.raw = &rawSide;
    c.compressed = &compressed;
    c.width = picture.width;
    c.height = picture.height;
    c.components = 3;
    c.transform = kJPEGYCbCr;
    JPEGApplyQuality(c, 80, true);
    c.twoPass = 1;
    c.versionWord = 100;
    JPEGStartCompress(c);
    // Checked before the blocks can be dropped: if the codec had kept none to begin with, both
    // values of `keep` would take the same road and the comparison would prove nothing.
    EXPECT_NE(c.keptBlocks.data(), nullptr);
    // This has to come after JPEGStartCompress, which sets the blocks up, and before the rows are
    // fed, since the encode then has to go back to the raw reader for a second feed.
    if (!keep) c.keptBlocks = {};
    JPEGEncodeRawRows(c, rawSide, progress);
    output.Flush(true);
    // The codec's buffers are released by an explicit call, as the format's destructor does too.
    // The output is flushed first, while the port is still in scope.
    JPEGFreeBuffers(c);
  }
  const StConstMemBlockLock lock(block);
  return {lock.Bytes().begin(), lock.Bytes().end()};
}

TEST_F(JPEGFormatTest, AnOptimisedEncodeWithoutKeptBlocksReadsTheRowsAgainForTheSameFile) {
  const JPEGImage picture = testing::TestImage(24, 40, 3);
  RecordingProgress kept;
  RecordingProgress again;
  const Bytes once = EncodeFromRawRows(picture, true, kept);
  const Bytes twice = EncodeFromRawRows(picture, false, again);
  EXPECT_EQ(once, JPEGEncodeImage(picture, {.quality = 80, .twoPass = 1}));
  EXPECT_EQ(twice, once);
  // Progress goes with the feed that writes: the only one, or the second.
  for (const RecordingProgress* progress : {&kept, &again}) {
    // There are 40 values here against the 41 of a full write: the closing report comes from the
    // format and not from the row encode. A first feed that reported as well would make 80.
    ASSERT_EQ(progress->values.size(), 40u);
    EXPECT_DOUBLE_EQ(progress->values[0], 1.0 / 40);
    EXPECT_TRUE(std::is_sorted(progress->values.begin(), progress->values.end()));
  }
}

// Bands of `picture`, each rectangle asked for noted.
struct BandedPicture {
  void operator()(const GRect& rect, std::span<uint8_t* const, 3> planes) {
    asked.push_back(rect);
    // A rectangle outside the picture ends the call here, before the loops could read past the
    // pixels.
    ASSERT_TRUE(GRect(0, 0, picture.width, picture.height).Encloses(rect));
    for (int32_t y = rect.top; y < rect.bottom; ++y)
      for (int32_t x = rect.left; x < rect.right; ++x)
        for (int channel = 0; channel < 3; ++channel)
          planes[channel][(y - rect.top) * rect.Width() + x - rect.left] =
              picture.pixels[(size_t(y) * picture.width + x) * 3 + channel];
  }
  // Held by reference, so the picture must outlive the source.
  const JPEGImage& picture;
  std::vector<GRect> asked;
};

// Several bands tall, with the band rows of a blur on either road; the blur's margin reaches
// across the bands' edges, and a zoned mask moves with the rows.
TEST_F(JPEGFormatTest, ABandedWriteIsTheFileThatTheWholeLayerGives) {
  const JPEGImage picture = testing::TestImage(70, 300, 3);
  struct Case {
    const char* name;
    JPEGOptions options;
    bool zoned = false;
  };
  // The second case uses quality 30 because sampling is reduced at 50 and below, and its bands
  // must then line up with blocks that cover 16 rows. The zoned case is the only one that sets a
  // mask.
  const Case cases[] = {{"baseline", Options(80)},
                        {"4:2:0", Options(30)},
                        {"optimised", Options(80, false, true)},
                        {"progressive", Options(60, true)},
                        {"blurred by the kernel", Options(80, false, false, 2)},
                        {"blurred by boxes, progressive", Options(70, true, false, 6)},
                        {"zoned, optimised", Options(90, false, true), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto zone = [&](CJPEGFormat& format) {
      Bytes mask(60 * 200);
      // Multiplying by 7 and keeping the low byte gives every value from 0 to 255 once in each run
      // of 256 pixels. Neighbouring rows of the mask differ, so a mask placed a row too high or
      // too low changes the file.
      for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(i * 7);
      TiledChannel channel({0, 0, 60, 200}, 0);
      channel.WritePlane(channel.GetBounds(), mask.data(), 60);
      // The rectangle is left, top, right, bottom, so the 60 by 200 mask covers columns 5 to 64
      // and rows 90 to 289. It begins and ends inside the picture, away from its edges.
      if (c.zoned) format.SetZonedQuality(channel, 20, {5, 90, 65, 290});
    };
    CJPEGFormat whole(c.options);
    zone(whole);
    // A new document is made for each case, since a write with a blur changes the layer it is
    // given.
    const auto document = DocumentOf(picture);
    RecordingProgress wholeProgress;
    const Bytes expected = Write(whole, *document, wholeProgress);

    CJPEGFormat banded(c.options);
    zone(banded);
    BandedPicture source{picture, {}};
    RecordingProgress bandedProgress;
    EXPECT_EQ(Written([&](SWriteStream& stream) {
                // The source is passed through std::ref so that the rectangles are noted in this
                // object. A copy would collect them and leave `asked` empty here.
                banded.WriteBands(70, 300, std::ref(source), stream, bandedProgress);
              }),
              expected);
    // The rows come a band at a time, never all at once.
    EXPECT_GE(source.asked.size(), 2u);
    for (const GRect& rect : source.asked) EXPECT_LT(rect.Height(), picture.height);
    // This is one report for each of the 300 rows and one at the end, blur or not. The values
    // themselves are compared with the whole write only when there is no blur.
    EXPECT_EQ(bandedProgress.values.size(), 301u);
    if (c.options.blurAmount == 0) {
      EXPECT_EQ(bandedProgress.values, wholeProgress.values);
    }
  }
}

// Pictures of a row, of a column, shorter than the blur's margin, and of a band of rows, a row
// short of one and a row past one, on every road that a banded write takes.
TEST_F(JPEGFormatTest, ABandedWriteIsTheFileThatTheWholeLayerGivesAtEverySize) {
  // The blur amounts run from none through 0.4, 2 and 6 to 40. At 40 the blur reaches far past the
  // edges of the smallest pictures, where a band has few rows of its own to draw on.
  const JPEGOptions roads[] = {Options(80),
                               Options(30, false, true),
                               Options(60, true),
                               Options(80, false, false, 0.4f),
                               Options(80, false, false, 2),
                               Options(70, true, false, 6),
                               Options(70, false, true, 40)};
  const int32_t widths[] = {1, 9, 70};
  // The heights stand at 128 and 256 and one row to either side, and 385 is three times 128 plus
  // one, which leaves a single row for the last band. Heights 1, 2 and 7 do not fill even one
  // block of 8 rows.
  const int32_t heights[] = {1, 2, 7, 127, 128, 129, 255, 256, 257, 385};
  for (const JPEGOptions& options : roads) {
    for (const int32_t width : widths) {
      for (const int32_t height : heights) {
        SCOPED_TRACE(::testing::Message()
                     << "blur " << options.blurAmount << ", progressive " << options.progressive
                     << ", " << width << " by " << height);
        const JPEGImage picture = testing::TestImage(width, height, 3, width + height);
        CJPEGFormat whole(options);
        const auto document = DocumentOf(picture);
        const Bytes expected = Write(whole, *document);
        CJPEGFormat banded(options);
        BandedPicture source{picture, {}};
        LProgressScope progress;
        ASSERT_EQ(Written([&](SWriteStream& stream) {
                    banded.WriteBands(width, height, std::ref(source), stream, progress);
                  }),
                  expected);
      }
    }
  }
}

// A gradient fill dithered over a background, handed over a band at a time from its composite, as
// the editor writes a document. When the optimised encode cannot keep its blocks, the composite is
// made again for the second feed, with the same noise, whatever dithered work came before.
TEST_F(JPEGFormatTest, AnOptimisedEncodeThatMakesTheRowsAgainCodesTheSameDitheredPixels) {
  CImage image(96, 300);
  AddBackground(image, 40);
  AddGradientFill(
      image, {.gradient = Teluvar::Gradient(SharedColor(20, 90, 160), SharedColor(60, 110, 140)),
              .style = Teluvar::GradientStyle::kRadial,
              .dither = true});
  // Every band straight from the layers, as the editor makes them, with no cache to give them back.
  image.SetCompositeCacheFlag(false);
  const auto composite = [&](const GRect& rect, std::span<uint8_t* const, 3> planes) {
    // The tile is laid directly over the planes that the encoder hands in, with rows as wide as
    // the rectangle, so the composite needs no copy of its own.
    Teluvar::ImageTile tile(rect, image.GetColorSpace(), false, planes, rect.Width());
    image.GetCompositeTile(tile);
  };
  // Holds the first file made at each quality, to be compared across the rounds of the outer loop.
  std::map<int32_t, Bytes> keptAt;
  for (const uint32_t consumed : {0u, 777u, kNoiseCycle}) {
    SCOPED_TRACE(consumed);
    const auto write = [&](const JPEGOptions& options, int64_t keptBytes) {
      // The limit is changed only while one write runs and is put back when the lambda returns. A
      // limit of 0 leaves no room to keep blocks, which forces the second feed.
      const StValueChange<int64_t> limit(JPEGKeptBlocksLimit(), keptBytes);
      DitherElsewhere(consumed);
      CJPEGFormat format(options);
      LProgressScope progress;
      return Written([&](SWriteStream& stream) {
        format.WriteBands(image.GetColumns(), image.GetRows(), composite, stream, progress);
      });
    };
    const int64_t all = JPEGKeptBlocksLimit();
    for (const int32_t quality : {95, 100}) {
      SCOPED_TRACE(quality);
      const Bytes standard = write(Options(quality), all);
      const Bytes kept = write(Options(quality, false, true), all);
      const Bytes again = write(Options(quality, false, true), 0);
      EXPECT_EQ(again, kept);
      // try_emplace stores a file only when the quality has none yet, and returns the stored one
      // either way. In the round with 0 consumed each file is compared with itself. The rounds
      // with 777 and kNoiseCycle are compared with that first file, which shows that earlier
      // dithering leaves no trace.
      EXPECT_EQ(kept, keptAt.try_emplace(quality, kept).first->second);
      // The optimised encode changes only the entropy coding, so the pixels must match the
      // baseline file exactly while the file itself gets smaller.
      EXPECT_EQ(JPEGDecodeToImage(again).pixels, JPEGDecodeToImage(standard).pixels);
      EXPECT_LT(again.size(), standard.size());
    }
  }
}

TEST_F(JPEGFormatTest, SamplingChangesBetweenQuality50And51AndNeverWithAZonedMask) {
  const auto document = DocumentOf(testing::TestImage(16, 16, 3));
  struct Case {
    int32_t quality;
    bool zoned;
    Bytes sampling;
  };
  // A sampling byte of 0x22 gives the first component twice the resolution of the others in both
  // directions, and 0x11 throughout means no reduction. Quality 10 would normally reduce the
  // colour, so the third case shows that the mask overrides the choice.
  const Case cases[] = {{50, false, {0x22, 0x11, 0x11}},
                        {51, false, {0x11, 0x11, 0x11}},
                        {10, true, {0x11, 0x11, 0x11}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quality);
    CJPEGFormat format(Options(c.quality));
    if (c.zoned) format.SetZonedQuality(TiledChannel({0, 0, 16, 8}, 255), 50, {0, 0, 16, 8});
    const Bytes file = Write(format, *document);
    EXPECT_EQ(FrameSampling(file), c.sampling);
    EXPECT_EQ(JPEGDecodeToImage(file).width, 16);
  }
}

TEST_F(JPEGFormatTest, AZonedMaskLowersTheQualityOnlyWhereItIsLow) {
  const auto document = DocumentOf(testing::TestImage(48, 32, 3));
  const auto zoned = [&](uint8_t value, GRect rect) {
    CJPEGFormat format(Options(90));
    // The mask is made to the size of the rectangle that places it. A value of 255 keeps the
    // format's quality of 90, and 0 takes the zone's low quality of 10.
    format.SetZonedQuality(TiledChannel({0, 0, rect.Width(), rect.Height()}, value), 10, rect);
    return Write(format, *document);
  };
  const Bytes high = zoned(255, {0, 0, 48, 32});
  const Bytes low = zoned(0, {0, 0, 48, 32});
  // The mask is placed by its rectangle: moved off the picture, every pixel reads as 0.
  const Bytes away = zoned(255, {100, 100, 148, 132});
  EXPECT_LT(low.size() + 200, high.size());
  EXPECT_EQ(away, low);
  EXPECT_EQ(JPEGDecodeToImage(low).width, 48);
}

TEST_F(JPEGFormatTest, QualityIsClampedAndTheScanCountFollowsIt) {
  const struct {
    int32_t asked, quality, scans;
  } cases[] = {{-5, 0, 3}, {39, 39, 3}, {40, 40, 4}, {59, 59, 4}, {60, 60, 5}, {150, 100, 5}};
  // Nine by nine pixels is a size that no multiple of 8 covers, but what matters is the number
  // carried in the file: the clamped quality is stored, so 150 comes back as 100.
  const auto document = DocumentOf(testing::TestImage(9, 9, 3));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    CJPEGFormat format(Options(c.asked, true));
    EXPECT_EQ(format.GetQuality(), c.quality);
    EXPECT_EQ(format.GetScanCount(), c.scans);
    ReadFile read(Write(format, *document));
    EXPECT_EQ(read.format.GetStoredQuality(), c.quality);
  }
}

TEST_F(JPEGFormatTest, AWriteCarriesItsSegmentsInOrderAndTheReadTakesThemBack) {
  const auto document = DocumentOf(testing::TestImage(20, 12, 3));
  JPEGMetadataFlags flags{1, 1, 1, 0, 0, 0, 1};
  CJPEGFormat format(
      JPEGOptions(70, false, true, 0, true, UnicodeString("caption"), {}, {}, flags));
  ImageResourceSet resources;
  resources.SetResource(ResourceID::kEXIFData, kEditorSignature,
                        ImageResourceData(Bytes(70000, 1)));
  resources.SetResource(ResourceID::kMetadata, kEditorSignature, ImageResourceData(Bytes(40, 2)));
  resources.SetResource(ResourceID::kCaptionRecord, kEditorSignature,
                        ImageResourceData(Bytes(5, 3)));
  format.SetImageResources(resources);
  // One byte more than a chunk of 32000 holds, so the profile is split. Each chunk adds 2 length
  // bytes, a 12 byte identifier, its number and the chunk count, 16 in all: 32000 + 16 = 32016 and
  // 1 + 16 = 17.
  const Bytes profile(32001, 4);
  format.SetFirstBlock(NewMemBlockFromBytes(32001, profile.data()));
  const Bytes file = Write(format, *document);

  std::vector<int> codes;
  std::vector<size_t> lengths;
  for (const Segment& segment : HeaderSegments(file)) {
    codes.push_back(segment.code);
    lengths.push_back(segment.payload.size() + 2);
  }
  ASSERT_GE(codes.size(), 8u);
  // JFIF, Exif, quality block, XMP, resources, two profile chunks, then the codec's own.
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 8),
            (std::vector<int>{0xE0, 0xE1, 0xEC, 0xE1, 0xED, 0xE2, 0xE2, 0xEE}));
  EXPECT_EQ(lengths[1], 65535u);  // the Exif data cut at 65527 bytes
  EXPECT_EQ(lengths[5], 32016u);
  EXPECT_EQ(lengths[6], 17u);

  ReadFile read(file);
  ASSERT_TRUE(read.format.HasFirstBlock());
  const StConstMemBlockLock lock(read.format.GetFirstBlock());
  EXPECT_EQ(Bytes(lock.Bytes().begin(), lock.Bytes().end()), profile);
  EXPECT_EQ(read.format.GetText(0), UnicodeString("caption"));
  const ImageResourceSet back = read.format.GetImageResources();
  EXPECT_EQ(back.GetResourceOrEmpty(ResourceID::kEXIFData).GetSize(), 65527u);
  EXPECT_EQ(back.GetResourceOrEmpty(ResourceID::kCaptionRecord).GetSize(), 5u);
  EXPECT_EQ(back.GetResourceOrEmpty(ResourceID::kMetadata).GetSize(), 40u);

  const std::unique_ptr<CFileFormatInfo> info = read.format.GetFormatInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetSettings().quality, 70);
  EXPECT_TRUE(info->GetSettings().embedICCProfile);
  EXPECT_TRUE(info->GetSettings().addMetadata);
  EXPECT_EQ(info->GetText1(), UnicodeString("caption"));
  CFileFormatInfo copy(*info);
  // Assigning the object to itself must leave its settings intact.
  copy = copy;
  EXPECT_EQ(copy.GetSettings(), info->GetSettings());
}

TEST_F(JPEGFormatTest, TheInfoOfAPlainFileHasTheDefaultQualityAndNoProfile) {
  const Bytes file = JPEGEncodeImage(testing::TestImage(8, 8, 3), {.versionWord = 0});
  ReadFile read(file);
  EXPECT_EQ(read.format.GetCodingMode(), JPEGCodingMode::kOptimised);
  const std::unique_ptr<CFileFormatInfo> info = read.format.GetFormatInfo();
  EXPECT_EQ(info->GetSettings().quality, 60);
  EXPECT_FALSE(info->GetSettings().embedICCProfile);
  EXPECT_FALSE(info->GetSettings().progressive);

  // A quality block's number beyond the range is taken as the nearer end.
  ReadFile odd(WithSegmentsAfterSOI(
      file, {SegmentBytes(0xEC, ByteBuilder().Text("Ducky").U16(1).U16(4).U32(5000).U16(0))}));
  // The stored number is reported as it stands in the file. It is brought into range only on the
  // way into the settings, where 5000 becomes 100.
  EXPECT_EQ(odd.format.GetStoredQuality(), 5000);
  EXPECT_EQ(odd.format.GetFormatInfo()->GetSettings().quality, 100);
}

TEST(JPEGFormatCMYK, BlackIsLaidOverEachInk) {
  struct Case {
    Bytes in, out;
  };
  // In the last case black is (255 - 128) * 0.4 = 50.8, cut to 50. The channels become 255 - (55 +
  // 50) = 150, 255 - (155 + 50) = 50 and, with 255 + 50 held at 255, 0. The fourth byte ends up
  // holding the black amount, 50.
  const Case cases[] = {{{0, 0, 0, 255}, {0, 0, 0, 0}},
                        {{255, 255, 255, 255}, {255, 255, 255, 0}},
                        {{255, 255, 255, 0}, {153, 153, 153, 102}},
                        {{200, 100, 0, 128}, {150, 50, 0, 50}}};
  for (const Case& c : cases) {
    Bytes pixel = c.in;
    ConvertCMYKToRGBRows(pixel.data(), 1, 1);
    EXPECT_EQ(pixel, c.out);
  }
}

TEST_F(JPEGFormatTest, EveryComponentCountBecomesAnUnnamedRGBLayerOnTop) {
  const Bytes profile = SegmentBytes(
      0xE2,
      ByteBuilder().Text(std::string_view("ICC_PROFILE\0", 12)).U8(1).U8(1).Append(Bytes(40, 7)));
  // Two components are left out because the header read already refuses them.
  for (const int components : {1, 3, 4}) {
    SCOPED_TRACE(components);
    const JPEGImage picture = testing::TestImage(19, 11, components);
    const Bytes file = WithSegmentsAfterSOI(JPEGEncodeImage(picture, {}), {profile});
    JPEGImage expected = JPEGDecodeToImage(file);
    if (components == 4) ConvertCMYKToRGBRows(expected.pixels.data(), 19, 11);
    ReadFile read(file);
    EXPECT_EQ(read.format.GetComponents(), components);
    auto image = std::make_unique<CImage>(19, 11);
    // The layer put in first has a name of its own, so the checks at index 1 can tell the layer
    // that was read, which has none, from this one.
    AddPixelLayer(*image, image->GetBounds()).SetName(DefaultLayerName(4));
    LProgressScope progress;
    read.format.ReadImage(*image, progress);
    ASSERT_EQ(image->GetLayerCount(), 2);
    EXPECT_TRUE(image->GetLayer(1).GetName().IsIdenticalTo(LayerName()));
    EXPECT_EQ(image->GetLayer(1).GetOpacity(), 255);
    const Bytes pixels = PixelsOf(*image, 1);
    for (size_t pixel = 0; pixel < 19 * 11; ++pixel)
      for (size_t channel = 0; channel < 3; ++channel)
        ASSERT_EQ(pixels[pixel * 3 + channel],
                  expected.pixels[pixel * components + (components == 1 ? 0 : channel)])
            << pixel;
    // Every file carries the same profile, but `ReadImage` drops it unless there are three
    // components. The check therefore has to follow the pixel read.
    EXPECT_EQ(read.format.HasICCProfile(), components == 3);
  }
}

TEST_F(JPEGFormatTest, ReadingIntoAnArrayFillsItsColoursAndMakesItOpaque) {
  const Bytes file = JPEGEncodeImage(testing::TestImage(21, 9, 3), {});
  ReadFile read(file);
  // The array starts with transparency, all at 0, so the 255 found later in channel 3 can only
  // come from the read.
  Teluvar::ImageTileArray tiles({0, 0, 21, 9}, Teluvar::RGBColorSpace::Instance(), 0, 0, true);
  LProgressScope progress;
  read.format.ReadImageTiles(tiles, progress);
  const Bytes expected = JPEGDecodeToImage(file).pixels;
  Bytes pixels(expected.size());
  for (int channel = 0; channel < 3; ++channel)
    tiles.ReadChannelPixels({0, 0, 21, 9}, pixels.data() + channel, 21 * 3, 3, channel);
  EXPECT_EQ(pixels, expected);
  Bytes alpha(21 * 9);
  tiles.ReadChannelPixels({0, 0, 21, 9}, alpha.data(), 21, 1, 3);
  EXPECT_EQ(alpha, Bytes(21 * 9, 255));
}

TEST_F(JPEGFormatTest, BrokenStreamsFailWithTheirOwnKeysAndDamagedMetadataDoesNot) {
  const Bytes good = JPEGEncodeImage(testing::TestImage(24, 24, 3), {});
  const Bytes twoComponents = JPEGEncodeImage(testing::TestImage(8, 8, 2), {});
  // Cutting 100 bytes off the end leaves the header whole, so construction succeeds and the
  // failure comes from the row decode.
  const Bytes truncated(good.begin(), good.end() - 100);
  // SOI followed at once by EOI: the codec finishes without having seen a frame, and `ReadInfo`
  // throws.
  EXPECT_THROW(ReadFile(Bytes{0xFF, 0xD8, 0xFF, 0xD9}), Quellmark::UnknownException);
  EXPECT_EQ(FailureKeyOf([&] { ReadFile read(twoComponents); }), kTwoComponents);
  CImage document(24, 24);
  AddBackground(document);
  EXPECT_EQ(FailureKeyOf([&] {
              LProgressScope progress;
              ReadFile(truncated).format.ReadImage(document, progress);
            }),
            kCompressionError);
  EXPECT_EQ(document.GetLayerCount(), 1);  // nothing half-read was left behind
  EXPECT_EQ(
      FailureOf([] { ReadFile(JPEGEncodeImage(testing::TestImage(30001, 8, 1), {})).Image(); }),
      "ImageTooLarge");

  // The length is given because the identifier ends in a zero byte, which a plain literal would
  // drop.
  const std::string_view icc("ICC_PROFILE\0", 12);
  // The profile chunks lack their count or belong to a set that is never completed. The quality
  // blocks claim 9000 and 6 bytes where 4 follow, and the resource claims nearly 4 GB with no data
  // at all. None of this may stop the header read or alter a pixel.
  const Bytes damaged = WithSegmentsAfterSOI(
      good, {SegmentBytes(0xE2, ByteBuilder().Text(icc).U8(1)),
             SegmentBytes(0xE2, ByteBuilder().Text(icc).U8(1).U8(2).Append(Bytes(9, 1))),
             SegmentBytes(0xE2, ByteBuilder().Text(icc).U8(2)),
             SegmentBytes(0xEC, ByteBuilder().Text("Ducky").U16(2).U16(9000).U32(1)),
             SegmentBytes(0xEC, ByteBuilder().Text("Ducky").U16(3).U16(6).U32(0xFFFFFFFF)),
             SegmentBytes(0xED, ByteBuilder()
                                    .Text(std::string_view("Galvorine 3.0\0", 14))
                                    .Text("8BIM")
                                    .U16(1028)
                                    .U16(0)
                                    .U32(0xFFFFFFF0)),
             SegmentBytes(0xE1, ByteBuilder().Text(std::string_view("Exif\0\0x", 7)))});
  ReadFile read(damaged);
  EXPECT_FALSE(read.format.HasICCProfile());
  EXPECT_FALSE(read.format.GetImageResources().HasResource(ResourceID::kCaptionRecord));
  EXPECT_EQ(PixelsOf(*read.Image()), JPEGDecodeToImage(good).pixels);
}

TEST_F(JPEGFormatTest, AScanAfterTheLastRowChangesNoPixel) {
  for (const bool optimised : {false, true}) {
    SCOPED_TRACE(optimised);
    const Bytes file =
        Write(Options(75, false, optimised), *DocumentOf(testing::TestImage(20, 36, 3)));
    // The scan again, between the image's end and EOI.
    size_t lastScan = file.size() - 2;
    while (!(file[lastScan] == 0xFF && file[lastScan + 1] == 0xDA)) --lastScan;
    Bytes twice(file.begin(), file.end() - 2);
    // The copy lost its EOI above, and the range from the last scan to the end brings one back.
    // The scan thus appears twice, with a single EOI after both.
    twice.insert(twice.end(), file.begin() + static_cast<ptrdiff_t>(lastScan), file.end());
    ReadFile read(twice);
    EXPECT_EQ(PixelsOf(*read.Image()), JPEGDecodeToImage(file).pixels);
  }
}

TEST_F(JPEGFormatTest, ACancelPassesAsItIsAndLeavesTheDocumentAsItWas) {
  const auto document = DocumentOf(testing::TestImage(16, 16, 3));
  const Bytes file = Write(Options(80), *document);
  Canceller canceller;
  LProgressScope progress;
  progress.AddListener(&canceller);
  ReadFile read(file);
  // The cancel is thrown from a progress report inside the decode. `DecodeBands` converts only
  // codec failures, so it passes through unchanged, and the new layer is dropped before it joins
  // the document.
  EXPECT_THROW(read.format.ReadImage(*document, progress), CancelException);
  EXPECT_EQ(document->GetLayerCount(), 1);
  CJPEGFormat format(Options(80, false, true));
  const MemBlock block = NewMemBlock();
  MemBlockPort port(block, true);
  SWriteStream stream(port);
  EXPECT_THROW(format.Write(*document, stream, progress), CancelException);
}

// The compression error keeps the codec's failure, so that a program can say what it found.
TEST(JPEGFormatFailures, ExhaustedMemoryStaysSoAndEveryOtherCodecFailureIsACompressionError) {
  EXPECT_THROW(RethrowAsFormatFailure(JPEGFailure(kJPEGMemoryClass, 1, {})), std::bad_alloc);
  for (const int32_t failureClass : {1, 4, 12}) {
    EXPECT_EQ(FailureKeyOf([&] { RethrowAsFormatFailure(JPEGFailure(failureClass, 45, {})); }),
              kCompressionError);
    try {
      // The checks below run only if this throws the expected type, which the key comparison above
      // has already established for the same class.
      RethrowAsFormatFailure(JPEGFailure(failureClass, 45, {0xC8, 0, 0}));
    } catch (const JPEGCompressionError& error) {
      EXPECT_EQ(error.CodecFailure().FailureClass(), failureClass);
      EXPECT_EQ(error.CodecFailure().Reason(), 45);
      EXPECT_EQ(error.CodecFailure().Parameter(0), 0xC8);
    }
  }
}

TEST_F(JPEGFormatTest, OnlyAnRGBPixelLayerAtTheBottomIsWritten) {
  CImage gray(8, 8, Teluvar::GrayColorSpace::Instance());
  AddBackground(gray);
  EXPECT_THROW(Write(Options(80), gray), Quellmark::AssertionFailedException);

  CImage filled(8, 8);
  // This document is in RGB, so it is the kind of layer and not the colour space that makes the
  // write refuse it.
  filled.AddLayer(std::make_unique<Teluvar::GeneratedLayer>(
      &filled, filled.GetColorSpace(), GPoint(), DefaultLayerName(1), true, 255, BlendMode::kNormal,
      filled.NewLayerID(),
      Quellmark::MakeRef<Teluvar::SolidColorGenerator>(SharedColor(255, 0, 0))));
  EXPECT_THROW(Write(Options(80), filled), Quellmark::AssertionFailedException);
}

TEST_F(JPEGFormatTest, PixelsOutsideASmallerLayerAreWrittenAsBlack) {
  CImage image(32, 32);
  // The edges at 8 and 24 fall on block boundaries, and quality 100 does not reduce the colour.
  // Each 8 by 8 block is thus a single colour, which keeps the error within 4 levels.
  AddPixelLayer(image, {8, 8, 24, 24}, 255);
  const JPEGImage decoded = JPEGDecodeToImage(Write(Options(100), image));
  const auto at = [&](int x, int y, int c) { return decoded.pixels[(y * 32 + x) * 3 + c]; };
  for (int c = 0; c < 3; ++c) {
    EXPECT_LE(at(0, 0, c), 4);
    EXPECT_LE(at(31, 31, c), 4);
    EXPECT_GE(at(16, 16, c), 251);
  }
}

TEST_F(JPEGFormatTest, TheLayerIsBlurredBeforeWritingOnlyWhenAsked) {
  const auto document = DocumentOf(testing::TestImage(40, 30, 3));
  auto& layer = static_cast<Teluvar::PixelLayer&>(document->GetLayer(0));
  const Bytes before = PixelsOf(*document);
  Write(Options(80, false, false, 0), *document);
  EXPECT_EQ(PixelsOf(*document), before);

  LProgressScope progress;
  // The expected blur has to be computed before the write below, because that write blurs the
  // document's own layer in place. Taken afterwards, it would blur pixels that are already
  // blurred.
  const Teluvar::ImageTileArray blurred =
      GaussianBlurTiles(layer.GetTiles(), 1.5f, document->GetBounds(), progress);
  const Bytes plain = JPEGDecodeToImage(Write(Options(80, false, false, 1.5f), *document)).pixels;
  const Bytes after = PixelsOf(*document);
  EXPECT_NE(after, before);
  CImage expected(40, 30);
  static_cast<Teluvar::PixelLayer&>(AddBackground(expected)).SetTiles(blurred);
  EXPECT_EQ(after, PixelsOf(expected));
  EXPECT_LE(LargestDifference(plain, after), 24);
}

}  // namespace
}  // namespace gvf
