/*
 * Drives the streaming writer through CWGalvorineFormat and compares the bytes that reach a
 * recording port with a file built by the fixture's File. The helpers keep the order that the
 * writer needs: records are added first, then each layer and at last the merged image go through
 * begin, a measuring pass, a switch of the plane writer, a writing pass with the same pixels, and
 * end. Other tests read noise back and check which error a misuse or a failed write raises.
 */
#include "format/streaming/fast_galvorine_writer.h"

#include "tests/support/format_library.h"
#include "tests/support/random.h"

namespace gvf {
namespace {

using namespace fixture;
using StreamedWriteTest = FormatLibraryTest;

// Rows that every encoder packs alike, each to another size: a run, and then no two bytes equal.
std::vector<Plane> MakePlanes(int count, int width, int height) {
  // Row y of a plane opens with 3 + y + plane equal bytes and then climbs by one: plane 0 starts
  // 2, 2, 2, 3, 4 and its next row 3, 3, 3, 3, 4. Swapped rows therefore change the packed sizes
  // as well as the bytes.
  std::vector<Plane> planes(count);
  for (int plane = 0; plane < count; ++plane) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x)
        planes[plane].push_back(plane * 50 + std::max(x, 2 + y + plane));
    }
  }
  return planes;
}

// Puts the bytes of one pixel side by side, plane after plane. The first plane's size sets the
// count, so no other may be shorter.
Bytes Interleaved(const std::vector<Plane>& planes) {
  Bytes bytes;
  for (size_t i = 0; i < planes[0].size(); ++i) {
    for (const Plane& plane : planes) bytes.push_back(plane[i]);
  }
  return bytes;
}

// In two bands, the lower one first. With `alphaFlag` the first plane is the transparency.
void SendPlanes(CWGalvorineFormat& front, const std::vector<Plane>& planes, int width,
                bool alphaFlag) {
  Bytes pixels = Interleaved(planes);
  const int rowBytes = width * planes.size();
  const int height = pixels.size() / rowBytes;
  // With 4 planes of width 30 a row takes 120 bytes, so the lower band starts at byte 120. The
  // planes need at least two rows, or the lower band would have no pixel to point at.
  for (const GRect& band : {GRect(0, 1, width, height), GRect(0, 0, width, 1)}) {
    PlaneReadRequest request(&pixels[band.top * rowBytes], band, rowBytes, planes.size());
    request.alphaFlag = alphaFlag;
    front.ReadNextPlanes(request);
  }
}

// ReadNextPlanes takes the pixels in both passes, and the Select call between them turns measuring
// into writing.
void WriteMerged(CWGalvorineFormat& front, const std::vector<Plane>& planes, bool alphaFlag) {
  front.BeginMergedImage();
  SendPlanes(front, planes, front.GetColumns(), alphaFlag);
  front.SelectMergedPlaneWriter();
  SendPlanes(front, planes, front.GetColumns(), alphaFlag);
  front.EndMergedImage();
}

// The planes must have the rect's size, but bands count from the layer's own corner, so a left
// edge of -2 does not show in a request.
void WriteLayer(CWGalvorineFormat& front, const GRect& rect, std::string_view name,
                const std::vector<Plane>& planes, bool alphaFlag) {
  front.BeginLayerPixels(rect, name);
  SendPlanes(front, planes, rect.Width(), alphaFlag);
  front.SelectLayerPlaneWriter();
  SendPlanes(front, planes, rect.Width(), alphaFlag);
  front.EndLayer();
}

void ExpectLayer(File& file, std::string name, const Rect& bounds, const std::vector<Plane>& colors,
                 const Plane& transparency) {
  Layer& layer = file.AddLayer(name, bounds, colors).AddChannel(kTransparency, transparency);
  ByteBuilder ranges;
  // Two values for each colour and four more: three colours give 2 * (3 + 2) = 10.
  for (size_t i = 0; i < 2 * (colors.size() + 2); ++i) ranges.U32(0xFFFF);
  layer.blendingRanges = ranges.Bytes();
}

TEST_F(StreamedWriteTest, WritesAFlatFileByteForByte) {
  File expected(kCMYK, 40, 5);
  expected.merged = MakePlanes(4, 40, 5);
  expected.resources = {ResolutionResource(300, 300), {1039, {1, 2, 3}}};

  RecordingPort port;
  // The format takes rows before columns, while File takes the width first.
  CWGalvorineFormat front(port, 5, 40, 300 << 16, ImageMode::kCMYK);
  front.BeginStreamedWrite(Bytes{1, 2, 3});
  WriteMerged(front, expected.merged, false);
  EXPECT_EQ(port.bytes, expected.Build());
}

