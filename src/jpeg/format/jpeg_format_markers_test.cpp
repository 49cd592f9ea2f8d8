/*
 * Builds small JPEG files in memory and checks how CJPEGFormat reads and writes their metadata
 * segments. FileWith splices hand-made segments in behind the first two bytes of an encoded image;
 * ReadMarkers runs such a file through the decoder and hands the segments it saved to the format,
 * while ReadHeader opens it from a stream. In the other direction the tests fill a format, call
 * MakeMarkerNodes and compare the nodes' bytes, and several read those nodes back. Making the
 * nodes takes EXIF data and XMP out of the format's resources, so the order of writing and
 * checking matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/errors/exceptions.h"
#include "jpeg/codec/jpeg_codec.h"
#include "jpeg/codec/jpeg_test_support.h"
#include "jpeg/format/jpeg_format.h"
#include "jpeg/format/jpeg_memory_codec.h"
#include "streams/ports/static_ram_file.h"
#include "streams/read_stream.h"
#include "tests/support/byte_builder.h"
#include "tests/support/caption_records.h"
#include "tests/support/exif_data.h"
#include "tests/support/stated_resolution.h"

namespace gvf {
namespace {

using Bytes = std::vector<uint8_t>;

// A read leaves the XMP and EXIF payloads under these two resource IDs, without the identifiers
// that open their segments.
constexpr ResourceID kXMP = ResourceID::kMetadata;
constexpr ResourceID kEXIF = ResourceID::kEXIFData;
// The explicit lengths keep the zero at the end of each identifier; built from the literal alone,
// a string_view would stop before it and the segments would be a byte short.
constexpr std::string_view kResourceID{"Galvorine 3.0\0", 14};
constexpr std::string_view kICCID{"ICC_PROFILE\0", 12};
constexpr std::string_view kJFIFID{"JFIF\0", 5};

// Byte i is i * 7 + seed, modulo 256, so Pattern(3, 3) is 3, 10, 17. A byte depends on its index
// and the seed but not on the size, so a shorter pattern is the start of a longer one with the
// same seed, which the tests of cut data rely on.
Bytes Pattern(size_t size, uint8_t seed) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + seed);
  return bytes;
}

// The length field counts its own two bytes and the payload but not the marker's two: a payload of
// 14 bytes gives a length of 16 and a segment of 18 bytes. The payload may be at most 65533 bytes,
// or the 16-bit field cannot state it.
Bytes Segment(int code, const ByteBuilder& payload) {
  ByteBuilder segment;
  segment.U8(0xFF).U8(code).U16(payload.Bytes().size() + 2).Append(payload.Bytes());
  return segment.Bytes();
}

// A small image with the segments right after SOI, where the encoder puts them.
Bytes FileWith(const std::vector<Bytes>& segments) {
  const Bytes image = JPEGEncodeImage(testing::TestImage(8, 8, 3), {});
  // SOI is two bytes, 0xFF 0xD8, so the split falls right after it.
  Bytes file(image.begin(), image.begin() + 2);
  for (const Bytes& segment : segments) file.insert(file.end(), segment.begin(), segment.end());
  file.insert(file.end(), image.begin() + 2, image.end());
  return file;
}

// A node can hold more than one segment, as the profile's does. That does no harm here, since
// FileWith only strings the bytes together.
std::vector<Bytes> SegmentsOf(const std::vector<JPEGMarkerNode>& nodes) {
  std::vector<Bytes> segments;
  for (const JPEGMarkerNode& node : nodes) segments.push_back(node.bytes);
  return segments;
}

// Reads the file's header through the decoder, keeping what the format asks for, and scans it.
void ReadMarkers(const Bytes& file, CJPEGFormat& format) {
  // The port is made from the vector's own pointer, so the file has to outlive it; the stream,
  // declared after the port, is destroyed before it.
  const auto port = NewReadOnlyStaticRamFile(file.data(), static_cast<uint32_t>(file.size()));
  SReadStream stream(*port);
  JPEGPortPair pair;
  pair.reader = &stream;
  JPEGCodec codec;
  codec.compressed = &pair;
  codec.decoding = true;
  // This has to be set before any input is consumed, because it decides during the read which
  // segments are saved for the scan.
  codec.markerCallback = KeepJPEGMarkerCallback;
  // A failed ASSERT returns from this helper alone and the calling test goes on. ASSERT also needs
  // a function that returns void, hence the format as an output parameter.
  ASSERT_EQ(JPEGConsumeInput(codec), 0);
  format.ScanSavedMarkers(codec);
  // The scan is expected to use up the decoder's list, whatever it made of the segments in it.
  EXPECT_TRUE(codec.savedMarkers.empty());
}

// The header of the file through the format, as a document is opened.
void ReadHeader(const Bytes& file, CJPEGFormat& format) {
  // Port and stream end with this function, so callers ask the format only for what the header
  // left in it.
  const auto port = NewReadOnlyStaticRamFile(file.data(), static_cast<uint32_t>(file.size()));
  SReadStream stream(*port);
  format.SetStreamAndReadHeader(stream);
}

// Copies the resource out for comparison. Where a test means that a resource is absent, it asks
// HasResource instead, which tells absence from emptiness.
Bytes ResourceBytes(const CJPEGFormat& format, ResourceID id) {
  const ImageResourceData& data = format.GetResources().GetResourceOrEmpty(id);
  Bytes bytes(data.GetSize());
  data.GetBuffer().Read(0, data.GetSize(), bytes.data());
  return bytes;
}

Bytes ProfileBytes(const CJPEGFormat& format) {
  // Without a profile there is no block to lock, and the empty result is what the tests compare
  // with for a rejected chunk set.
  if (!format.HasICCProfile()) return {};
  // The lock has to last while the bytes are copied; the returned vector is built before the lock
  // is released at the end of the scope.
  const StConstMemBlockLock lock(format.GetICCProfile());
  return {lock.Bytes().begin(), lock.Bytes().end()};
}

void SetResource(CJPEGFormat& format, ResourceID id, const Bytes& bytes) {
  format.GetResources().SetResource(id, kEditorSignature, ImageResourceData(bytes));
}

// Bytes 0 and 1 are the marker, and the length follows with its high byte first: 0x7D, 0x10 is
// 32016. For a node of several segments this is the length of the first.
int LengthField(const Bytes& segment) { return segment[2] << 8 | segment[3]; }

// Fills each kind of metadata, checks the order of the nodes by their marker codes, reads the
// nodes back through the decoder, and then writes from the same format a second time to see what
// the first write used up.
TEST(JPEGMarkers, AWriteLaysOutItsSegmentsInOrderAndTheDecoderReadsThemBack) {
  CJPEGFormat written;
  written.SetQuality(80);
  written.SetMetadata(true);
  // SetMetadata alone does not choose the kinds; each one that is to be written has its own flag.
  for (const int flag : {kJPEGTextsFlag, kJPEGEXIFFlag, kJPEGXMPFlag, kJPEGImageResourcesFlag})
    written.Flags()[flag] = 1;
  // A letter outside ASCII shows that the text survives as UTF-16 units and not just as single
  // bytes.
  written.SetText(0, UnicodeString(u"\u00d6l"));
  written.SetText(1, UnicodeString("two"));
  written.SetText(2, UnicodeString("three"));
  SetResource(written, kEXIF, Pattern(100, 1));
  SetResource(written, kXMP, Pattern(50, 2));
  SetResource(written, ResourceID::kCaptionRecord, Pattern(3, 3));
  SetResource(written, ResourceID::kThumbnail, Pattern(5, 4));
  // One byte more than a chunk of 32000 holds, so the profile needs a second chunk.
  const Bytes profile = Pattern(32001, 5);
  written.SetICCProfile(NewMemBlockFromBytes(32001, profile.data()));

  const std::vector<JPEGMarkerNode> nodes = written.MakeMarkerNodes();
  std::vector<int> codes;
  for (const JPEGMarkerNode& node : nodes) codes.push_back(node.bytes[1]);
  // EXIF data and XMP share the code 0xE1; the first such node is the EXIF data and the second the
  // XMP, with the text node, 0xEC, between them.
  EXPECT_EQ(codes, (std::vector<int>{0xE0, 0xE1, 0xEC, 0xE1, 0xED, 0xE2}));
  // Both chunks of the profile share the last node: 32000 bytes, then one.
  const Bytes& chunks = nodes.back().bytes;
  // Each chunk costs 4 bytes of marker and length and 14 of identifier, number and count, so the
  // node is 32018 + 19 = 32037 bytes.
  ASSERT_EQ(chunks.size(), 4u + 14 + 32000 + 4 + 14 + 1);
  // 2 bytes of length field, 14 of identifier, number and count, and 32000 of data.
  EXPECT_EQ(LengthField(chunks), 32016);
  // The number and the count stand behind 4 bytes of marker and length and 12 of identifier: chunk
  // 1 of 2.
  EXPECT_EQ((Bytes{chunks[16], chunks[17]}), (Bytes{1, 2}));
  const Bytes second(chunks.begin() + 32018, chunks.end());
  EXPECT_EQ(second, Segment(0xE2, ByteBuilder().Text(kICCID).U8(2).U8(2).U8(profile.back())));
  // Making the nodes removes both from the set, so they are not left in it to be written among the
  // image resources as well.
  EXPECT_FALSE(written.GetResources().HasResource(kEXIF));
  EXPECT_FALSE(written.GetResources().HasResource(kXMP));

  CJPEGFormat read;
  ReadMarkers(FileWith(SegmentsOf(nodes)), read);
  EXPECT_EQ(read.GetStoredQuality(), 80);
  EXPECT_EQ(read.GetText(0), UnicodeString(u"\u00d6l"));
  EXPECT_EQ(read.GetText(1), UnicodeString("two"));
  EXPECT_TRUE(read.GetText(2).UTF16View().empty());  // written, but not read
  EXPECT_EQ(ResourceBytes(read, kEXIF), Pattern(100, 1));
  EXPECT_EQ(ResourceBytes(read, kXMP), Pattern(50, 2));
  EXPECT_EQ(ResourceBytes(read, ResourceID::kCaptionRecord), Pattern(3, 3));
  // The read keeps the caption record but not the thumbnail, although both were set in the format
  // that was written.
  EXPECT_FALSE(read.GetResources().HasResource(ResourceID::kThumbnail));
  EXPECT_EQ(ProfileBytes(read), profile);
  EXPECT_TRUE(read.HasMetadata());
  // Four flags were set for the write, yet the read sets three: having read a resource segment
  // does not by itself turn every flag back on.
  EXPECT_EQ(read.Flags(), (JPEGMetadataFlags{1, 1, 1, 0, 0, 0, 0}));

  // The metadata went into the first write's segments, so a second one carries neither EXIF data
  // nor XMP.
  const std::vector<JPEGMarkerNode> again = written.MakeMarkerNodes();
  // The six nodes of the first write less the two for EXIF data and XMP.
  ASSERT_EQ(again.size(), 4u);
  // No density was set, so the segment carries unit 0 with 100 by 100, a pixel shape and no
  // resolution. The last two bytes are a thumbnail size of 0 by 0.
  EXPECT_EQ(again[0].bytes, Segment(0xE0, ByteBuilder()
                                              .Text(std::string_view("JFIF\0", 5))
                                              .U8(1)
                                              .U8(2)
                                              .U8(0)
                                              .U16(100)
                                              .U16(100)
                                              .U16(0)));
  EXPECT_EQ(again[2].bytes[1], 0xED);
}

// Data over the limit of its segment is cut without an error here, unlike the profile, the
// resources and the texts in the next test, which make the write throw.
TEST(JPEGMarkers, LongMetadataIsCutToItsSegmentAndAnEmptyResourceSetWritesItsIdentifier) {
  CJPEGFormat format;
  format.SetMetadata(true);
  for (const int flag : {kJPEGEXIFFlag, kJPEGXMPFlag, kJPEGImageResourcesFlag})
    format.Flags()[flag] = 1;
  SetResource(format, kEXIF, Pattern(70000, 6));
  SetResource(format, kXMP, Pattern(70000, 7));
  // The size is already the one after the cut: 65535 less 2 bytes of length field and 6 of EXIF
  // identifier.
  EXPECT_EQ(format.GetExifSize(), 65527);
  const std::vector<JPEGMarkerNode> nodes = format.MakeMarkerNodes();
  // The text node is laid out although its flag is off, so the XMP is nodes[3] and the resources
  // are nodes[4].
  ASSERT_EQ(nodes.size(), 5u);
  EXPECT_EQ(LengthField(nodes[1].bytes), 65535);
  // The data starts behind 4 bytes of marker and length and 6 of identifier.
  EXPECT_EQ(Bytes(nodes[1].bytes.begin() + 10, nodes[1].bytes.end()), Pattern(65527, 6));
  EXPECT_EQ(LengthField(nodes[3].bytes), 65535);
  // The XMP identifier is 29 bytes, so the data starts at 4 + 29 = 33 and has 65535 - 2 - 29 =
  // 65504 bytes.
  EXPECT_EQ(Bytes(nodes[3].bytes.begin() + 33, nodes[3].bytes.end()), Pattern(65504, 7));
  // EXIF data and XMP were the only resources and have left the set, so nothing follows the
  // identifier: 14 bytes and the length field make 16.
  EXPECT_EQ(nodes[4].bytes, Segment(0xED, ByteBuilder().Text(kResourceID)));
  EXPECT_EQ(LengthField(nodes[4].bytes), 16);
}

TEST(JPEGMarkers, ContentTooLargeForItsSegmentsFailsBeforeAnythingLeavesTheSet) {
  // Each function overfills one kind of segment on top of the small EXIF resource that the loop
  // sets first.
  const std::vector<std::function<void(CJPEGFormat&)>> cases = {
      [](CJPEGFormat& f) {
        // One byte more than 255 chunks hold at 65519 bytes each; the chunk count is a single
        // byte, so a further chunk could not be stated.
        const Bytes profile(255 * 65519 + 1, 9);
        f.SetICCProfile(
            NewMemBlockFromBytes(static_cast<uint32_t>(profile.size()), profile.data()));
      },
      [](CJPEGFormat& f) { SetResource(f, ResourceID::kCaptionRecord, Pattern(65520, 1)); },
      [](CJPEGFormat& f) {
        f.SetMetadata(true);
        f.Flags()[kJPEGTextsFlag] = 1;
        // Texts are written in units of two bytes, so 40000 characters take 80000 bytes.
        f.SetText(0, UnicodeString(std::string(40000, 'x')));
      },
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(c);
    CJPEGFormat format;
    format.Flags()[kJPEGEXIFFlag] = format.Flags()[kJPEGImageResourcesFlag] = 1;
    SetResource(format, kEXIF, Pattern(10, 1));
    cases[c](format);
    EXPECT_THROW(format.MakeMarkerNodes(), Quellmark::OperationFailedException);
    // EXIF data would be the first to leave the set, so finding it here shows that the sizes were
    // checked before anything was taken out.
    EXPECT_TRUE(format.GetResources().HasResource(kEXIF));
  }
}

// Payload of a JFIF segment of version 1.2: the unit, a density each way, and a thumbnail of 0 by
// 0. It is 14 bytes, so Segment gives it a length of 16.
ByteBuilder JFIF(int unit, int across, int down) {
  return ByteBuilder().Text(kJFIFID).U8(1).U8(2).U8(unit).U16(across).U16(down).U8(0).U8(0);
}

// The resolution that other programs read from a file's JFIF segment, per inch or per centimetre;
// none where the segment gives only the shape of a pixel, or cannot be read, which never fails
// the read.
TEST(JPEGMarkers, TheJFIFSegmentStatesTheResolutionEachWay) {
  constexpr int32_t kInches = ResolutionInfo::kInches, kCentimetres = ResolutionInfo::kCentimetres;
  using Stated = StatedResolution;
  const struct {
    const char* name;
    std::vector<Bytes> segments;
    // The density as it stands in the segment, even with a unit or a zero that states no
    // resolution; a segment that cannot be read leaves the default.
    JFIFDensity density;
    // Dots per inch whatever the unit: 118 per centimetre is 118 * 2.54 = 299.72. The largest
    // value is 0x7FFFFFFF / 65536, a little under 32768, so 65535 per centimetre, about 166459 per
    // inch, is held to it, while 12900 becomes 32766 and fits.
    std::optional<Stated> stated;
  } cases[] = {
      {"per inch", {Segment(0xE0, JFIF(1, 300, 150))}, {1, 300, 150}, Stated{300, 150, kInches}},
      {"per centimetre",
       {Segment(0xE0, JFIF(2, 118, 59))},
       {2, 118, 59},
       Stated{299.72, 149.86, kCentimetres}},
      {"the least", {Segment(0xE0, JFIF(1, 1, 1))}, {1, 1, 1}, Stated{1, 1, kInches}},
      {"beyond what a document holds",
       {Segment(0xE0, JFIF(2, 65535, 12900))},
       {2, 65535, 12900},
       Stated{0x7FFFFFFF / 65536.0, 32766, kCentimetres}},
      {"an aspect ratio", {Segment(0xE0, JFIF(0, 2, 1))}, {0, 2, 1}, {}},
      {"a unit that means nothing", {Segment(0xE0, JFIF(3, 300, 300))}, {3, 300, 300}, {}},
      {"no density across", {Segment(0xE0, JFIF(1, 0, 300))}, {1, 0, 300}, {}},
      {"no density down", {Segment(0xE0, JFIF(2, 300, 0))}, {2, 300, 0}, {}},
      {"no size of a thumbnail",
       {Segment(0xE0, ByteBuilder().Text(kJFIFID).U8(1).U8(2).U8(1).U16(72).U16(96))},
       {1, 72, 96},
       Stated{72, 96, kInches}},
      {"cut short in its densities",
       {Segment(0xE0, ByteBuilder().Text(kJFIFID).U8(1).U8(2).U8(1).U16(300).U8(1))},
       {},
       {}},
      {"another identifier",
       {Segment(0xE0, ByteBuilder().Text(std::string_view("JFXX\0", 5)).U8(0x10).U16(300))},
       {},
       {}},
      {"none", {}, {}, {}},
      {"two, of which the last holds",
       {Segment(0xE0, JFIF(1, 300, 300)), Segment(0xE0, JFIF(1, 200, 100))},
       {1, 200, 100},
       Stated{200, 100, kInches}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CJPEGFormat format;
    ReadHeader(FileWith(c.segments), format);
    // The image's width shows that the read went on past the spliced segments to the frame, even
    // where one of them was cut short.
    EXPECT_EQ(format.GetColumns(), 8);
    EXPECT_EQ(format.GetDensity(), c.density);
    ExpectStated(format.GetDensity().GetResolution(), c.stated);
  }
}

// A write states a document's resolution in whole dots per inch, 1 to 65535 each way, whatever
// the resolution resource holds; one that is not above 0 either way, as a picture states none, is
// only square pixels.
TEST(JPEGMarkers, AWriteStatesTheResolutionInWholeDotsPerInch) {
  // Takes raw 16.16 fixed-point values, so that a case can state fractions and values below zero.
  const auto resolution = [](int32_t across, int32_t down) {
    ResolutionInfo info;
    info.horizontal = across;
    info.vertical = down;
    return info;
  };
  const struct {
    ResolutionInfo resolution;
    // Rounding comes before the limits: 299.5 gives 300, 72 + 0x7FFF / 65536 stays 72, and 0.4
    // would round to 0 but is raised to 1. The largest value, just under 32768, rounds up to
    // 32768. Where either value is 0 or less, both are dropped for unit 0 with 100 by 100.
    JFIFDensity density;
  } cases[] = {
      {resolution(300 << 16, 150 << 16), {1, 300, 150}},
      {resolution(72 << 16, (72 << 16) + 0x7FFF), {1, 72, 72}},  // halves round up
      {resolution((299 << 16) + 0x8000, (149 << 16) + 0x8000), {1, 300, 150}},
      {resolution(1, 0x6666), {1, 1, 1}},  // 0.4 dots per inch
      {resolution(0x7FFFFFFF, 1), {1, 32768, 1}},
      {resolution(0, 0), {0, 100, 100}},
      {resolution(300 << 16, -(5 << 16)), {0, 100, 100}},
      {resolution(-1, 300 << 16), {0, 100, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resolution.horizontal);
    const JFIFDensity density = JFIFDensity::PerInch(c.resolution);
    EXPECT_EQ(density, c.density);
    CJPEGFormat format;
    format.SetDensity(density);
    // The JFIF segment is the first node even in a format with nothing else set.
    EXPECT_EQ(format.MakeMarkerNodes()[0].bytes,
              Segment(0xE0, JFIF(c.density.unit, c.density.horizontal, c.density.vertical)));
  }
}

// The identifier, here without a zero at its end, and a first record: tag 1, a length of 4, and
// the value 77, which a read reports as the stored quality. Tests append further records to it.
ByteBuilder Ducky() { return ByteBuilder().Text("Ducky").U16(1).U16(4).U32(77); }
// An EXIF segment comes back byte for byte however often it is read and written, whichever
// program wrote it, and the document's resource holds the data whole, zeros at its end included.
TEST(JPEGMarkers, ExifSegmentsComeBackAsTheyWereRead) {
  const auto exifSegment = [](const Bytes& payload) {
    return Segment(0xE1, ByteBuilder().Text(std::string_view("Exif\0\0", 6)).Append(payload));
  };
  // Takes the data by value, so the zeros go onto a copy and the cases can share one original.
  const auto withZeros = [](Bytes data, size_t count) {
    data.insert(data.end(), count, 0);
    return data;
  };
  const Bytes data = Pattern(24, 1);
  const struct {
    const char* name;
    Bytes payload;
  } cases[] = {
      {"another program's", data},
      {"an earlier write's, two zeros after the data", withZeros(data, 2)},
      {"data that ends in a zero offset", withZeros(data, 4)},
      {"one byte", {0}},
      {"as much as a segment holds", Pattern(CJPEGFormat::kMaxEXIFSize, 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes segment = exifSegment(c.payload);
    Bytes file = FileWith({segment});
    // Each round reads what the last one wrote, so a write that added or dropped bytes at the end
    // would drift further from the payload with each save.
    for (int save = 0; save < 3; ++save) {
      CJPEGFormat read;
      ReadMarkers(file, read);
      ASSERT_EQ(ResourceBytes(read, kEXIF), c.payload) << "save " << save;
      CJPEGFormat written;
      // Only the resources pass to a fresh format, so the segment written has to come from them
      // and not from anything else the read remembered.
      written.SetImageResources(read.GetImageResources());
      written.Flags()[kJPEGEXIFFlag] = 1;
      const std::vector<JPEGMarkerNode> nodes = written.MakeMarkerNodes();
      // The EXIF node follows the JFIF node.
      ASSERT_EQ(nodes[1].bytes, segment) << "save " << save;
      file = FileWith({nodes[1].bytes});
    }
  }
}

// The marker code is a parameter because EXIF data is also tried in APP3 segments, 0xE3, besides
// the usual APP1, 0xE1.
Bytes EXIFSegment(int code, const Bytes& data) {
  return Segment(code, ByteBuilder().Text(std::string_view("Exif\0\0", 6)).Append(data));
}

// Values are 16.16 fixed point: 72 << 16 is 72 dots per inch.
ResolutionInfo Resolution(int32_t across, int32_t down) {
  ResolutionInfo resolution;
  resolution.horizontal = across;
  resolution.vertical = down;
  return resolution;
}

// Where the JFIF segment states no resolution, the first EXIF segment's data does, in either
// byte order; where both state one, the JFIF segment's holds, but where it is the EXIF data's
// rounded to whole numbers, which the EXIF data states more finely.
TEST(JPEGMarkers, AFileTakesTheResolutionOfItsEXIFDataWhereItsJFIFSegmentStatesNone) {
  constexpr uint16_t kInches = ResolutionInfo::kInches, kCentimetres = ResolutionInfo::kCentimetres;
  using Stated = StatedResolution;
  const Bytes at300 = EXIFSegment(0xE1, EXIFResolutionData(false, 300, 1, 300, 1, 2));
  // Equal to 299.72 by 149.86 per inch, which rounds to 300 by 150. A JFIF segment of 300 by 150
  // per inch is therefore taken as this data's rounding, and the finer values hold.
  const Bytes perCentimetre = EXIFSegment(0xE1, EXIFResolutionData(true, 118, 1, 59, 1, 3));
  // Unit 1 is a TIFF structure's way of stating no unit. Such data states no resolution, yet it
  // still counts as the first EXIF segment, so a later one is not consulted in its place.
  const Bytes noUnit = EXIFSegment(0xE1, EXIFResolutionData(true, 300, 1, 300, 1, 1));
  const struct {
    const char* name;
    std::vector<Bytes> segments;
    std::optional<Stated> stated;
  } cases[] = {
      {"EXIF data alone", {at300}, Stated{300, 300, kInches}},
      {"EXIF data alone, per centimetre", {perCentimetre}, Stated{299.72, 149.86, kCentimetres}},
      {"in an APP3 segment",
       {EXIFSegment(0xE3, EXIFResolutionData(false, 96, 1, 96, 1, 2))},
       Stated{96, 96, kInches}},
      {"both", {Segment(0xE0, JFIF(1, 72, 72)), at300}, Stated{72, 72, kInches}},
      {"both, the JFIF segment's rounding the EXIF data's",
       {Segment(0xE0, JFIF(1, 300, 150)), perCentimetre},
       Stated{299.72, 149.86, kCentimetres}},
      {"both, EXIF first",
       {at300, Segment(0xE0, JFIF(2, 118, 59))},
       Stated{299.72, 149.86, kCentimetres}},
      {"a JFIF aspect ratio", {Segment(0xE0, JFIF(0, 1, 1)), at300}, Stated{300, 300, kInches}},
      {"a JFIF unit that means nothing",
       {Segment(0xE0, JFIF(3, 72, 72)), at300},
       Stated{300, 300, kInches}},
      {"a JFIF density of 0", {Segment(0xE0, JFIF(1, 72, 0)), at300}, Stated{300, 300, kInches}},
      {"two EXIF segments, of which the first holds", {noUnit, at300}, {}},
      // PIL, ImageMagick and vips read the APP1 segment's, wherever an APP3 segment stands.
      {"an APP3 segment before the APP1 one",
       {EXIFSegment(0xE3, EXIFResolutionData(false, 96, 1, 96, 1, 2)), at300},
       Stated{300, 300, kInches}},
      {"an APP3 segment after the APP1 one",
       {at300, EXIFSegment(0xE3, EXIFResolutionData(false, 96, 1, 96, 1, 2))},
       Stated{300, 300, kInches}},
      {"two APP3 segments, of which the first holds",
       {EXIFSegment(0xE3, EXIFResolutionData(false, 96, 1, 96, 1, 2)),
        EXIFSegment(0xE3, EXIFResolutionData(false, 72, 1, 72, 1, 2))},
       Stated{96, 96, kInches}},
      {"EXIF data of no unit", {Segment(0xE0, JFIF(0, 1, 1)), noUnit}, {}},
      {"EXIF data that is no TIFF structure", {EXIFSegment(0xE1, Pattern(40, 3))}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CJPEGFormat format;
    ReadHeader(FileWith(c.segments), format);
    // GetResolution weighs both sources, unlike the density's own resolution, which knows the JFIF
    // segment alone.
    ExpectStated(format.GetResolution(), c.stated);
  }
}

// A write states the document's resolution in the JFIF segment and, where the EXIF data after it
// states another, in that data's entries too; data that states the document's already, that a
// write without a resolution carries, or whose entries cannot state it, goes as it was read, and
// the format says which.
TEST(JPEGMarkers, AWriteStatesTheDocumentsResolutionInItsEXIFDataToo) {
  const auto usual = [](bool big, uint32_t across, uint32_t down, uint16_t unit) {
    return EXIFResolutionData(big, across, 1, down, 1, unit);
  };
  // The resolution that 118 per centimetre comes to in 16.16 fixed point: 299.72 * 65536 =
  // 19642449.92, rounded to 19642450. Cutting the fraction off would miss by one step and make the
  // case one of a different resolution.
  const int32_t perCentimetre = static_cast<int32_t>(std::lround(118 * 2.54 * 65536));
  const int32_t at254 = static_cast<int32_t>(std::lround(100 * 2.54 * 65536));
  // The offset of the values behind a table of 3 entries. A rational is two words of 4 bytes, so a
  // second one stands 8 bytes further on.
  constexpr uint32_t kAt = TIFFWordsAt(3);
  // Data without a unit entry is read as per inch, TIFF's default. With no entry to change, it
  // cannot be made to state that there is no unit, so a document of none leaves it as it was.
  const Bytes noUnit = TIFFData(false,
                                {{kTIFFXResolution, kTIFFRational, 1, TIFFWordsAt(2)},
                                 {kTIFFYResolution, kTIFFRational, 1, TIFFWordsAt(2) + 8}},
                                {300, 1, 300, 1});
  // 100 per centimetre is 254 per inch, the value of at254, so types other than the usual ones
  // still count as stating the document's resolution.
  const Bytes signedAndLong = TIFFData(true,
                                       {{kTIFFXResolution, kTIFFSignedRational, 1, kAt},
                                        {kTIFFYResolution, kTIFFSignedRational, 1, kAt + 8},
                                        {kTIFFResolutionUnit, kTIFFLong, 1, kTIFFCentimetres}},
                                       {100, 1, 100, 1});
  const Bytes unitTwice = TIFFData(false,
                                   {{kTIFFXResolution, kTIFFRational, 1, TIFFWordsAt(4)},
                                    {kTIFFResolutionUnit, kTIFFShort, 1, kTIFFInches},
                                    {kTIFFYResolution, kTIFFRational, 1, TIFFWordsAt(4) + 8},
                                    {kTIFFResolutionUnit, kTIFFShort, 1, kTIFFInches}},
                                   {300, 1, 150, 1});
  // X and Y point at the same rational, so the data can state one number for both: 300 by 300 is
  // written into it, while 300 by 150 is not and the data is kept.
  const Bytes shared = TIFFData(false,
                                {{kTIFFXResolution, kTIFFRational, 1, kAt},
                                 {kTIFFYResolution, kTIFFRational, 1, kAt},
                                 {kTIFFResolutionUnit, kTIFFShort, 1, kTIFFInches}},
                                {72, 1});
  // X is a SHORT with its value in the entry itself, so there is no rational to write a new
  // resolution into and the data goes out unchanged.
  const Bytes shortAcross = TIFFData(false,
                                     {{kTIFFXResolution, kTIFFShort, 1, 300},
                                      {kTIFFYResolution, kTIFFRational, 1, kAt},
                                      {kTIFFResolutionUnit, kTIFFShort, 1, kTIFFCentimetres}},
                                     {300, 1});
  const auto loneUnit = [](uint16_t unit) {
    return TIFFData(true, {{kTIFFResolutionUnit, kTIFFShort, 1, unit}}, {});
  };
  // A table that counts 5 entries and holds 3.
  Bytes overlong = usual(false, 300, 300, 2);
  // In little-endian data this is the low byte of the entry count, right behind the 8 bytes of the
  // TIFF header.
  overlong[8] = 5;
  const struct {
    const char* name;
    Bytes read;
    // Empty for a write whose resolution was never set, which is not the same as a document whose
    // resolution is 0 or less: the first leaves the EXIF data alone, the second has it state no
    // unit where it can.
    std::optional<ResolutionInfo> document;
    // Changed entries get a denominator of 1. Data is compared in fixed-point steps and not in
    // whole dots: 600/2 stays for a document of exactly 300, but becomes 300/1 for one that is
    // 1/65536 off.
    Bytes written;
    bool kept = false;  // the entries could not state the document's
  } cases[] = {
      {"the document's", usual(false, 300, 150, 2), Resolution(300 << 16, 150 << 16),
       usual(false, 300, 150, 2)},
      {"the document's, per centimetre", usual(true, 118, 118, 3),
       Resolution(perCentimetre, perCentimetre), usual(true, 118, 118, 3)},
      {"another", usual(false, 300, 300, 2), Resolution(72 << 16, 96 << 16),
       usual(false, 72, 96, 2)},
      {"another, big-endian, per centimetre", usual(true, 118, 59, 3),
       Resolution(300 << 16, 150 << 16), usual(true, 300, 150, 2)},
      {"the document's, as a fraction", EXIFResolutionData(false, 600, 2, 300, 1, 2),
       Resolution(300 << 16, 300 << 16), EXIFResolutionData(false, 600, 2, 300, 1, 2)},
      {"a little off the document's", EXIFResolutionData(false, 600, 2, 300, 1, 2),
       Resolution((300 << 16) + 1, 300 << 16), usual(false, 300, 300, 2)},
      {"one of no unit", usual(true, 300, 300, 1), Resolution(300 << 16, 300 << 16),
       usual(true, 300, 300, 2)},
      {"more than a document holds", usual(false, 40000, 300, 2),
       Resolution(kLargestResolution, 300 << 16), usual(false, 32768, 300, 2)},
      {"for a document of none", usual(false, 300, 300, 2), Resolution(0, 300 << 16),
       usual(false, 100, 100, 1)},
      {"none, for a document of none", usual(false, 300, 300, 1), Resolution(-1, -1),
       usual(false, 300, 300, 1)},
      {"no resolution entries", Pattern(40, 5), Resolution(72 << 16, 72 << 16), Pattern(40, 5)},
      {"a write that states no document", usual(false, 300, 300, 2), {}, usual(false, 300, 300, 2)},
      {"the document's, of no unit entry", noUnit, Resolution(300 << 16, 300 << 16), noUnit},
      {"the document's, in signed rationals and a LONG unit", signedAndLong,
       Resolution(at254, at254), signedAndLong},
      {"the document's, a tag twice", unitTwice, Resolution(300 << 16, 150 << 16), unitTwice},
      {"a rational that X and Y share", shared, Resolution(300 << 16, 150 << 16), shared, true},
      {"a rational that X and Y share, for one resolution", shared,
       Resolution(300 << 16, 300 << 16),
       TIFFData(false,
                {{kTIFFXResolution, kTIFFRational, 1, kAt},
                 {kTIFFYResolution, kTIFFRational, 1, kAt},
                 {kTIFFResolutionUnit, kTIFFShort, 1, kTIFFInches}},
                {300, 1})},
      {"a resolution of another type", shortAcross, Resolution(96 << 16, 96 << 16), shortAcross,
       true},
      {"no unit entry, for a document of none", noUnit, Resolution(0, 300 << 16), noUnit, true},
      {"a unit alone", loneUnit(3), Resolution(300 << 16, 150 << 16), loneUnit(2)},
      {"a unit alone, for a document of none", loneUnit(2), Resolution(0, 0), loneUnit(1)},
      {"the document's, in a table that runs past the end", overlong,
       Resolution(300 << 16, 300 << 16), overlong},
      {"another, in a table that runs past the end", overlong, Resolution(96 << 16, 96 << 16),
       overlong, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CJPEGFormat format;
    format.Flags()[kJPEGEXIFFlag] = 1;
    SetResource(format, kEXIF, c.read);
    if (c.document) format.SetResolution(*c.document);
    // Without a document resolution the JFIF segment is expected to carry the default density.
    const JFIFDensity density = c.document ? JFIFDensity::PerInch(*c.document) : JFIFDensity{};
    const std::vector<JPEGMarkerNode> nodes = format.MakeMarkerNodes();
    // Guards the three nodes indexed below: JFIF, EXIF and text.
    ASSERT_GE(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].bytes,
              Segment(0xE0, JFIF(density.unit, density.horizontal, density.vertical)));
    EXPECT_EQ(nodes[1].bytes, EXIFSegment(0xE1, c.written));
    EXPECT_EQ(nodes[2].bytes[1], 0xEC);
    EXPECT_EQ(format.KeptEXIFResolution(), c.kept);
    // Reading the expected bytes gives the reference, so the format has to report what its written
    // data really states, including where the data was kept as it was.
    const std::optional<ResolutionInfo> stated = ReadEXIFResolution(c.written);
    ASSERT_EQ(format.GetWrittenEXIFResolution().has_value(), stated.has_value());
    if (stated) {
      EXPECT_EQ(format.GetWrittenEXIFResolution()->horizontal, stated->horizontal);
    }
  }

  // Read back, both segments state the document's resolution.
  CJPEGFormat written;
  written.Flags()[kJPEGEXIFFlag] = 1;
  // The data states 300 and the document 72, so a read that finds 72 in both places shows that the
  // entries were rewritten.
  SetResource(written, kEXIF, usual(true, 300, 300, 2));
  written.SetResolution(Resolution(72 << 16, 72 << 16));
  CJPEGFormat read;
  ReadMarkers(FileWith(SegmentsOf(written.MakeMarkerNodes())), read);
  EXPECT_EQ(read.GetDensity(), (JFIFDensity{JFIFDensity::kPerInch, 72, 72}));
  EXPECT_EQ(ResourceBytes(read, kEXIF), usual(true, 72, 72, 2));
  ASSERT_TRUE(read.GetResolution());
  EXPECT_EQ(read.GetResolution()->horizontal, 72 << 16);
}

// A number and a count of one byte each stand between the identifier and the data.
ByteBuilder ICC(int number, int count, const Bytes& data) {
  return ByteBuilder().Text(kICCID).U8(number).U8(count).Append(data);
}
ByteBuilder Resources() { return ByteBuilder().Text(kResourceID); }
// Appends one image resource to the builder, taken by value so that calls can be nested. The
// header is the signature, the ID, an empty name padded to two bytes and the size; the data is
// padded to an even length that the size does not count: 5 bytes state 5 and take 6.
ByteBuilder Block(ByteBuilder bytes, int id, const Bytes& data) {
  bytes.Text("8BIM").U16(id).U16(0).U32(data.size()).Append(data);
  if (data.size() % 2) bytes.U8(0);
  return bytes;
}

// Chunks join by their numbers wherever they stand, and only as a whole set: each number from 1 to
// the count once, and one count in all of them.
TEST(JPEGMarkers, ProfileChunksJoinByTheirNumbersAsAWholeSet) {
  // The three lengths and seeds differ, so chunks joined in a wrong order or with one missing
  // cannot match the expected profile.
  const std::array<Bytes, 3> data{Pattern(20, 1), Pattern(30, 2), Pattern(7, 3)};
  const auto joined = [&](int count) {
    Bytes bytes;
    for (int number = 0; number < count; ++number)
      bytes.insert(bytes.end(), data[number].begin(), data[number].end());
    return bytes;
  };
  // Number and count of each chunk as it stands; its data is that of its number.
  using Chunks = std::vector<std::pair<int, int>>;
  const struct {
    const char* name;
    Chunks chunks;
    Bytes profile;
  } kCases[] = {
      {"one of one", {{1, 1}}, joined(1)},
      {"in order", {{1, 3}, {2, 3}, {3, 3}}, joined(3)},
      {"second first", {{2, 2}, {1, 2}}, joined(2)},
      {"2 1 3", {{2, 3}, {1, 3}, {3, 3}}, joined(3)},
      {"backwards", {{3, 3}, {2, 3}, {1, 3}}, joined(3)},
      {"a number twice", {{1, 2}, {1, 2}, {2, 2}}, {}},
      {"the whole set twice", {{1, 1}, {1, 1}}, {}},
      {"counts that disagree", {{1, 2}, {2, 3}}, {}},
      {"a number missing", {{1, 3}, {3, 3}}, {}},
      {"a number beyond the count", {{1, 2}, {2, 2}, {3, 2}}, {}},
      {"a number 0", {{0, 2}, {1, 2}, {2, 2}}, {}},
      {"a count of 0", {{1, 0}}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<Bytes> segments;
    for (const auto& [number, count] : c.chunks) {
      // Numbers outside 1 to 3, such as the 0 of one case, have no data of their own and borrow
      // the first piece, which also keeps the index within the array.
      const Bytes& bytes = number >= 1 && number <= 3 ? data[number - 1] : data[0];
      segments.push_back(Segment(0xE2, ICC(number, count, bytes)));
    }
    CJPEGFormat format;
    ReadMarkers(FileWith(segments), format);
    // For a set that is not whole the expected profile is empty: nothing of it is kept, not even
    // the chunks that do fit together.
    EXPECT_EQ(ProfileBytes(format), c.profile);
  }
  // Chunks of no data make no profile, even as a whole set.
  CJPEGFormat format;
  ReadMarkers(FileWith({Segment(0xE2, ICC(1, 2, {})), Segment(0xE2, ICC(2, 2, {}))}), format);
  EXPECT_FALSE(format.HasICCProfile());
  // The decoder keeps a segment as a chunk where the chunk set takes it: from its count on.
  for (const auto& [chunk, kept] : {std::pair{ICC(1, 1, {}).Bytes(), true},
                                    {ByteBuilder().Text(kICCID).U8(1).Bytes(), false}}) {
    // The callback's test gets the payload without marker and length. Identifier, number and count
    // make 14 bytes, enough for a chunk without data; the second payload ends after the number, at
    // 13.
    EXPECT_EQ(KeepJPEGMarker(chunk.data(), 0xE2, static_cast<int32_t>(chunk.size())), kept);
  }
}

// A write lays out a profile in chunks of 32000 bytes wherever 255 of them hold it, and a larger
// one in the fewest chunks that hold it, each of what a segment holds at most: 65535 bytes less the
// length field, the identifier, the number and the count.
TEST(JPEGMarkers, AProfileIsChunkedBy32000BytesWhere255ChunksHoldItAndElseByTheMostASegmentHolds) {
  const struct {
    int64_t size;
    // Chunk size, then chunk count. 255 * 32000 + 1 = 8160001 bytes no longer fit in 255 chunks of
    // 32000, and at 65519 each they need 125, since 124 hold 8124356. Empty where there is nothing
    // to write or 255 of the largest chunks are too few.
    std::optional<ICCChunking> chunking;
  } kCases[] = {
      {0, std::nullopt},
      {1, ICCChunking{32000, 1}},
      {32000, ICCChunking{32000, 1}},
      {32001, ICCChunking{32000, 2}},
      {255 * 32000, ICCChunking{32000, 255}},
      {255 * 32000 + 1, ICCChunking{65519, 125}},
      {254 * 65519 + 1, ICCChunking{65519, 255}},
      {255 * 65519, ICCChunking{65519, 255}},
      {255 * 65519 + 1, std::nullopt},
      {int64_t{1} << 40, std::nullopt},
  };
  for (const auto& [size, chunking] : kCases) {
    SCOPED_TRACE(size);
    EXPECT_EQ(ICCChunkingOf(size), chunking);
  }
  // 255 * 65519, the last size in the table that still has a chunking.
  EXPECT_EQ(CJPEGFormat::kMaxICCProfileSize, 16707345);
}

TEST(JPEGMarkers, DamagedMetadataNeverFailsTheReadAndKeepsWhatCameBefore) {
  struct Case {
    const char* name;
    std::vector<Bytes> segments;
    // Runs on the format after the read and states what has to survive of the segments as well as
    // what must be missing.
    std::function<void(const CJPEGFormat&)> check;
  };
  const Bytes one = Pattern(20, 1), two = Pattern(30, 2);
  const Case cases[] = {
      {"an ICC segment without a count is no chunk",
       {Segment(0xE2, ICC(1, 2, one)), Segment(0xE2, ByteBuilder().Text(kICCID).U8(2)),
        Segment(0xE2, ICC(2, 2, two))},
       [&](const CJPEGFormat& f) {
         // The segment without a count is not saved as a chunk, so it neither breaks the set nor
         // adds a second number 2: chunks 1 and 2 still join.
         Bytes joined = one;
         joined.insert(joined.end(), two.begin(), two.end());
         EXPECT_EQ(ProfileBytes(f), joined);
       }},
      {"a first ICC chunk numbered 2",
       {Segment(0xE2, ICC(2, 2, one))},
       [](const CJPEGFormat& f) { EXPECT_EQ(f.GetICCProfile().GetSize(), 0u); }},
      {"a text longer than its block",
       {Segment(0xEC, Ducky().U16(2).U16(400).U32(1).U16('a'))},
       [](const CJPEGFormat& f) {
         // The text record claims 400 bytes where 6 follow. The quality record before it still
         // holds, and the segment counts as metadata with the texts flag set, although no text
         // could be read.
         EXPECT_EQ(f.GetStoredQuality(), 77);
         EXPECT_TRUE(f.HasMetadata());
         EXPECT_EQ(f.Flags()[kJPEGTextsFlag], 1);
         EXPECT_TRUE(f.GetText(0).UTF16View().empty());
       }},
      {"a text count beyond its record",
       {Segment(0xEC, Ducky().U16(2).U16(6).U32(0x7FFFFFFF).U16('a').U16(0))},
       [](const CJPEGFormat& f) {
         // The record has room for one unit but claims 0x7FFFFFFF; doubled to bytes, that count is
         // more than a signed 32-bit integer holds, so it has to be checked before it is used as a
         // size.
         EXPECT_EQ(f.GetStoredQuality(), 77);
         EXPECT_TRUE(f.GetText(0).UTF16View().empty());
       }},
      {"a text record longer than its text",
       {Segment(0xEC, Ducky().U16(2).U16(10).U32(1).U16('a').U16(1).U16(4).U32(55).U16(0))},
       [](const CJPEGFormat& f) {
         // The record's length says 10, but its count and single unit take 6. The read goes on
         // after those 6, where it finds a whole quality record; following the length would land
         // on the value 55, past that record's tag and length.
         EXPECT_EQ(f.GetText(0), UnicodeString("a"));
         EXPECT_EQ(f.GetStoredQuality(), 55);  // read right after the text's units
       }},
      {"a resource beyond its segment",
       {Segment(0xED, Block(Resources(), 1028, one).Text("8BIM").U16(1061).U16(0).U32(900))},
       [&](const CJPEGFormat& f) {
         // The second resource claims 900 bytes and has none, so it is dropped, while the one
         // before it stays.
         EXPECT_EQ(ResourceBytes(f, ResourceID::kCaptionRecord), one);
         EXPECT_FALSE(f.GetResources().HasResource(static_cast<ResourceID>(1061)));
       }},
      {"a caption record whose caption runs past its data",
       {Segment(0xED, Block(Block(Resources(), 1028, DamagedCaptionRecord()), 1061, one))},
       [&](const CJPEGFormat& f) {
         // The caption's damage lies inside its own data and the resource's size is sound, so the
         // next resource is still found and read.
         EXPECT_FALSE(f.GetResources().HasResource(ResourceID::kCaptionRecord));
         EXPECT_EQ(ResourceBytes(f, static_cast<ResourceID>(1061)), one);
       }},
      {"odd resources not kept are passed over with their pad",
       {Segment(0xED, Block(Block(Block(Resources(), 1036, Pattern(3, 0)), 1028, Pattern(5, 1)),
                            1036, Pattern(1, 0)))},
       [](const CJPEGFormat& f) {
         // The resources of 3, 5 and 1 bytes each have a pad byte. Were the pad of the first not
         // skipped along with it, the signature of the caption record would be looked for one byte
         // too early.
         EXPECT_EQ(ResourceBytes(f, ResourceID::kCaptionRecord), Pattern(5, 1));
         EXPECT_FALSE(f.GetResources().HasResource(ResourceID::kThumbnail));
       }},
      {"a name beyond its segment",
       {Segment(0xED, Resources().Text("8BIM").U16(1028).U8(200).U8(0))},
       [](const CJPEGFormat& f) {
         // The name claims 200 bytes and one follows.
         EXPECT_FALSE(f.GetResources().HasResource(ResourceID::kCaptionRecord));
       }},
      {"two of EXIF and of XMP",
       {Segment(0xE1, ByteBuilder().Text(std::string_view("Exif\0\0", 6)).Append(one)),
        Segment(0xE1, ByteBuilder().Text(std::string_view("Exif\0\0", 6)).Append(two)),
        Segment(
            0xE1,
            ByteBuilder().Text(std::string_view("urn:galvorine:metadata:1.0/x\0", 29)).Append(one)),
        Segment(0xE1, ByteBuilder()
                          .Text(std::string_view("urn:galvorine:metadata:1.0/x\0", 29))
                          .Append(two))},
       [&](const CJPEGFormat& f) {
         // The two kinds differ: of several EXIF segments the first holds, of several XMP segments
         // the last.
         EXPECT_EQ(ResourceBytes(f, kEXIF), one);
         EXPECT_EQ(ResourceBytes(f, kXMP), two);
       }},
      {"another metadata identifier",
       {Segment(
           0xE1,
           ByteBuilder().Text(std::string_view("urn:galvorine:metadata:1.0/y\0", 29)).Append(one))},
       [](const CJPEGFormat& f) { EXPECT_FALSE(f.HasMetadata()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CJPEGFormat format;
    // ReadMarkers itself expects the decoder to succeed, so each case also checks that its
    // segments do not fail the read.
    ReadMarkers(FileWith(c.segments), format);
    c.check(format);
  }
}

}  // namespace
}  // namespace gvf
