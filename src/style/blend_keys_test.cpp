/*
 * The tests check the key of each mode in a run of consecutive mode numbers, there and back, and
 * then the keys that are only read.
 */
#include "style/blend_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace gvf {
namespace {

TEST(BlendKeys, EveryModeHasItsKeyOrThatOfNormal) {
  // From 12000 on, four characters each.
  const std::string keys =
      "normdarklitehue sat colrlum mul scrndiss"
      "normnormnormnormnormnormnormoverhLitsLit"
      "normnormnormdiffsmuddiv idivnormnormnorm"
      "normnormpasslbrnlddglLitvLitpLithMix";
  for (int32_t i = 0; i < std::ssize(keys) / 4; ++i) {
    const BlendMode mode{12000 + i};
    // For i = 17, mode 12017, the expected key is the four characters from 68 on, "over".
    const auto [signature, key] = BlendModeToKey(mode);
    EXPECT_EQ(FourCCToString(signature) + FourCCToString(key), "8BIM" + keys.substr(4 * i, 4));
    // A mode written as "norm" for want of its own key cannot be recovered.
    EXPECT_EQ(BlendModeFromKey(signature, key), key == FourCC("norm") ? BlendMode::kNormal : mode);
  }
}

TEST(BlendKeys, ReadsAliasesAndTakesTheUnknownAsNormal) {
  EXPECT_EQ(BlendModeFromKey(kEditorSignature, FourCC("shad")), BlendMode::kLinearBurn);
  EXPECT_EQ(BlendModeFromKey(kEditorSignature, FourCC("tint")), BlendMode::kLinearDodge);
  EXPECT_EQ(BlendModeFromKey(kEditorSignature, FourCC("iLit")), BlendMode::kVividLight);
  EXPECT_EQ(BlendModeFromKey(kEditorSignature, FourCC("what")), BlendMode::kNormal);
  // The key is a known one, so only the signature can make this normal.
  EXPECT_EQ(BlendModeFromKey(FourCC("else"), FourCC("dark")), BlendMode::kNormal);
}

}  // namespace
}  // namespace gvf
