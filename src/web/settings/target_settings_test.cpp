/*
 * Pins down how export settings are repaired, stored and read back, in three forms: action
 * descriptors, versioned byte streams and image resources of a document. Several byte layouts are
 * written out by hand, because a plain round trip would still pass if writer and reader changed
 * together. Single records are tested first, then the maps that hold one record per group ID and
 * answer with group 0 for a group they lack. Palette providers register themselves in state
 * outside the settings objects, so one that outlives its test would change what later tests store.
 */
#include "web/settings/target_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "document/image/image.h"
#include "format/resources/image_resource_set.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "streams/descriptors/descriptor_io.h"
#include "tests/support/byte_streams.h"
#include "tests/support/pixel_storage.h"
#include "web/settings/optimization_settings.h"
#include "web/settings/settings_resources.h"

namespace gvf {
namespace {

// These numbers are part of the stored form: the hand-built streams below write them straight into
// the format field, so renumbering would break data that is already saved.
constexpr int32_t kGIF = 0;
constexpr int32_t kJPEG = 1;
constexpr int32_t kPNG24 = 3;
constexpr int32_t kWBMP = 9;

// Takes whatever has a const WriteToStream; the tests pass single records, whole maps and zoned
// sets.
template <class Settings>
std::vector<uint8_t> StreamOf(const Settings& settings) {
  return WrittenBytes([&](SWriteStream& stream) { settings.WriteToStream(stream); });
}

TargetSettings ReadTarget(const std::vector<uint8_t>& bytes) {
  // The stream belongs to the local source, so the record has to be read completely before this
  // function returns.
  ByteSource source(bytes);
  return TargetSettings(source.Stream());
}

// Builds a descriptor with the format as its one key, so that every other value a test sees must
// come from the defaults of that format. The format goes in by name, which also lets a test ask
// for one that the settings do not support.
TActionDescriptor FormatOnly(const char* format) {
  TActionDescriptor d(ActionKey("TargetSettings"));
  PutFileFormat(d, "fileFormat", FileFormatFromKey(format));
  return d;
}

// Taken from ColorTable itself, so that the layout checks below cover the settings record and do
// not fail when the table's own format changes.
std::vector<uint8_t> EmptyColorTableBytes() {
  return WrittenBytes([](SWriteStream& stream) { ColorTable().WriteBinary(stream); });
}

// Gives a GIF record with many values moved off their defaults, so that a swapped or lost field
// shows up in a comparison. The values stay within the GIF limits, such as 64 colours against a
// maximum of 256; otherwise the repair on copying or reading would alter them and equality checks
// would fail.
TargetSettings DistinctGIF() {
  TargetSettings s = TargetSettings::DefaultsForGIF();
  s.transparency = false;
  s.interlaced = true;
  s.autoReduce = true;
  s.rolloverMasterPalette = true;
  s.webShiftPercent = 12;
  s.numColors = 64;
  s.quality = 33;
  s.ditherAlgorithm = 2;
  s.ditherPercent = 70;
  s.reductionAlgorithm = 5;
  s.matteColor = NativeQuad::FromRGB(0x10, 0x20, 0x30, 0x80);
  s.SetZonedInfo(ZonedInfoSet::kDither, 7, 25, true, false);
  s.colorTableControl.Lock(NativeQuad::FromRGB(1, 2, 3));
  return s;
}

// The copy constructor fits the colour count to the format, while assignment takes it over
// unchanged. A fresh record has 257 colours: a copy marked as GIF comes down to 256, a PNG24 copy
// keeps 257, and a WBMP copy raises 1 to 2. Passing a record by value can therefore change it.
TEST(TargetSettings, RepairsByFormatOnCopyButNotOnAssignment) {
  TargetSettings gif;
  EXPECT_EQ(gif.numColors, 257);
  gif.fileFormat = kGIF;
  EXPECT_EQ(TargetSettings(gif).numColors, 256);
  TargetSettings assigned;
  assigned = gif;
  EXPECT_EQ(assigned.numColors, 257);

  TargetSettings png24;
  png24.fileFormat = kPNG24;
  EXPECT_EQ(TargetSettings(png24).numColors, 257);

  for (const auto& [colors, repaired] : {std::pair{256, 256}, std::pair{1, 2}}) {
    TargetSettings wbmp = TargetSettings::DefaultsForWBMP();
    wbmp.numColors = colors;
    wbmp.reductionAlgorithm = 1;
    EXPECT_EQ(TargetSettings(wbmp).numColors, repaired);
    // Reading repairs more than copying is shown to do here: the reduction algorithm was set to 1,
    // and for this format it comes back as 9.
    const TargetSettings read = ReadTarget(StreamOf(wbmp));
    EXPECT_EQ(read.reductionAlgorithm, 9);
    EXPECT_EQ(read.fileFormat, kWBMP);
  }
}

TEST(TargetSettings, DescriptorKeysOverTheFormatDefaults) {
  const TargetSettings jpeg(FormatOnly("JPEG"));
  EXPECT_EQ(jpeg.fileFormat, kJPEG);
  EXPECT_EQ(jpeg.quality, 60);
  EXPECT_TRUE(jpeg.optimized);
  EXPECT_EQ(jpeg.ditherAlgorithm, 1);
  EXPECT_EQ(jpeg.reductionAlgorithm, 1);
  EXPECT_FALSE(jpeg.transparency);

  TActionDescriptor gif = FormatOnly("GIF");
  // A key that is present replaces the default and is then brought into range: 300 colours become
  // 256 for GIF, and a blur of 3.5 becomes 2.0 below.
  gif.PutInteger("numColors", 300);
  EXPECT_EQ(TargetSettings(gif).numColors, 256);
  TActionDescriptor blurred = FormatOnly("JPEG");
  blurred.PutDouble("blurAmount", 3.5);
  EXPECT_EQ(TargetSettings(blurred).blurAmount, 2.0F);
  // A format name that the settings do not support ends as GIF instead of failing.
  EXPECT_EQ(TargetSettings(FormatOnly("SWF")).fileFormat, kGIF);

  // Options of the format stand under its name, and only when there are some.
  TargetSettings withOptions = TargetSettings::DefaultsForJPEG();
  EXPECT_FALSE(withOptions.ToDescriptor().HasKey("JPEG"));
  TActionDescriptor options(ActionKey("JPEGOptions"));
  options.PutInteger("scans", 3);
  withOptions.SetFormatOptions(options);
  EXPECT_EQ(withOptions.ToDescriptor().GetDescriptor("JPEG"), options);
  EXPECT_EQ(ReadTarget(StreamOf(withOptions)), withOptions);

  TActionDescriptor other(ActionKey("ColorTable"));
  // The braces matter: with parentheses, the statement would declare a new variable called other
  // instead of converting the descriptor, and nothing would throw. The refusal comes from the
  // descriptor's class, which is not TargetSettings.
  EXPECT_THROW(TargetSettings{other}, Quellmark::OperationFailedException);
}

TEST(TargetSettings, AnUnlistedFormatIsStoredAsNullAndReadsAsGIF) {
  // A default record has a format outside the known list. Storing it therefore loses that state:
  // the name becomes "null", and reading gives GIF both from the descriptor and from the stream.
  const TActionDescriptor stored = TargetSettings().ToDescriptor();
  const TActionValue format = stored.GetNormalizedValue("fileFormat");
  EXPECT_EQ(std::string(GetEnumValue(format).GetName()), "null");
  EXPECT_EQ(TargetSettings(stored).fileFormat, kGIF);
  const std::vector<uint8_t> bytes = StreamOf(TargetSettings());
  EXPECT_EQ(ReadTarget(bytes), TargetSettings::DefaultsForGIF());
}

TEST(TargetSettings, FixedFieldsLieAtTheirOffsets) {
  const TargetSettings s = DistinctGIF();
  // Fields that a GIF's descriptor does not hold, so that the fixed ones alone carry them.
  TargetSettings more = s;
  more.progressive = true;
  more.blurAmount = 0.5F;
  more.embedICCProfile = true;
  const std::vector<uint8_t> bytes = StreamOf(more);
  ByteBuilder fixed;
  // The stream opens with version 7 and the format, followed by eight one-byte flags, which makes
  // 16 bytes before the first integer field.
  fixed.U32(7).U32(kGIF);
  fixed.U8(0).U8(0).U8(1).U8(0).U8(1).U8(0).U8(0).U8(1);
  fixed.U32(12).U32(64).U32(33).U32(2).U32(70).U32(0).U32(1).U32(0).U32(5);
  // 0x3F000000 is the bit pattern of the float 0.5, and the matte colour is packed with its alpha
  // of 0x80 in the top byte.
  fixed.U32(0x3F000000).U32(0x80102030).U8(1);
  // The zoned block holds a count of 4 and then a pair of channel ID and amount per entry. Only
  // the third pair is set, to 7 and 25, and its two flags have no place here.
  fixed.U32(4).U32(-1).U32(0).U32(-1).U32(0).U32(7).U32(25).U32(-1).U32(0);
  fixed.Append(EmptyColorTableBytes());
  // One locked colour with its value, then a count of zero shift entries: the 12 bytes added in
  // the size check below.
  fixed.U32(1).U32(0xFF010203).U32(0);
  const std::vector<uint8_t>& expected = fixed.Bytes();
  // Must stop the test on failure, because the iterators below would otherwise run past the end of
  // the vector. The extra 4 bytes are the descriptor length that follows the fixed fields.
  ASSERT_GT(bytes.size(), expected.size() + 4);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + expected.size()), expected);
  // The 97 bytes are 16 for version, format and flags, 36 for nine integers, 9 for blur, matte and
  // the profile flag, and 36 for the zoned block.
  EXPECT_EQ(expected.size(), 97 + EmptyColorTableBytes().size() + 12);

