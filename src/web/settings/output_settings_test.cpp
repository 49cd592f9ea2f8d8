/*
 * Checks how the export settings are stored and read, by round trips and by descriptors built or
 * altered by hand. The helpers turn settings into bytes, bytes into settings or a descriptor, and
 * a descriptor into bytes, so a test can change one key of a written record and read the result.
 * The cases cover missing keys, values of the wrong kind, unsaved fields, other versions and the
 * loss of colour precision.
 */
#include "web/settings/output_settings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/errors/exceptions.h"
#include "streams/descriptors/descriptor_io.h"
#include "streams/descriptors/special_keys.h"
#include "tests/support/byte_streams.h"

namespace gvf {
namespace {

template <class Settings>
std::vector<uint8_t> StreamOf(const Settings& settings) {
  return WrittenBytes([&](SWriteStream& stream) { settings.WriteToStream(stream); });
}

OutputSettings ReadOutput(const std::vector<uint8_t>& bytes) {
  ByteSource source(bytes);
  return OutputSettings(source.Stream());
}

// Gives the descriptor as written, before OutputSettings interprets it, so that tests can look at
// single keys or replace them.
TActionDescriptor StoredDescriptor(const std::vector<uint8_t>& bytes) {
  ByteSource source(bytes);
  return ReadActionDescriptorValue(source.Stream()).GetDescriptorConst();
}

std::vector<uint8_t> DescriptorStream(const TActionDescriptor& d) {
  return WrittenBytes(
      [&](SWriteStream& stream) { WriteActionDescriptorValue(stream, TActionValue(d)); });
}

TEST(FileSavingSettings, ReadsOnlyTheKeysPresentOverTheDefaults) {
  const FileSavingSettings defaults;
  // The expected word is the text after the equals sign in the localisation key, so this holds
  // where no translation takes its place.
  EXPECT_EQ(defaults.imageSubfolderName, UnicodeString("images"));
  EXPECT_EQ(FileSavingSettings::FromDescriptor(defaults.ToDescriptor()), defaults);

  TActionDescriptor d;
  d.PutBoolean("UseImageSubfolder", false);
  TActionDescriptor compatibility;
  compatibility.PutBoolean("NameCompatUNIX", false);
  d.PutDescriptor("NameCompatibility", compatibility);
  const FileSavingSettings read = FileSavingSettings::FromDescriptor(TActionValue(d));
  FileSavingSettings expected;
  expected.useImageSubfolder = false;
  expected.nameCompatibility.unix = false;
  EXPECT_EQ(read, expected);
  EXPECT_TRUE(read.nameCompatibility.mac && read.nameCompatibility.windows);

  // An integer 1 is not taken for true; the wrong kind throws even though the other keys are good.
  d.PutInteger("CopyBackground", 1);
  EXPECT_THROW(FileSavingSettings::FromDescriptor(TActionValue(d)),
               Quellmark::AssertionFailedException);
}

// The two settings differ only in the text of one slice-name component, so they would compare
// equal if equality looked at component kinds alone.
TEST(FileSavingSettings, UserTextOfAComponentCounts) {
  FileSavingSettings a;
  FileSavingSettings b;
  FileNameComponent text;
  text.SetUserString(UnicodeString("one"));
  a.sliceNameComponents.SetComponent(0, text);
  text.SetUserString(UnicodeString("two"));
  b.sliceNameComponents.SetComponent(0, text);
  EXPECT_NE(a, b);
  EXPECT_EQ(FileSavingSettings::FromDescriptor(a.ToDescriptor()), a);
}

TEST(HTMLSettings, UnsavedFieldsCountInEqualityButAreNotStored) {
  const HTMLSettings defaults;
  EXPECT_EQ(HTMLSettings::FromDescriptor(TActionValue(TActionDescriptor())), defaults);

  HTMLSettings unsaved;
  unsaved.UnsavedFlag1 = true;
  unsaved.UnsavedText = UnicodeString("x");
  EXPECT_NE(unsaved, defaults);
  // The stored forms are the same although the settings differ, so reading gives back the defaults
  // and not the object that was saved.
  EXPECT_EQ(unsaved.ToDescriptor(), defaults.ToDescriptor());
  EXPECT_EQ(HTMLSettings::FromDescriptor(unsaved.ToDescriptor()), defaults);

  const TActionDescriptor stored = defaults.ToDescriptor().GetDescriptorConst();
  EXPECT_EQ(stored.GetInteger("Indent"), -1);

  TActionDescriptor d;
  TActionDescriptor fileSaving;
  fileSaving.PutBoolean("IncludeXMP", true);
  d.PutDescriptor("FileSavingSettings", fileSaving);
  d.PutInteger("ImageMapLocation", 7);
  HTMLSettings expected;
  expected.fileSaving.includeXMP = true;
  expected.imageMapLocation = 7;
  EXPECT_EQ(HTMLSettings::FromDescriptor(TActionValue(d)), expected);

  d.PutBoolean("TagCase", true);
  EXPECT_THROW(HTMLSettings::FromDescriptor(TActionValue(d)), Quellmark::AssertionFailedException);
}

TEST(OutputSettings, DefaultsStoreOnlyTheVersion) {
  const std::vector<uint8_t> bytes = StreamOf(OutputSettings());
  const TActionDescriptor stored = StoredDescriptor(bytes);
  EXPECT_EQ(stored.GetInteger("Version"), 0);
  const ActionKey classKey(kClassNameKey);
  // An entry for the class name is left out of the count, so the one that remains is Version.
  EXPECT_EQ(std::ranges::count_if(stored.Items(),
                                  [&](const auto& item) { return item.first != classKey; }),
            1);
  // The version of the descriptor form leads, without a zero word before it.
  ASSERT_GE(bytes.size(), 4U);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4),
            (std::vector<uint8_t>{0, 0, 0, 16}));
  EXPECT_EQ(ReadOutput(bytes), OutputSettings());
}

