/*
 * Checks how a file's header, resources and merged image are read through the front, from refusing
 * bad files to undoing a matte. The tests build a File in memory, spoil or extend it, open it with
 * OpenedFile and compare what the front reports. Most are tables of cases, with the file opened
 * afresh for each row so that no state carries over. IsComputed serves several tests as a probe:
 * whether the composite is computed reveals what the front concluded about the stored image.
 */
#include "format/library/cw_galvorine_format.h"

#include "tests/support/format_library.h"

namespace gvf {
namespace {

using namespace fixture;
using FrontTest = FormatLibraryTest;

// The file is opened and dropped at once, so the error reported is one raised by opening alone.
std::optional<CWError> OpenError(const Bytes& bytes) {
  return CWErrorOf([&] { OpenedFile opened(bytes); });
}

TEST_F(FrontTest, DescribesThePlanesOfEachMode) {
  // In these rows colors plus extras gives the plane count, and pixelBytes equals colors even for
  // 16-bit gray. Indexed stores two channels but has four planes, since its color counts as three,
  // and multichannel counts its five channels as extras.
  const struct {
    uint16_t mode;
    int channels, depth, hostMode, colors, extras, pixelBytes;
  } cases[] = {
      {kBitmap, 1, 1, 0, 1, 0, 1},  {kGray, 2, 16, 1, 1, 1, 1},        {kIndexed, 2, 8, 3, 3, 1, 3},
      {kRGB, 3, 8, 3, 3, 0, 3},     {kCMYK, 6, 8, 4, 4, 2, 4},         {kLab, 4, 8, 9, 3, 1, 3},
      {kDuotone, 1, 8, 8, 1, 0, 1}, {kMultichannel, 5, 8, 7, 0, 5, 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.mode);
    OpenedFile opened(PlainFile(row.mode, row.channels, row.depth));
    const CWGalvorineFormat& front = opened.front;
    EXPECT_FALSE(front.IsCompositeComputed());
    EXPECT_EQ(front.GetHostMode(), ImageMode{row.hostMode});
    EXPECT_EQ(front.GetStoredDepth(), row.depth);
    EXPECT_EQ(front.GetColorChannelCount(), row.colors);
    EXPECT_EQ(front.GetExtraChannelCount(), row.extras);
    EXPECT_EQ(front.GetPlaneCount(), row.colors + row.extras);
    EXPECT_EQ(front.GetBytesPerPixel(), row.pixelBytes);
    // The value is 72 in 16.16 fixed point: 72 times 65536.
    EXPECT_EQ(front.GetHorizontalResolution(), 0x480000);
  }
  // An unknown mode does not stop the file from opening. The error comes when the planes are asked
  // for.
  OpenedFile unknown(PlainFile(5, 1));
  EXPECT_EQ(CWErrorOf([&] { unknown.front.GetPlaneCount(); }), CWError::kBadMode);
}

TEST_F(FrontTest, HeaderSummarySaysHowFarAFileIsSupported) {
  // Mode and depth are judged together: a depth of 8 is still refused when the mode is unknown,
  // and 1 is accepted for bitmap but not for RGB.
  const struct {
    uint16_t mode, depth;
    bool modeOk, depthOk;
  } cases[] = {
      {kRGB, 32, true, true},    {kMultichannel, 8, true, true}, {kBitmap, 1, true, true},
      {kBitmap, 8, true, false}, {kRGB, 1, true, false},         {kGray, 4, true, false},
      {5, 8, false, false},      {12, 8, false, false},
  };
  for (const auto& row : cases) {
    OpenedFile opened(PlainFile(row.mode, 3, row.depth));
    bool signatureOk, modeOk, depthOk;
    int32_t depth;
    ImageMode mode;
    EXPECT_EQ(opened.front.GetHeaderSummary(&signatureOk, &modeOk, &depthOk, &depth, &mode),
              row.depthOk);
    EXPECT_EQ(std::tuple(signatureOk, modeOk, depthOk), std::tuple(true, row.modeOk, row.depthOk));
    // The reported depth is capped at 8, so 32 gives 8 while 4 and 1 stay as they are.
    EXPECT_EQ(depth, std::min<int>(row.depth, 8));
    EXPECT_EQ(mode, ImageMode{row.mode});

    // With only 29 bytes claimed the summary fails even on the signature. The flag was true from
    // the call before, so false shows that it was written, and the null arguments show that the
    // other results are optional.
    opened.port.claimedSize = 29;
    EXPECT_FALSE(opened.front.GetHeaderSummary(&signatureOk, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(signatureOk);
  }
}

TEST_F(FrontTest, RefusesWhatCannotBeHonoured) {
  const struct {
    void (*spoil)(File&);
    // Rows that name no error expect kBadLength.
    CWError error = CWError::kBadLength;
  } cases[] = {
      {[](File& f) { f.signature = "8BIM"; }, CWError::kBadSignature},
      {[](File& f) { f.version = 3; }, CWError::kBadSignature},
      {[](File& f) { f.width = 0; }},
      {[](File& f) { f.width = 0x80000000; }},
      {[](File& f) { f.claimedChannels = 2; }},
      {[](File& f) { f.claimedChannels = 65535; }},
      {[](File& f) { f.depth = 12; }},
      {[](File& f) { f.compression = kPackBitsInlineCounts; }},
      {[](File& f) { f.mode = kIndexed; }},
      {[](File& f) { f.resources = {{.id = 1, .claimedSize = 0xFFFFFFF4}}; }},
      {[](File& f) { f.resources = {{.id = 1, .claimedSize = 2}}; }},
  };
  for (const auto& row : cases) {
    // A fresh file for each row keeps one fault from hiding another.
    File file = PlainFile(kRGB, 3);
    row.spoil(file);
    EXPECT_EQ(OpenError(file.Build()), row.error) << &row - cases;
  }
  // These are byte offsets of length fields, not lengths. The first byte is the highest, so 0x7F
  // makes a huge positive length and 0xFF one that would be negative as a signed number.
  for (const int sectionLength : {26, 30, 34}) {
    for (const uint8_t highByte : {0x7F, 0xFF}) {
      Bytes bytes = PlainFile(kRGB, 3).Build();
      bytes[sectionLength] = highByte;
      EXPECT_EQ(OpenError(bytes), CWError::kBadLength) << sectionLength;
    }
  }
}

TEST_F(FrontTest, MergedTransparencyTakesANegativeLayerCountAndAnExtraChannel) {
  EXPECT_FALSE(OpenedFile(PlainFile(kRGB, 4)).front.HasLayers());
  for (const int channels : {3, 5}) {
    for (const bool negative : {false, true}) {
      File file = PlainFile(kRGB, channels);
      file.AddLayer("Layer");
      file.mergedHasTransparency = negative;
      OpenedFile opened(file);
      EXPECT_TRUE(opened.front.HasLayers());
      // Both signs are needed: five channels with a negative count report transparency, but three
      // channels have no extra one to hold it.
      EXPECT_EQ(opened.front.MergedHasTransparency(), negative && channels > 3);
    }
  }
}

TEST_F(FrontTest, FindsTheFirstResourceInTheFileButTheLastOfTheDocument) {
  for (File file : {PlainFile(kRGB, 3), PlainFile(kBitmap, 1, 1)}) {
    // ID 7 occurs three times with different data, so the value read tells which one was found: 1,
    // 2, 3 for the first and 5, 6 for the last.
    file.resources = {{7, {1, 2, 3}, "odd", "Zzzz"},
                      ResolutionResource(300, 150.5),
                      {7, {4}, "even"},
                      {7, {5, 6}}};
    OpenedFile opened(file);
    CWGalvorineFormat& front = opened.front;
    EXPECT_EQ(front.GetVerticalResolution(), 150.5 * 65536);

    // The position is set to a recognizable value, because the lookups below must leave the stream
    // where they found it.
    front.GetReader().GetStream().SetPosition(11);
    Bytes data(4);
    EXPECT_EQ(front.GetResourceSize(ResourceID{7}), 3u);
    EXPECT_TRUE(front.ReadResource(ResourceID{7}, data.data(), 3));
    // Asking for four bytes of a three-byte resource is an error, not a short read.
    EXPECT_EQ(CWErrorOf([&] { front.ReadResource(ResourceID{7}, data.data(), 4); }),
              CWError::kBadLength);
    EXPECT_FALSE(front.ReadICCProfile(data.data(), 4));
    // The fourth byte is still 0, so neither the refused read nor the absent profile wrote to the
    // buffer.
    EXPECT_EQ(data, (Bytes{1, 2, 3, 0}));
    EXPECT_EQ(front.GetDocumentResource(ResourceID{7}).GetByte(1), 6);
    EXPECT_EQ(front.GetReader().GetStream().GetPosition(), 11);
  }
}

TEST_F(FrontTest, ReadsNoFurtherThanAResourceReaches) {
  // Builds an ink list whose count may differ from the entries that follow it, each optionally led
  // by an ID.
  const auto inks = [](int claimed, int held, bool withIDs) {
    ByteBuilder out;
    out.U16(1).U16(claimed);
    for (int i = 0; i < held; ++i) {
      // IDs start at 100, so entry 1 is the one found as 101 below.
      if (withIDs) out.U32(100 + i);
      // Multiplying by 257 repeats a byte in both halves of 16 bits: entry 3 stores 0x0303, which
      // reads back as 3 in 8 bits.
      out.U16(0).U16(i * 257).U16(0).U16(0).U16(0);
    }
    return out.Bytes();
  };
  // The smaller of the claimed and held counts wins, and duotones stop at four. A claim of 0xFFFF
  // still gives one duotone color but no spot colors.
  for (const auto& [claimed, held, duotones, spots] :
       {std::array{6, 6, 4, 6}, {3, 2, 2, 2}, {1, 3, 1, 1}, {0xFFFF, 1, 1, 0}}) {
    File file = PlainFile(kDuotone, 1);
    file.resources = {{1005, {1, 2, 3, 4}},
                      {1066, inks(claimed, held, false)},
                      {1067, inks(claimed, held, true)}};
    OpenedFile opened(file);
    // Four bytes are too few for a resolution resource, so the resolution stays at 72.
    EXPECT_EQ(opened.front.GetHorizontalResolution(), 72 << 16);
    const DuotoneAltColors& colors = opened.front.GetDuotoneAltColors().value();
    ASSERT_EQ(colors.count, duotones);
    EXPECT_EQ(colors.colors[duotones - 1], SharedColor(duotones - 1, 0, 0));
    const SpotAltColorArray& array = opened.front.GetSpotAltColors();
    EXPECT_EQ(array.GetCount(), spots);
    EXPECT_EQ(array.Find(101), spots > 1 ? &array.GetEntry(1) : nullptr);
  }
}

// Makes one plane of constant value for each sample in the pixel, so the length of the pixel sets
// the number of channels.
File FilledFile(uint16_t mode, const Bytes& pixel, int height = 8) {
  File file = PlainFile(mode, 0, 8, 8, height);
  for (const uint8_t sample : pixel) file.merged.push_back(Plane(8 * height, sample));
  return file;
}

bool IsComputed(const File& file, bool fast = true) {
  return OpenedFile(file, fast).front.IsCompositeComputed();
}

TEST_F(FrontTest, ABlankMergedImageIsAPlaceholderUnlessTheFileSaysOtherwise) {
  // An extra RGB channel of 9 does not count against blankness, while gray 254 is already an
  // image. White differs by mode, as with 255, 128, 128 for Lab.
  const struct {
    uint16_t mode;
    Bytes stored;
    bool blank;
  } cases[] = {
      {kRGB, {255, 255, 255, 9}, true},  {kRGB, {0, 0, 0}, true},
      {kRGB, {255, 255, 0}, false},      {kGray, {254}, false},
      {kCMYK, {255, 255, 255, 0}, true}, {kCMYK, {255, 255, 255, 255}, true},
      {kCMYK, {0, 0, 0, 0}, false},      {kLab, {255, 128, 128}, true},
      {kLab, {0, 0, 0}, false},          {kDuotone, {255}, true},
      {kMultichannel, {0, 9}, true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(&row - cases);
    File file = FilledFile(row.mode, row.stored);
    EXPECT_EQ(IsComputed(file), row.blank);
    // The version resource overrules the pixels. The flag is chosen against what they suggest, so
    // each expected answer is the reverse of the one above.
    file.resources = {VersionResource(row.blank)};
    EXPECT_EQ(IsComputed(file), !row.blank);
  }
}

TEST_F(FrontTest, SamplesOnlyRowsThatHaveAnotherBelowThem) {
  for (const auto& [height, sampled] :
       {std::pair{8, std::vector{0, 2, 4, 6}}, {4, {0, 1, 2}}, {2, {0}}, {1, {}}}) {
    std::vector<int> seen;
    for (int row = 0; row < height; ++row) {
      File file = FilledFile(kGray, {255}, height);
      // One differing sample in the last column of a white image. If its row is looked at, the
      // image is no longer blank and the composite is not computed.
      file.merged[0][row * 8 + 7] = 100;
      if (!IsComputed(file)) seen.push_back(row);
    }
    EXPECT_EQ(seen, sampled);
  }
}

TEST_F(FrontTest, ChoosesTheCompositeByModeDepthAndWish) {
  EXPECT_TRUE(IsComputed(PlainFile(kRGB, 3, 32)));
  // Indexed and bitmap files keep their stored image although the resource denies it and the fast
  // composite is off. It still does not count as real.
  for (File file : {PlainFile(kIndexed, 1), PlainFile(kBitmap, 1, 1)}) {
    file.resources = {VersionResource(false)};
    OpenedFile opened(file, /*fastComposite=*/false);
    EXPECT_FALSE(opened.front.IsCompositeComputed());
    EXPECT_FALSE(opened.front.IsCompositeReal());
  }

  OpenedFile opened(PlainFile(kRGB, 6), /*fastComposite=*/false);
  EXPECT_EQ(opened.front.GetPlaneCount(), 4);
  opened.front.SetFastComposite(true);
  EXPECT_TRUE(opened.front.IsStoredCompositeReal());
  // After the fast composite is switched on, asking for a computed one does not change the answer
  // for this file.
  opened.front.SetComputedComposite(true);
  EXPECT_FALSE(opened.front.IsCompositeComputed());
}

TEST_F(FrontTest, RemovesTheMatteOnlyWhenStraightColorsAreAskedFor) {
  const auto read = [](uint16_t mode, const std::vector<Plane>& planes, int first,
                       AlphaHandling handling = AlphaHandling::kConvert, bool matted = false) {
    File file(mode, 3, 1);
    file.merged = planes;
    file.resources = {VersionResource(true)};
    file.AddLayer("Layer");
    file.mergedHasTransparency = true;
    return OpenedFile(file).ReadPlanes(first, planes.size() - first, handling, matted);
  };
  const Plane color = {200, 200, 20};
  const Plane alpha = {100, 0, 100};
  const Bytes stored = {200, 200, 20, 100, 0, 100};
  // With alpha 100 the white share is 155, so 200 becomes (200 - 155) * 255 / 100, about 115. The
  // sample 20 lies below that share and stops at 0, and alpha 0 leaves its color as stored.
  EXPECT_EQ(read(kGray, {color, alpha}, 0), (Bytes{115, 200, 0, 100, 0, 100}));
  EXPECT_EQ(read(kGray, {color, alpha}, 0, AlphaHandling::kAsSource), stored);
  EXPECT_EQ(read(kGray, {color, alpha}, 0, AlphaHandling::kConvert, true), stored);
  // Lab planes come back unchanged even when straight colors are asked for.
  EXPECT_EQ(read(kLab, {color, color, color, alpha}, 2), stored);
  // CMYK gives the gray results inverted: 255 - 115 is 140, 255 - 200 is 55 and 255 - 0 is 255.
  EXPECT_EQ(read(kCMYK, {color, color, color, color, alpha}, 3),
            (Bytes{140, 55, 255, 100, 0, 100}));
}

}  // namespace
}  // namespace gvf