  ByteSource rest(std::vector<uint8_t>(bytes.begin() + expected.size(), bytes.end()));
  const int32_t length = rest.Stream().ReadInt32();
  EXPECT_EQ(length, static_cast<int32_t>(bytes.size() - expected.size() - 4));
  // Equal to s and not to more: the descriptor lacks the three fields set on more alone, but it
  // does keep the zoned flag that the fixed block drops.
  EXPECT_EQ(TargetSettings(TActionDescriptor(rest.Stream())), s);

  // When a descriptor is present it decides the result, so the progressive flag, the blur and the
  // profile flag from the fixed bytes do not survive the full read.
  EXPECT_EQ(ReadTarget(bytes), s);
}

// The fixed fields of versions 3 to 7 with a GIF record, an empty table and control, and no
// descriptor.
std::vector<uint8_t> OlderStream(int32_t version, int32_t zonedCount = 4) {
  ByteBuilder b;
  b.U32(version).U32(kGIF);
  // Version 3 has 15 extra bytes between the format and the flags. They are filled with ones, so
  // that a reader failing to skip them would take wrong values for the fields behind them.
  if (version == 3) {
    for (int i = 0; i < 15; ++i) b.U8(1);
  }
  b.U8(1).U8(9).U8(1).U8(0).U8(1).U8(0).U8(9);
  if (version >= 5) b.U8(1);
  b.U32(10).U32(258).U32(30);
  // From version 5 on, the dither algorithm stands before its percentage. Older streams hold the
  // percentage alone, and the algorithm is then expected to be 1.
  if (version >= 5) {
    b.U32(2).U32(70);
  } else {
    b.U32(40);
  }
  b.U32(99).U32(1).U32(99).U32(0);
  if (version >= 5) b.U32(0x3F000000);
  b.U32(0xFF102030);
  if (version >= 6) b.U8(1);
  if (version >= 7) {
    b.U32(zonedCount);
    // Entry i gets channel i + 100 and amount i, so entry 3 must read as channel 103 with amount
    // 3, and an entry read from the wrong place is easy to tell.
    for (int32_t i = 0; i < zonedCount; ++i) b.U32(i + 100).U32(i);
  }
  b.Append(EmptyColorTableBytes());
  // Zero locked colours and zero shift entries. The word after them is the descriptor length,
  // which must stay last because the failure tests overwrite the final four bytes.
  b.U32(0).U32(0);
  b.U32(0);
  return b.Bytes();
}