TEST_F(StreamedWriteTest, WritesALayeredFileByteForByte) {
  // Sizes for which the layer info comes out even, since only the builder pads it.
  const std::vector<Plane> low = MakePlanes(4, 30, 3);
  const std::vector<Plane> high = MakePlanes(4, 21, 4);
  const std::vector<Plane> merged = MakePlanes(4, 40, 5);
  const std::string longName(300, 'n');
  File expected(kRGB, 40, 5);
  expected.resources = {ResolutionResource(72, 72)};
  // Sent without the alpha flag, so the transparency is the last plane, low[3]. The next layer is
  // sent with it and has its transparency in plane 0.
  ExpectLayer(expected, "Four", {-2, 1, 28, 4}, {low[0], low[1], low[2]}, low[3]);
  ExpectLayer(expected, longName.substr(0, 255), {5, 0, 26, 4}, {high[1], high[2], high[3]},
              high[0]);
  // The image has no channel for transparency, so the flagged plane 0 is passed over and merged[0]
  // does not reach the file.
  expected.merged = {merged[1], merged[2], merged[3]};

  RecordingPort port;
  CWGalvorineFormat front(port, 5, 40, 72 << 16, ImageMode::kRGB);
  front.BeginStreamedWrite({});
  front.AddStreamedLayer("Four");
  front.AddStreamedLayer(longName);
  WriteLayer(front, {-2, 1, 28, 4}, "Four", low, false);
  WriteLayer(front, {5, 0, 26, 4}, longName, high, true);
  WriteMerged(front, merged, true);
  EXPECT_EQ(port.bytes, expected.Build());
}

TEST_F(StreamedWriteTest, NoiseReadsBack) {
  // Noise hardly packs, so rows can come out longer than they went in: 999 bytes without runs need
  // 8 PackBits headers and take 1007.
  const std::vector<Plane> noise = {Random().Bytes(999 * 70)};
  RecordingPort port;
  CWGalvorineFormat front(port, 70, 999, 72 << 16, ImageMode::kGray);
  front.BeginStreamedWrite({});
  front.AddStreamedLayer("");
  WriteLayer(front, {0, 0, 999, 70}, "", {noise[0], noise[0]}, true);
  WriteMerged(front, noise, false);
  EXPECT_EQ(OpenedFile(port.bytes).ReadPlanes(0, 1), noise[0]);
}

TEST_F(StreamedWriteTest, ReportsMisuseAndFailedWrites) {
  RecordingPort port;
  for (const ImageMode mode :
       {ImageMode::kBitmap, ImageMode::kIndexed, ImageMode::kDuotone, ImageMode::kMultichannel}) {
    EXPECT_EQ(CWErrorOf([&] { CWGalvorineFormat(port, 2, 9, 0, mode).BeginStreamedWrite({}); }),
              CWError::kBadMode);
  }

  const GRect rect(0, 0, 9, 2);
  const std::vector<Plane> planes = MakePlanes(2, 9, 2);
  CWGalvorineFormat front(port, 2, 9, 0, ImageMode::kGray);
  front.BeginStreamedWrite({});
  EXPECT_EQ(CWErrorOf([&] { front.BeginLayerPixels(rect, "A"); }), CWError::kLayerNotAdded);
  front.AddStreamedLayer("A");
  // The record exists but its pixels do not. The refusal leaves the writer usable, as the layer is
  // written next.
  EXPECT_EQ(CWErrorOf([&] { front.BeginMergedImage(); }), CWError::kLayersUnfinished);
  WriteLayer(front, rect, "A", planes, false);
  EXPECT_EQ(CWErrorOf([&] { SendPlanes(front, planes, 9, false); }), CWError::kLayerNotAdded);

  front.BeginMergedImage();
  SendPlanes(front, {planes[0]}, 9, false);
  front.SelectMergedPlaneWriter();
  // The row sent first packs to another size than was measured: 4 equal bytes and 5 others take 8
  // bytes, but 5 equal and 4 others take 7.
  EXPECT_THROW(SendPlanes(front, {planes[1]}, 9, false), Quellmark::AssertionFailedException);
  SendPlanes(front, {planes[0]}, 9, false);
  // Writes fail only from here on, so the error has to come out of the completion of the file.
  port.failWrites = true;
  EXPECT_THROW(front.EndMergedImage(), DiskFullException);
}

}  // namespace
}  // namespace gvf
