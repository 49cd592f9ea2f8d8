/*
 * Checks hot spots and colours through descriptor round trips, and the edge cases of missing keys,
 * unlisted kinds and lost low bytes.
 */
#include "web/data/hot_spot.h"

#include <gtest/gtest.h>

#include "foundation/errors/exceptions.h"

namespace gvf {
namespace {

TEST(HotSpotID, KindsAndDescriptors) {
  const HotSpotID slice(12);
  const HotSpotID map(ImageMapID{5});
  EXPECT_EQ(slice.GetSliceID(), 12);
  EXPECT_THROW(map.GetSliceID(), Quellmark::AssertionFailedException);
  EXPECT_THROW(HotSpotID().GetSliceID(), Quellmark::AssertionFailedException);
  // The kind is compared before the ID, so slice 12 sorts before image map 5.
  EXPECT_LT(slice, map);

  HotSpotID read;
  read.ReadDescriptor(map.ToDescriptor());
  EXPECT_EQ(read, map);

  // A type without an ID is ignored, and the map read before must not remain.
  TActionDescriptor odd;
  odd.PutEnumerated("hotSpotType", "HotSpotType", "rollover");
  read.ReadDescriptor(odd);
  EXPECT_EQ(read, HotSpotID());
  // With an ID present the unlisted type gives kNone, but the ID 9 is kept, so only the kind is
  // checked.
  odd.PutInteger("hotSpotID", 9);
  read.ReadDescriptor(odd);
  EXPECT_TRUE(read.IsKind(HotSpotID::kNone));

  // Code 7 has no name, so it is stored as null, which reads back as 0.
  TActionDescriptor unlisted;
  PutHotSpotType(unlisted, "hotSpotType", 7);
  EXPECT_EQ(HotSpotTypeFromKey(unlisted.GetEnumerated("hotSpotType")), 0u);
}

TEST(RGBColor16, WidensNarrowsAndCompares) {
  const RGBColor16 zero;
  EXPECT_EQ(zero, RGBColor16(0, 0, 0));
  const uint8_t bytes[4] = {0x00, 0x80, 0xFF, 0x00};  // 0x00FF8000, least significant first
  const RGBColor16 color = RGBColor16::FromRGB24(bytes);
  EXPECT_EQ(color, RGBColor16(0xFFFF, 0x8080, 0));
  EXPECT_EQ(RGBColor16::FromPacked(0x00FF8000), color);
  EXPECT_EQ(color.ToRGB24(), 0x00FF8000u);
  EXPECT_EQ(color.ToNativeQuad(), NativeQuad::FromRGB(0xFF, 0x80, 0x00, 0xFF));
  EXPECT_EQ(RGBColor16(color.ToDescriptor()), color);
  // The descriptor keeps only 0x12 of 0x1234, and reading repeats it.
  EXPECT_EQ(RGBColor16(RGBColor16(0x1234, 0, 0).ToDescriptor()).red, 0x1212);
  EXPECT_TRUE(color.EqualWithin(color, 0));
  EXPECT_FALSE(color.EqualWithin(RGBColor16(0xFFFF, 0x8080, 1), 0));
  EXPECT_EQ(RGBColor16(1000, 1000, 1000).Luminance(), 1000);
  EXPECT_EQ(RGBColor16::Lerp(zero, color, 0), zero);
  EXPECT_EQ(RGBColor16::Lerp(zero, color, 1), color);
  EXPECT_THROW(RGBColor16{TActionDescriptor{}}, Quellmark::AssertionFailedException);
}

}  // namespace
}  // namespace gvf