TEST(TargetSettings, ReadsOlderVersions) {
  for (const int32_t version : {3, 5, 6, 7}) {
    SCOPED_TRACE(version);
    const TargetSettings s = ReadTarget(OlderStream(version));
    EXPECT_EQ(s.fileFormat, kGIF);
    EXPECT_TRUE(s.transparency && s.interlaced && s.autoReduce && s.progressive);
    EXPECT_EQ(s.rolloverMasterPalette, version >= 5);
    EXPECT_EQ(s.webShiftPercent, 10);
    // The stream says 258, so this also shows that the GIF limit is applied when reading old
    // versions.
    EXPECT_EQ(s.numColors, 256);
    EXPECT_EQ(s.quality, 30);
    EXPECT_EQ(s.ditherAlgorithm, version >= 5 ? 2 : 1);
    EXPECT_EQ(s.ditherPercent, version >= 5 ? 70 : 40);
    EXPECT_EQ(s.blurAmount, version >= 5 ? 0.5F : 0.0F);
    EXPECT_EQ(s.matteColor, NativeQuad::FromRGB(0x10, 0x20, 0x30));
    EXPECT_EQ(s.embedICCProfile, version >= 6);
    EXPECT_EQ(s.GetZonedInfo(3).channelID, version >= 7 ? 103 : -1);
  }

  // More zoned entries than four: the rest is read past.
  const TargetSettings six = ReadTarget(OlderStream(7, 6));
  EXPECT_EQ(six.GetZonedInfo(3), ZonedInfo(103, 3, false, false));
  EXPECT_EQ(six.quality, 30);

  TargetSettings jpeg = TargetSettings::DefaultsForJPEG();
  jpeg.quality = 91;
  ByteBuilder ten;
  // Version 10 has neither fixed fields nor a length: the descriptor follows the version number
  // directly.
  ten.U32(10).Append(
      WrittenBytes([&](SWriteStream& stream) { jpeg.ToDescriptor().Write(stream); }));
  EXPECT_EQ(ReadTarget(ten.Bytes()), jpeg);
}