TEST(OutputSettings, ChangedSettingsRoundTripAndUnsavedOnesReadBackAsDefaults) {
  OutputSettings changed;
  changed.html.tagCase = 1;
  changed.html.fileSaving.outputMultipleFiles = true;
  changed.background.backgroundImagePath = UnicodeString("C:\\web\\back.gif");
  changed.metadata.addXMP = true;
  EXPECT_EQ(ReadOutput(StreamOf(changed)), changed);

  OutputSettings unsaved;
  unsaved.metadata.UnsavedMetadataFlag = true;
  const std::vector<uint8_t> bytes = StreamOf(unsaved);
  // The changed flag is not stored, but it makes the settings unequal to the defaults, so the
  // sections are written all the same.
  EXPECT_TRUE(StoredDescriptor(bytes).HasKey("MetadataOutputSettings"));
  EXPECT_EQ(ReadOutput(bytes), OutputSettings());
}

TEST(OutputSettings, AnotherVersionReadsAsTheDefaults) {
  OutputSettings changed;
  changed.html.encoding = 5;
  TActionDescriptor stored = StoredDescriptor(StreamOf(changed));
  for (const TActionValue& version : {TActionValue(int32_t{1}), TActionValue(true)}) {
    stored.PutValue(version, "Version");
    // Starts from changed settings, so the test would fail if another version left the object as
    // it was.
    OutputSettings read = changed;
    ByteSource source(DescriptorStream(stored));
    read.ReadFromStream(source.Stream());
    EXPECT_EQ(read, OutputSettings());
  }
}

TEST(OutputSettings, ASectionOfTheWrongKindChangesNothing) {
  OutputSettings changed;
  changed.html.encoding = 5;
  TActionDescriptor stored = StoredDescriptor(StreamOf(changed));
  TActionDescriptor metadata;
  metadata.PutInteger("AddXMP", 1);
  stored.PutDescriptor("MetadataOutputSettings", metadata);
  OutputSettings read = changed;
  // Sets a value found neither in the stream nor in the defaults. The stream holds good HTML and
  // background sections that are read before the metadata throws, so a partial assignment would
  // show here.
  read.background.backgroundColorState = 9;
  const OutputSettings before = read;
  ByteSource source(DescriptorStream(stored));
  EXPECT_THROW(read.ReadFromStream(source.Stream()), Quellmark::AssertionFailedException);
  EXPECT_EQ(read, before);
}

TEST(OutputSettings, BackgroundColourKeepsHighBytes) {
  struct Case {
    uint16_t channel;
    int32_t stored;
    uint16_t read;
  };
  // Reading repeats the stored byte in both halves of the channel: 0x1234 is stored as 0x12 and
  // comes back as 0x1212. Only channels whose two bytes are equal survive unchanged, as 0xFFFF and
  // 0 do.
  for (const Case c : {Case{0x1234, 0x12, 0x1212}, Case{0xFFFF, 255, 0xFFFF}, Case{0, 0, 0}}) {
    HTMLBackgroundSettings background;
    background.backgroundColor = RGBColor16(c.channel, c.channel, c.channel);
    const TActionValue value = background.ToDescriptor();
    EXPECT_EQ(value.GetDescriptorConst().GetInteger("BackgroundColorGreen"), c.stored);
    EXPECT_EQ(HTMLBackgroundSettings::FromDescriptor(value).backgroundColor,
              RGBColor16(c.read, c.read, c.read));
  }

  TActionDescriptor partial;
  partial.PutInteger("BackgroundColorRed", 300);
  partial.PutInteger("BackgroundColorGreen", 0);
  // Blue is missing, so the red and green that are there are ignored and the colour stays white.
  EXPECT_EQ(HTMLBackgroundSettings::FromDescriptor(TActionValue(partial)).backgroundColor,
            RGBColor16(0xFFFF, 0xFFFF, 0xFFFF));
  partial.PutInteger("BackgroundColorBlue", 0);
  // 300 is 0x12C, whose low byte is 0x2C, or 44; repeated in both bytes it gives 0x2C2C, which is
  // 44 * 257.
  EXPECT_EQ(HTMLBackgroundSettings::FromDescriptor(TActionValue(partial)).backgroundColor,
            RGBColor16(44 * 257, 0, 0));
}

TEST(OutputSettings, TheBackgroundPathMakesAFileReference) {
  HTMLBackgroundSettings background;
  EXPECT_TRUE(background.GetBackgroundImageFile().GetWidePath().empty());
  background.backgroundImagePath = UnicodeString("C:\\web\\back.gif");
  EXPECT_EQ(background.GetBackgroundImageFile().GetName(), UnicodeString("back.gif"));
}

}  // namespace
}  // namespace gvf
