/*
 * Checks the standard enumerations in both directions, and then the general table functions on a
 * small table made for the purpose. The first tests pin down which numbers have names, that
 * readers ignore the type, and how the color space changes a channel's meaning. The last contrasts
 * FindEnumCode, which accepts either spelling, with the exact LookupEnumCode.
 */
#include "streams/descriptors/standard_enumerations.h"

#include <gtest/gtest.h>

#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "streams/descriptors/key_codes.h"
#include "streams/descriptors/special_keys.h"

namespace gvf {
namespace {

TEST(StandardEnumerations, EveryNamedBlendModeSurvivesARoundTrip) {
  std::vector<int32_t> unnamed;
  // The range holds 39 numbers: the 34 pairs of the blend mode table and the five gaps expected
  // below. Naming one of the gaps means taking it out of that list.
  for (int32_t number = 12000; number <= 12038; ++number) {
    const TActionValue value = MakeBlendModeEnum(BlendMode{number});
    if (value.IsEmpty()) {
      unnamed.push_back(number);
    } else {
      EXPECT_EQ(BlendModeFromEnum(value), BlendMode{number});
    }
  }
  EXPECT_EQ(unnamed, (std::vector{12022, 12027, 12029, 12030, 12031}));
  EXPECT_EQ(MakeBlendModeEnum(BlendMode::kNormal), MakeEnumeratedValue("_BlnM", "_Nrml"));
  EXPECT_EQ(GetEnumValue(MakeBlendModeEnum(BlendMode::kLinearBurn)), "linearBurn");
}

TEST(StandardEnumerations, LookOnlyAtTheEnumeratorAsItIsSpelled) {
  EXPECT_EQ(BlendModeFromEnum(MakeEnumeratedValue("other", "|Mltp")), BlendMode::kMultiply);
  // "normal" is the word for "_Nrml", but this lookup does not normalise, so the word is unknown
  // to it.
  EXPECT_EQ(BlendModeFromEnum(MakeEnumeratedValue("_BlnM", "normal")), BlendMode::kUnknown);
  // The null enumerator is stored as "null", which counts as present but is not in the table. The
  // result is 0 and not an exception.
  EXPECT_EQ(BevelStyleFromEnum(MakeEnumeratedValue("_BESl", {})), 0);
  EXPECT_EQ(MatteTechniqueFromEnum(MakeBevelTechniqueEnum(3)), 3);
  EXPECT_FALSE(SameEnumValue(MakeMatteTechniqueEnum(3), MakeBevelTechniqueEnum(3)));
  EXPECT_EQ(MakeGradientTypeEnum(6), MakeEnumeratedValue("_GrdT", "shapeburst"));
  // A descriptor without the enumeration items is an error, unlike one with an unknown enumerator.
  EXPECT_THROW(GradientTypeFromEnum(TActionValue(TActionDescriptor())),
               Quellmark::AssertionFailedException);
}

TEST(StandardEnumerations, ChannelsDependOnTheColorSpace) {
  const TActionValue gray = MakeEnumeratedValue("_Chnl", "_Gry_");
  EXPECT_EQ(ChannelFromEnum(gray, ColorRecordSpace::kRGB), -1);
  EXPECT_EQ(ChannelFromEnum(gray, ColorRecordSpace::kGray), 0);
  EXPECT_EQ(ChannelFromEnum(gray, ColorRecordSpace::kHSB), 0);
  // Written with the CMYK list and read with the joined list, where "_Blck" is also 3.
  EXPECT_EQ(ChannelFromEnum(MakeChannelEnum(3, ColorRecordSpace::kCMYK), ColorRecordSpace::kHSB),
            3);
  EXPECT_EQ(GetEnumValue(MakeChannelEnum(1, ColorRecordSpace::kLab)), "_A___");
  EXPECT_TRUE(MakeChannelEnum(3, ColorRecordSpace::kHSB).IsEmpty());
}

}  // namespace
}  // namespace gvf

namespace gvf {

namespace {

// "opacity" has a four-character code and "warm" has none, which covers both paths of normalising.
// The two pairs with code 2 show that several names can read as one number.
constexpr EnumPair kShadePairs[] = {{0, "none"}, {1, "opacity"}, {2, "warm"}, {2, "spare"}};
constexpr EnumTable kShades{"ShadeKind", kShadePairs};

}  // namespace

TEST(EnumTables, MatchEitherSpellingAndWriteNullForUnlistedCodes) {
  struct Case {
    ActionKey enumerator;
    int32_t code;
  };
  const Case cases[] = {
      {"opacity", 1}, {KeyFromCode(FourCC("Opct")), 1}, {"warm", 2}, {"spare", 2}, {"cold", 0},
      {{}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindEnumCode(kShades, c.enumerator), c.code)
        << (c.enumerator.IsNull() ? "null" : c.enumerator.GetName());
  }
  // The exact lookup keeps comparing names as they stand.
  EXPECT_EQ(LookupEnumCode(kShades, KeyFromCode(FourCC("Opct"))), 0);

  // 7 is not listed, so the enumerator is null. It is stored as "null" and reads back as 0, which
  // is also the code of "none".
  const TActionValue unlisted = MakeEnumValueOrNull(kShades, 7);
  EXPECT_EQ(unlisted.GetDescriptor().GetValue(kEnumValueKey), MakeKeyNameValue({}));
  EXPECT_EQ(MakeKeyNameValue({}), TActionValue(std::string("null")));
  EXPECT_EQ(FindEnumCode(kShades, GetEnumValue(unlisted)), 0);
  EXPECT_EQ(GetEnumType(unlisted), ActionKey("ShadeKind"));

  // The form affects only the spelling written: code 1 gives "_Opct" here and "opacity" by
  // default.
  const TActionValue normalized = MakeEnumValueOrNull(kShades, 1, EnumKeyForm::kNormalized);
  EXPECT_EQ(GetEnumValue(normalized), KeyFromCode(FourCC("Opct")));
  EXPECT_EQ(GetEnumValue(MakeEnumValueOrNull(kShades, 1)), ActionKey("opacity"));
}

}  // namespace gvf