TEST(TargetSettings, RefusesUnknownVersionsAndBadLengthsAndKeepsItsFields) {
  const TargetSettings before = DistinctGIF();
  std::vector<uint8_t> longer = OlderStream(7);
  // Changes the lowest byte of the final length from 0 to 0x40, announcing 64 bytes of descriptor
  // where none follow.
  longer[longer.size() - 1] = 0x40;
  std::vector<uint8_t> negative = OlderStream(7);
  // Setting all four bytes of the length to 0xFF makes it -1.
  std::memset(&negative[negative.size() - 4], 0xFF, 4);
  // A length shorter than the descriptor that follows it.
  std::vector<uint8_t> shorter = OlderStream(7);
  shorter.erase(shorter.end() - 4, shorter.end());
  const std::vector<uint8_t> descriptor = WrittenBytes(
      [](SWriteStream& stream) { TargetSettings::DefaultsForGIF().ToDescriptor().Write(stream); });
  shorter = ByteBuilder().Append(shorter).U32(4).Append(descriptor).Bytes();
  // Versions 4 and 8 are refused along with the two bad lengths. In the latter cases every fixed
  // field has already been read when the error is found, so the reader must not write into the
  // record until all has succeeded.
  for (const std::vector<uint8_t>& bytes : {ByteBuilder().U32(4).U32(0).Bytes(),
                                            ByteBuilder().U32(8).U32(0).Bytes(), longer, shorter}) {
    TargetSettings s = before;
    ByteSource source(bytes);
    EXPECT_THROW(s.ReadFromStream(source.Stream()), Quellmark::OperationFailedException);
    EXPECT_EQ(s, before);
  }
  // A negative length stands for no descriptor.
  EXPECT_EQ(ReadTarget(negative).quality, 30);
  // A cut stream fails in the stream layer.
  const std::vector<uint8_t> full = OlderStream(7);
  TargetSettings s = before;
  // Forty bytes end after the sixth of the nine integers: 16 bytes of version, format and flags,
  // then 24 more. By then several values have been read, and still none may reach the record.
  ByteSource cut(std::vector<uint8_t>(full.begin(), full.begin() + 40));
  EXPECT_ANY_THROW(s.ReadFromStream(cut.Stream()));
  EXPECT_EQ(s, before);
}

