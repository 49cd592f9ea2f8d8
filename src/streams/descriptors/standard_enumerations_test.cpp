#include "streams/descriptors/standard_enumerations.h"

#include <gtest/gtest.h>

#include "foundation/errors/exceptions.h"

namespace gvf {
namespace {

TEST(StandardEnumerations, EveryNamedBlendModeSurvivesARoundTrip) {
  std::vector<int32_t> unnamed;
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
  EXPECT_EQ(BlendModeFromEnum(MakeEnumeratedValue("_BlnM", "normal")), BlendMode::kUnknown);
  EXPECT_EQ(BevelStyleFromEnum(MakeEnumeratedValue("_BESl", {})), 0);
  EXPECT_EQ(MatteTechniqueFromEnum(MakeBevelTechniqueEnum(3)), 3);
  EXPECT_FALSE(SameEnumValue(MakeMatteTechniqueEnum(3), MakeBevelTechniqueEnum(3)));
  EXPECT_EQ(MakeGradientTypeEnum(6), MakeEnumeratedValue("_GrdT", "shapeburst"));
  EXPECT_THROW(GradientTypeFromEnum(TActionValue(TActionDescriptor())),
               Quellmark::AssertionFailedException);
}

TEST(StandardEnumerations, ChannelsDependOnTheColorSpace) {
  const TActionValue gray = MakeEnumeratedValue("_Chnl", "_Gry_");
  EXPECT_EQ(ChannelFromEnum(gray, ColorRecordSpace::kRGB), -1);
  EXPECT_EQ(ChannelFromEnum(gray, ColorRecordSpace::kGray), 0);
  EXPECT_EQ(ChannelFromEnum(gray, ColorRecordSpace::kHSB), 0);
  EXPECT_EQ(ChannelFromEnum(MakeChannelEnum(3, ColorRecordSpace::kCMYK), ColorRecordSpace::kHSB),
            3);
  EXPECT_EQ(GetEnumValue(MakeChannelEnum(1, ColorRecordSpace::kLab)), "_A___");
  EXPECT_TRUE(MakeChannelEnum(3, ColorRecordSpace::kHSB).IsEmpty());
}

}  // namespace
}  // namespace gvf
