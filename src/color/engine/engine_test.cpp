/*
 * Exercises profiles, calibrations, descriptions and transforms against a colour engine that the
 * fixture holds for the length of each test. To force statuses or installed profiles that a system
 * may not offer, some tests register their own functions under the names by which the engine's
 * procedures are looked up. These functions capture nothing, so they share static variables with
 * the test body, which changes them between calls. One test does without the fixture to show what
 * works with no engine.
 */
#include <gmock/gmock.h>

#include <string>

#include "color/engine/color_profile.h"
#include "color/engine/transform_ref.h"
#include "streams/file_exceptions.h"
#include "tests/support/byte_streams.h"
#include "tests/support/color_engine.h"

namespace gvf {
namespace {

using Bytes = std::vector<uint8_t>;
using enum HKWPixelFormat;

// Takes effect if the engine has not been used since the client started.
template <class Function>
void ReplaceProcedure(const std::string& selector, Function* function) {
  host::RegisterProcedure(host::kColorEngineInterface, selector, "HKW_" + selector + "Proc2",
                          host::AsProcedure(function));
}

// Lets a replacement call the real engine. The function type is built from the deduced argument
// types, so each argument must already have the exact type of the procedure's parameter, as with
// 1u or the cast to const void*. A mismatch would still compile.
template <class... Arguments>
HKWStatus CallEngine(const std::string& selector, Arguments... arguments) {
  const host::Procedure procedure = host::LookUpProcedure(
      host::kColorEngineInterface, selector.c_str(), ("HKW_" + selector + "Proc2").c_str());
  return reinterpret_cast<HKWStatus (*)(Arguments...)>(procedure)(arguments...);
}

class ColorEngine : public testing::Test {
  StColorEngine engine_;
};

TEST_F(ColorEngine, ProfileBytesComeBackIdenticalEvenWhenTheyCannotBeParsed) {
  const Bytes good = CHKWRGBCal(CalibrationKind::kGamma18).MakeProfile().GetData();
  Bytes damaged = good;
  // An ICC header takes 128 bytes, so the size in its first four survives and the reader still
  // takes the right number of bytes.
  std::fill(damaged.begin() + 128, damaged.end(), 0xFF);

  for (const Bytes& bytes : {good, damaged}) {
    // The bytes 1 and 2 on either side show that reading starts at the stream's position, not at
    // 0, and stops right after the profile.
    ByteSource source(ByteBuilder().U8(1).Append(bytes).U8(2).Bytes());
    source.stream.Skip(1);
    const HKWProfileRef profile = HKWReadProfile(source.stream);
    EXPECT_EQ(source.stream.ReadByte(), 2);
    EXPECT_EQ(WrittenBytes([&](SWriteStream& out) { HKWWriteProfileData(profile, out); }), bytes);
    EXPECT_EQ(HKWProfileOutputCapable(profile), bytes == good);
    EXPECT_TRUE(CColorProfile(MemBlockOf(bytes)) == CColorProfile(profile));
    EXPECT_EQ(BytesOf(CColorProfile(profile).ToMemBlock()), bytes);
    EXPECT_TRUE(HKWProfilesDiffer(profile, HKWRGBProfile()));
    EXPECT_TRUE(HKWProfilesDiffer(profile, HKWProfileRef()));
  }
  EXPECT_TRUE(CColorProfile(NewMemBlock()).IsEmpty());
  EXPECT_EQ(CColorProfile().ToMemBlock().GetSize(), 0u);
}

TEST_F(ColorEngine, RefusesSizesAndBytesThatAreNoProfile) {
  // Gives 204 bytes in all: the four of the stated size and 200 zeros.
  const auto withSize = [](uint32_t size) {
    return ByteBuilder().U32(size).Append(Bytes(200)).Bytes();
  };
  // A size that does not even cover its own field leaves bytes that are no profile.
  for (const uint32_t size : {0u, 3u}) {
    EXPECT_THROW(HKWReadProfile(ByteSource(withSize(size)).Stream()), HKWException);
    EXPECT_THROW(CColorProfile(ByteSource(withSize(size)).Stream()), CHKWException);
  }
  // 205 is one more than there is, so the reader throws before the engine sees anything. 204 fits
  // exactly, and there it is the engine that refuses the zeros.
  EXPECT_THROW(HKWReadProfile(ByteSource(withSize(205)).Stream()), ReadOffEndException);
  EXPECT_THROW(HKWReadProfile(ByteSource(withSize(0xFFFFFFFF)).Stream()), ReadOffEndException);
  EXPECT_THROW(HKWReadProfile(ByteSource(withSize(204)).Stream()), HKWException);
  EXPECT_THROW(CColorProfile(MemBlockOf(withSize(204))), CHKWException);
}

TEST(NoColorEngine, OnlyWhatNeedsItFails) {
  EXPECT_TRUE(HKWProfilesEqual({}, {}));
  EXPECT_FALSE(HKWProfileOutputCapable({}));
  char copy[4] = {};
  // The empty transform copies three bytes, not three pixels, and leaves the fourth byte of copy
  // as the terminating zero.
  HKWTransformRef().Apply("abcd", copy, 3, kRGB, kRGB);
  EXPECT_STREQ(copy, "abc");
  try {
    HKWRGBProfile();
    FAIL();
  } catch (const HKWException& failure) {
    EXPECT_EQ(failure.GetKey().Format().UTF8View(),
              "a color management error has occurred (HKW " + std::to_string(FourCC("gen ")) + ")");
  }
}

TEST_F(ColorEngine, ComparingThrowsOnlyForLackOfMemory) {
  // Static because a lambda that + turns into a plain function pointer cannot capture.
  static HKWStatus status;
  // The replacement reports equality even when it fails, so the false result below proves that the
  // status is looked at and not just the flag.
  ReplaceProcedure(
      "ProfilesEqual", +[](void*, void*, bool* equal) {
        *equal = true;
        return status;
      });
  status = FourCC("parm");
  EXPECT_FALSE(HKWProfilesEqual(HKWRGBProfile(), HKWRGBProfile()));
  status = FourCC("memF");
  EXPECT_THROW(HKWProfilesEqual(HKWRGBProfile(), HKWRGBProfile()), HKWException);
}

TEST_F(ColorEngine, CalibrationsSurviveAProfile) {
  CHKWRGBCal written;
  written.gamma = {1.5, 2.0, 2.5};
  CHKWRGBCal read;
  bool exact = false;
  ASSERT_TRUE(written.MakeProfile().GetRGBCal(read, &exact));
  EXPECT_TRUE(exact);
  EXPECT_THAT(read.gamma, testing::Pointwise(testing::DoubleNear(0.001), written.gamma));
  EXPECT_NEAR(read.primaries[1][1], 0.7169, 0.001);  // Green's luminance, adapted to D50.

  CHKWGrayCal grayCal;
  ASSERT_TRUE(CHKWGrayCal(CalibrationKind::kGamma18).MakeProfile().GetGrayCal(grayCal));
  EXPECT_NEAR(grayCal.gamma, 1.8, 0.001);

  HKWCalRGBRecord record;
  EXPECT_FALSE(HKWExtractCalRGB(HKWGrayProfile(), record));
  EXPECT_FALSE(CColorProfile::CalCMYKProfile().GetGrayCal(grayCal));
  EXPECT_FALSE(CColorProfile().GetRGBCal(read));
}

TEST_F(ColorEngine, GrayIsShownInStandardRGBOnATie) {
  const CColorProfile gray(HKWGrayProfile());
  EXPECT_TRUE(CColorProfile::ForMode(ImageMode::kGray, gray) == CColorProfile(HKWRGBProfile()));
  EXPECT_TRUE(CColorProfile::ForMode(ImageMode::kRGB, gray) == gray);
  EXPECT_TRUE(CColorProfile::ForMode(ImageMode::kCMYK, gray).IsEmpty());
  EXPECT_TRUE(CColorProfile::ForMode(ImageMode::kGray, {}).IsEmpty());
}

TEST_F(ColorEngine, PrefersTheInstalledDefaultCMYKThenTheFirstThenTheCalibrated) {
  static std::vector<std::u16string> installed;
  ReplaceProcedure(
      "ProfileListCount", +[](void*, uint32_t* count) {
        *count = installed.size();
        return kHKWSuccess;
      });
  ReplaceProcedure(
      "ProfileListItemDescription", +[](void*, uint32_t index, void** string) {
        return CallEngine("MakeString", string, 1u,
                          static_cast<const void*>(installed[index].c_str()));
      });
  // Stands two built-ins in for installed profiles, and fails for any other.
  ReplaceProcedure(
      "ProfileFromDescription", +[](void** profile, void* string) {
        char16_t text[32];
        CallEngine("StringUnicode", string, &text[0], 0u, 32u);
        return CallEngine("ProfileFromCode", profile,
                          text[0] == u'D'   ? FourCC("GG22")
                          : text[0] == u'P' ? FourCC("LD50")
                                            : 0);
      });

  // The expected profile tells which path was taken: gray for the installed default, Lab for the
  // first installed one. In the first case the default wins although it comes second. For Broken
  // the replacement asks for code 0 and fails, which must end in the calibrated profile just as an
  // empty list does.
  const std::pair<std::vector<std::u16string>, HKWProfileRef> cases[] = {
      {{u"Press", u"Default CMYK"}, HKWGrayProfile()},
      {{u"Press", u"Other"}, HKWLabProfile()},
      {{u"Broken"}, HKWCalCMYKProfile()},
      {{}, HKWCalCMYKProfile()}};
  for (const auto& [list, expected] : cases) {
    installed = list;
    EXPECT_TRUE(HKWProfilesEqual(HKWCMYKProfile(), expected)) << list.size();
  }
}

TEST_F(ColorEngine, ADescriptionIsTheFirstFormThatCanBeShown) {
  static std::u16string localizedForm;
  ReplaceProcedure(
      "StringLocalized", +[](void*, char16_t* buffer, uint32_t, uint32_t capacity) {
        localizedForm.copy(buffer, capacity);
        return localizedForm.empty() ? kHKWNoLocalizedForm : kHKWSuccess;
      });
  const HKWStringRef ascii = CColorProfile::MakeString("Plain");
  const auto describe = [&](bool localized) {
    return CColorProfile::GetDescription(ascii, localized).ToUTF16String();
  };
  EXPECT_EQ(describe(true), u"Plain");
  localizedForm = u"Schlicht";
  EXPECT_EQ(describe(true), u"Schlicht");
  EXPECT_EQ(describe(false), u"Plain");
  localizedForm = u"\u7121\u5730";
  EXPECT_EQ(describe(true), u"Plain");

  // Each of the 3000 letters takes one UTF-8 byte, so 2047 is also the number of characters kept.
  const HKWStringRef tooLong = CColorProfile::MakeString(UnicodeString(std::string(3000, 'x')));
  EXPECT_EQ(CColorProfile::GetDescription(tooLong, false).UTF8Length(), 2047);
  EXPECT_TRUE(CColorProfile::GetDescription({}, false).IsEmpty());
}

TEST_F(ColorEngine, EveryFormatTakesWhiteToD50AndRefusesAnotherProfile) {
  const std::tuple<HKWProfileRef, HKWPixelFormat, Bytes> whites[] = {
      {HKWRGBProfile(), kRGB, {0, 255, 255, 255}},
      {HKWLabProfile(), kLab, {0, 255, 128, 128}},
      {HKWCMYKProfile(), kCMYK, {255, 255, 255, 255}}};
  for (const auto& [profile, format, white] : whites) {
    HKWTransformRef transform;
    transform = HKWMakeTransform(profile, HKWXYZProfile(), kHKWRelativeColorimetric, true);
    std::vector<uint16_t> xyz(4);
    transform.Apply(white.data(), xyz.data(), 1, format, kXYZ);
    // D50 white is X 0.9642, Y 1, Z 0.8249; with 32768 for 1.0 that is about 31595, 32768 and
    // 27030. The margin of 8 is about 0.00024. Word 0 is padding and goes unchecked.
    EXPECT_NEAR(xyz[1], 0.9642 * 32768, 8);
    EXPECT_NEAR(xyz[2], 32768, 8);
    EXPECT_NEAR(xyz[3], 0.8249 * 32768, 8);
    // A pixel format of another colour space must be refused: CMYK for the RGB profile, RGB for
    // the other two.
    EXPECT_THROW(transform.Apply(white.data(), xyz.data(), 1, format == kRGB ? kCMYK : kRGB, kXYZ),
                 HKWException);
  }
}

}  // namespace
}  // namespace gvf