// Knows a single name and answers with one grey entry. A table of one entry is thus the
// provider's, and a table of two is the record's own.
class NamedPalettes : public TargetSettingsCLUTProvider {
 public:
  bool HasPalette(const UnicodeString& name) override { return name == UnicodeString("grey"); }
  void GetPalette(ColorTable& palette, const UnicodeString&) override {
    const NativeQuad colors[] = {NativeQuad::FromRGB(128, 128, 128)};
    palette = ColorTable(colors);
  }
};

TEST(TargetSettings, ANamedPaletteIsStoredFromTheProvider) {
  TargetSettings s = TargetSettings::DefaultsForGIF();
  // With reduction 7 the palette is looked up by name. If no provider is registered, the record's
  // own table is written and used instead.
  s.reductionAlgorithm = 7;
  s.namedPalette = UnicodeString("grey");
  const NativeQuad own[] = {NativeQuad::FromRGB(1, 1, 1), NativeQuad::FromRGB(2, 2, 2)};
  s.colorTable = ColorTable(own);
  EXPECT_EQ(ReadTarget(StreamOf(s)).colorTable.GetCount(), 2);
  EXPECT_EQ(s.BuildColorTable().GetCount(), 2);
  {
    // Constructing the provider is enough to register it and leaving the block removes it, so the
    // checks that need it must stay inside.
    NamedPalettes provider;
    ASSERT_TRUE(HasCLUTProvider());
    const TargetSettings read = ReadTarget(StreamOf(s));
    EXPECT_EQ(read.namedPalette, UnicodeString("grey"));
    ASSERT_EQ(read.colorTable.GetCount(), 1);
    EXPECT_EQ(read.colorTable.GetEntry(0), NativeQuad::FromRGB(128, 128, 128));
    EXPECT_EQ(s.BuildColorTable().GetCount(), 1);
  }
  EXPECT_FALSE(HasCLUTProvider());

  // The end of a provider that another has replaced still leaves none registered.
  auto older = std::make_unique<NamedPalettes>();
  const NamedPalettes newer;
  // The newer provider is still alive at this point, yet destroying the older one clears the
  // registration.
  older.reset();
  EXPECT_FALSE(HasCLUTProvider());
}

TEST(TargetSettings, TransparencyOffSetsTransparentRemapsAside) {
  const NativeQuad red = NativeQuad::FromRGB(255, 0, 0);
  const NativeQuad clear = NativeQuad::FromRGB(255, 0, 0, 0);
  TargetSettings s = TargetSettings::DefaultsForGIF();
  s.colorTableControl.SetShiftEntry(red, red, clear);
  s.transparencyDitherAlgorithm = 2;
  // Turning transparency off hides the remap without deleting it, so turning it on again brings
  // the same entry back. The transparency dither is reset to 0 as well.
  s.SetTransparency(false);
  EXPECT_FALSE(s.colorTableControl.HasTransparentRemap());
  EXPECT_EQ(s.transparencyDitherAlgorithm, 0);
  s.SetTransparency(true);
  EXPECT_EQ(s.colorTableControl.GetShiftEntries(), (std::vector<ShiftEntry>{{red, red, clear}}));
  EXPECT_EQ(s.colorTableControl.GetLockedColors(), std::vector<NativeQuad>{red});
}

