/*
 * Builds small layered files in memory, spoils or extends them, and checks what
 * DocumentHeader::Read makes of them. The tests of the header go through HeaderOf, which also
 * checks the final stream position on each successful read. The last test stands apart and covers
 * the padding helpers with plain byte streams.
 */
#include "format/file/document_header.h"

#include <gmock/gmock.h>

#include "color/spaces/rgb_color_space.h"
#include "format/file/file_format.h"
#include "tests/support/byte_streams.h"
#include "tests/support/failures.h"
#include "tests/support/format_library.h"

namespace gvf {
namespace {

using fixture::Bytes;
using fixture::File;
using DocumentHeaderTest = FormatLibraryTest;

// Fails the test unless the stream is left at the layer section.
DocumentHeader HeaderOf(const File& file) {
  ByteSource source(file.Build());
  ImageResourceSet resources;
  DocumentHeader header = DocumentHeader::Read(source.stream, resources);
  // The sum is 26 bytes of file header, then a 4-byte length with the colour-mode data, then a
  // 4-byte length with the resources. A read that throws never gets here.
  EXPECT_EQ(source.stream.GetPosition(),
            26 + 4 + file.colorModeData.size() + 4 + file.BuildResources().size());
  return header;
}

TEST_F(DocumentHeaderTest, EachRefusalHasItsKey) {
  const struct {
    void (*spoil)(File&);
    const char* key;
  } cases[] = {
      {[](File& f) { f.signature = "8BM2"; }, "/NoMultidisk"},
      {[](File& f) { f.signature = "8BIM"; }, "/BadGalvorineType"},
      {[](File& f) { f.version = 2; }, "/ObsoleteGalvorine"},
      {[](File& f) { f.version = 4; }, "/BadGalvorineType"},
      {[](File& f) { f.claimedChannels = 0; }, "/UnknownFormat"},
      {[](File& f) { f.width = 30001; }, "/UnknownFormat"},
      {[](File& f) { f.height = 0; }, "/UnknownFormat"},
      {[](File& f) { f.mode = 10; }, "/BadColorMode"},
      {[](File& f) { f.mode = fixture::kBitmap; }, "/BadColorMode"},
      {[](File& f) { f.depth = 4; }, "/BadColorMode"},
      {[](File& f) { f.colorModeData.pop_back(); }, "/UnknownFormat"},
      {[](File& f) {
         // The bytes 1, 1 make 257, one more than a palette can hold.
         f.resources = {{1046, {1, 1}}};
       },
       "/UnknownFormat"},
      {[](File& f) {
         // This is -2. Only -1 stands for no transparent index; other negative values are refused.
         f.resources = {{1047, {0xFF, 0xFE}}};
       },
       "/UnknownFormat"},
      {[](File& f) {
         // Index 16 is just past the end of a table of 16 entries.
         f.resources = {{1046, {0, 16}}, {1047, {0, 16}}};
       },
       "/UnknownFormat"},
  };
  for (const auto& [spoil, key] : cases) {
    // A fresh file for each case, so that each refusal comes from one change alone.
    File file = PlainFile(fixture::kIndexed, 1);
    spoil(file);
    EXPECT_THAT(FailureKeyOf([&] { HeaderOf(file); }), testing::HasSubstr(key));
  }
}

TEST_F(DocumentHeaderTest, TakesPaletteResolutionAndWarningFromTheResources) {
  File file = PlainFile(fixture::kIndexed, 1);
  // The planes differ by one, so a mix-up of them would show: entry 5 has red 5, green 5 + 1 = 6
  // and blue 5 + 2 = 7.
  for (int i = 0; i < 768; ++i) file.colorModeData[i] = i % 256 + i / 256;
  // Without a count resource the table keeps its full size.
  EXPECT_EQ(HeaderOf(file).colorTable.GetCount(), 256);
  EXPECT_TRUE(HeaderOf(file).warning.IsEmpty());

  // Index 15 is the last that a count of 16 allows, the counterpart of the refused case above.
  file.resources = {{1046, {0, 16}},
                    {1047, {0, 15}},
                    fixture::ResolutionResource(300.5, 150),
                    fixture::VersionResource(true, 2)};
  const DocumentHeader header = HeaderOf(file);
  EXPECT_EQ(header.colorSpace, Teluvar::RGBColorSpace::Instance());
  EXPECT_EQ(header.colorTable.GetCount(), 16);
  EXPECT_EQ(header.colorTable.GetEntry(5), NativeQuad::FromRGB(5, 6, 7));
  // The palette held another colour here; the transparent index has overwritten it.
  EXPECT_EQ(header.colorTable.GetEntry(15), NativeQuad::FromRGB(255, 255, 255, 0));
  EXPECT_EQ(header.horizontalResolution, 300.5);
  EXPECT_EQ(header.verticalResolution, 150);
  EXPECT_EQ(header.warning.Format(),
            UnicodeString(u"This file was written by Writer.  It requires at least Reader to read "
                          u"it without losing information."));
}

TEST_F(DocumentHeaderTest, ColorModeDataIsToningOnlyAtDepth32AndEndsWhereItsLengthSays) {
  File file = PlainFile(fixture::kRGB, 3, 32);
  EXPECT_EQ(HeaderOf(file).toning, ToningOptions());

  const ToningOptions brighter = ToningOptions().WithExposureOffset(2);
  file.colorModeData = WrittenBytes([&](SWriteStream& stream) {
    brighter.WriteToning(stream);
    // Surplus bytes after the toning. The position check in HeaderOf fails if the reader stops
    // where the toning ends.
    stream.WriteZeros(6);
  });
  EXPECT_EQ(HeaderOf(file).toning.exposure, 2);

  // The same bytes at another depth are kept raw, surplus included.
  file.depth = 16;
  EXPECT_EQ(HeaderOf(file).colorModeData.GetSize(), file.colorModeData.size());
}

// Everything starts one byte into the stream, so counting from position 0 would give other
// results. With 3 bytes used the position is 4, yet one byte of padding is still due, as 3 rounds
// up to 4.
TEST(StreamAlignment, CountsFromTheGivenStart) {
  for (const auto& [used, aligned] : {std::pair{0, 0}, {1, 4}, {3, 4}, {4, 4}, {6, 8}}) {
    const Bytes bytes = WrittenBytes([count = used](SWriteStream& stream) {
      stream.WriteZeros(1 + count);
      PadToMultipleOf4(stream, 1);
    });
    EXPECT_EQ(std::ssize(bytes), 1 + aligned);
    ByteSource source(bytes);
    source.stream.Skip(1 + used);
    SkipToMultipleOf4(source.stream, 1);
    // The skip must pass exactly the padding that the writer added.
    EXPECT_EQ(source.stream.BytesLeft(), 0);
  }
}

}  // namespace
}  // namespace gvf