// An 'mtar' resource with two colours, white locked, and the given fields.
std::vector<uint8_t> LegacyTarget(int32_t format, int32_t webShift, int32_t reduction,
                                  const std::u16string& palette = u"") {
  ByteBuilder target;
  target.U32(1).U32(format);
  for (int i = 0; i < 15; ++i) target.U8(0);
  target.U8(1).U8(0).U8(1).U8(0).U8(0).U8(0).U8(0);
  target.U32(webShift).U32(128).U32(20).U32(60).U32(0).U32(0).U32(0).U32(reduction);
  // Only a record with reduction 7 holds a palette name: a count of UTF-16 units, then each unit
  // with its high byte first.
  if (reduction == 7) {
    target.U32(static_cast<uint32_t>(palette.size()));
    for (const char16_t unit : palette) target.U8(unit >> 8).U8(unit & 0xFF);
  }
  // The 3 is followed by that many filler bytes, which the reader has to step over to reach the
  // colour count.
  target.U32(0xFFFFFFFF).U32(3).U8(9).U8(9).U8(9);
  target.U32(2).U32(0xFF000000).U32(0xFFFFFFFF);
  // The colour list and the lock flags always fill 256 slots whatever the count says, so the
  // unused ones are padded here.
  for (int i = 2; i < 256; ++i) target.U32(0xFF000000);
  target.U8(0).U8(1);
  for (int i = 2; i < 256; ++i) target.U8(0);
  target.U8(1);
  return target.Bytes();
}

TEST(TargetSettings, ReadsTheOlderResources) {
  const std::vector<uint8_t> target = LegacyTarget(kGIF, 15, 6);
  ByteBuilder shifts;
  shifts.U32(0).U32(1).U32(0xFF000000).U32(0xFF000000).U32(0x00000000);

  ImageResourceSet resources;
  resources.AddPluginResource(FourCC("mtar"), ImageResourceData(target));
  resources.AddPluginResource(FourCC("mshi"), ImageResourceData(shifts.Bytes()));
  const TargetSettings s = TargetSettings::ReadLegacyResources(resources);
  // The stored web shift is multiplied by 100 and divided by 30: 15 gives 1500 / 30 = 50.
  EXPECT_EQ(s.webShiftPercent, 50);
  EXPECT_EQ(s.numColors, 128);
  EXPECT_EQ(s.ditherPercent, 60);
  EXPECT_EQ(s.reductionAlgorithm, 6);
  ASSERT_EQ(s.colorTable.GetCount(), 2);
  EXPECT_TRUE(s.colorTable.IsExact());
  const NativeQuad black = NativeQuad::FromRGB(0, 0, 0);
  const NativeQuad white = NativeQuad::FromRGB(255, 255, 255);
  // White is locked by its flag in the target resource. Black follows because the separate shift
  // resource remaps it.
  EXPECT_EQ(s.colorTableControl.GetLockedColors(), (std::vector<NativeQuad>{white, black}));
  EXPECT_EQ(s.colorTableControl.GetShiftEntries(),
            (std::vector<ShiftEntry>{{black, black, NativeQuad()}}));

  // A web shift whose hundredfold passes 32 bits, and a named palette that nothing provides.
  ImageResourceSet wide;
  wide.AddPluginResource(FourCC("mtar"),
                         ImageResourceData(LegacyTarget(kJPEG, 30'000'000, 7, u"grey")));
  const TargetSettings jpeg = TargetSettings::ReadLegacyResources(wide);
  // 30,000,000 times 100 is 3,000,000,000, above the signed 32-bit maximum of 2,147,483,647, so
  // the product needs a wider type although the result fits again after dividing by 30.
  EXPECT_EQ(jpeg.webShiftPercent, 100'000'000);
  // With no provider for the name, reduction 7 falls back to 6, while the name itself is kept.
  EXPECT_EQ(jpeg.reductionAlgorithm, 6);
  EXPECT_EQ(jpeg.namedPalette, UnicodeString("grey"));
}

TEST(ZonedInfo, StreamsDropTheFlagsAndDescriptorsKeepThem) {
  // An entry counts as active if it has a channel or at least one content flag; -1 stands for no
  // channel.
  EXPECT_FALSE(ZonedInfo().IsActive());
  EXPECT_TRUE(ZonedInfo(-1, 0, false, true).IsActive());
  EXPECT_TRUE(ZonedInfo(3, 0, false, false).IsActive());

  ZonedInfoSet set;
  set.Set(ZonedInfoSet::kLossy, ZonedInfo(12, 40, true, true));
  ByteSource source(StreamOf(set));
  ZonedInfoSet read;
  read.ReadFromStream(source.Stream());
  EXPECT_EQ(read.Get(ZonedInfoSet::kLossy), ZonedInfo(12, 40, false, false));
  // The two sets differ in their flags alone, so the ordering has to take the flags into account.
  EXPECT_LT(read, set);

  ZonedInfoSet described;
  described.ReadDescriptor(set.ToDescriptor());
  EXPECT_EQ(described, set);
  // Valid indices run from 0 to 3.
  EXPECT_THROW(set.Get(4), Quellmark::AssertionFailedException);
  EXPECT_THROW(set.DropMissingChannels(nullptr), Quellmark::NullPointerException);
}

using ZonedChannels = PixelStorageTest;

TEST_F(ZonedChannels, ChannelsThatTheDocumentLacksAreForgotten) {
  CImage image(10, 10);
  ChannelInfo info;
  info.id = image.NewChannelID();
  image.AddChannel(TiledChannel(image.GetBounds(), 0), info);
  const int32_t kept = static_cast<int32_t>(info.id);
  TargetSettings s = TargetSettings::DefaultsForJPEG();
  s.SetZonedInfo(ZonedInfoSet::kJPEGQuality, kept, 10, false, false);
  // This ID was never given to a channel of the image. Only the channel reference is dropped
  // later, and the amount of 20 and the flag remain.
  s.SetZonedInfo(ZonedInfoSet::kDither, kept + 1, 20, true, false);
  COptimizationSettings map(s);
  const COptimizationSettings before = map;
  map.DropMissingChannels(&image);
  EXPECT_EQ(map.GetTargetSettings(0).GetZonedInfo(ZonedInfoSet::kJPEGQuality).channelID, kept);
  EXPECT_EQ(map.GetTargetSettings(0).GetZonedInfo(ZonedInfoSet::kDither),
            ZonedInfo(-1, 20, true, false));
  // The copy taken earlier still has the old channel ID, so dropping channels from one map must
  // not reach another that was copied from it.
  EXPECT_EQ(before.GetTargetSettings(0), s);
}

TEST(OptimizationSettings, FallsBackToGroupZero) {
  COptimizationSettings map = DefaultOptimizationSettings();
  EXPECT_EQ(map.GetTargetSettings(42), TargetSettings());
  EXPECT_TRUE(map.HasTargetSettings(0));
  EXPECT_FALSE(map.HasTargetSettings(42));

  const TargetSettings jpeg = TargetSettings::DefaultsForJPEG();
  // Adding leaves an existing group alone, while SetTargetSettings stores its record; that is why
  // group 5 is still JPEG after the second add.
  map.AddTargetSettings(0, jpeg);
  EXPECT_EQ(map.GetTargetSettings(0), TargetSettings());
  map.SetTargetSettings(jpeg, 5);
  map.AddTargetSettings(5, TargetSettings());
  map.AddTargetSettings(9, TargetSettings::DefaultsForGIF());
  EXPECT_EQ(map.GetTargetSettings(5), jpeg);

  const COptimizationSettings shared = map;
  const COptimizationSettings untouched = map;
  // Group 0 survives even when the list of IDs to keep is empty, since lookups for missing groups
  // depend on it. Copies made before keep all three groups.
  map.PruneToGroupIDs({});
  EXPECT_EQ(map.GetCount(), 1);
  EXPECT_EQ(shared.GetCount(), 3);
  EXPECT_EQ(shared, untouched);
  EXPECT_NE(map, shared);
  EXPECT_TRUE(COptimizationSettingsRepLess(map, shared));
  EXPECT_EQ(DefaultOptimizationSettings().GetCount(), 1);
  // Removing by ID can take away group 0 too. After that no fallback is left, and a lookup fails
  // an assertion.
  EXPECT_EQ(map.RemoveTargetSettings(0), 1);
  EXPECT_THROW(map.GetTargetSettings(0), Quellmark::AssertionFailedException);
}

TEST(OptimizationSettings, StreamFormRoundTrips) {
  COptimizationSettings map(TargetSettings::DefaultsForJPEG());
  TargetSettings png24 = TargetSettings::DefaultsForPNG24();
  // Its default of -1 is stored, and read back within 0..100.
  png24.transparencyDitherAmount = 50;
  map.SetTargetSettings(png24, 3);
  // Group IDs may be negative, and the sign has to survive the stream.
  map.SetTargetSettings(DistinctGIF(), -2);
  ByteSource source(StreamOf(map));
  EXPECT_EQ(COptimizationSettings(source.Stream()), map);

  // The map of a new document, whose default record has no format of its own.
  ByteSource fresh(StreamOf(COptimizationSettings()));
  const COptimizationSettings read(fresh.Stream());
  EXPECT_EQ(read.GetTargetSettings(0), TargetSettings::DefaultsForGIF());

  ByteSource empty(ByteBuilder().U32(0).Bytes());
  const COptimizationSettings none(empty.Stream());
  // An empty stream gives a map without group 0, not one filled with a default.
  EXPECT_EQ(none.GetCount(), 0);
  EXPECT_THROW(none.GetTargetSettings(0), Quellmark::AssertionFailedException);

  // Of two entries for one group, the first counts.
  ByteBuilder twice;
  twice.U32(2).U32(1).Append(StreamOf(TargetSettings::DefaultsForJPEG()));
  twice.U32(1).Append(StreamOf(TargetSettings::DefaultsForGIF()));
  ByteSource twiceSource(twice.Bytes());
  EXPECT_EQ(COptimizationSettings(twiceSource.Stream()).GetTargetSettings(1).fileFormat, kJPEG);
}

TEST(OptimizationSettings, DocumentsKeepTheSettingsInTheirResources) {
  ImageResourceSet resources;
  EXPECT_EQ(ReadOptimizationResource(resources), COptimizationSettings());
  EXPECT_EQ(ReadOutputSettingsResource(resources), OutputSettings());

  WriteOptimizationResource(resources, COptimizationSettings());
  const ImageResourceData& stored = resources.GetPluginResource(FourCC("mopt"), 1);
  StReadImageResource reader(stored);
  // The resource starts with its own version, 3, and the number of groups, ahead of the records.
  // Version 2 is refused at the end of this test.
  EXPECT_EQ(reader.Stream().ReadInt32(), 3);
  EXPECT_EQ(reader.Stream().ReadInt32(), 1);
  EXPECT_EQ(ReadOptimizationResource(resources).GetTargetSettings(0),
            TargetSettings::DefaultsForGIF());

  OutputSettings output;
  output.html.fileSaving.imageSubfolderName = UnicodeString("pictures");
  WriteOutputSettingsResource(resources, output);
  EXPECT_EQ(ReadOutputSettingsResource(resources), output);

  resources.ReplacePluginResources(FourCC("mopt"),
                                   ImageResourceData(ByteBuilder().U32(2).U32(0).Bytes()));
  EXPECT_THROW(ReadOptimizationResource(resources), Quellmark::OperationFailedException);
}

}  // namespace
}  // namespace gvf
