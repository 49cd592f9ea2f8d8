/*
 * Pins byte hashes, key adaptors, MD5 digests and identifiers to literal results, so that a
 * changed output fails here. The digest test reads its hexadecimal digits from the text form of
 * SGuid, and therefore depends on that formatting too.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/identity/guid.h"
#include "foundation/identity/hash.h"
#include "foundation/identity/md5.h"
#include "platform/clock.h"

namespace gvf {
namespace {

TEST(Hash, GivesTheKnownValues) {
  EXPECT_EQ(CharPtrADT().Hash("\1\2"), 34);
  EXPECT_EQ(HashBytes("\1\1", 2, HashMode::kMultiplicative), 2 * 314'159 + (157'079 ^ 314'159));
  // The seven zero bytes count, since the length is explicit. Each rotates the hash by 5, and 35
  // places in a 32-bit word come to 3.
  EXPECT_EQ(ByteArrayADT(8).Hash("\xFF\0\0\0\0\0\0\0"), 0xFF << 3);
}

TEST(Hash, AdaptorsCopyAndCompareWholeKeys) {
  const ByteArrayADT arrays(3);
  void* copy = arrays.Duplicate("a\0bc");
  // Three bytes are compared, so the differing fourth is ignored; the next key differs only after
  // its zero byte.
  EXPECT_TRUE(arrays.Equal(copy, "a\0bd"));
  EXPECT_FALSE(arrays.Equal(copy, "a\0c"));
  arrays.Free(copy);

  const CharPtrADT strings;
  copy = strings.Duplicate("key");
  EXPECT_TRUE(strings.Equal(copy, "key"));
  EXPECT_FALSE(strings.Equal(copy, "keys"));
  strings.Free(copy);
}

TEST(MD5, PassesThePublishedVectorsInPieces) {
  const std::pair<std::string_view, std::string_view> kVectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"}};
  for (const auto& [text, expected] : kVectors) {
    MD5Context context = MD5Init();
    // The 80 characters split into 26 and 54, so the second piece runs across a 64-byte block
    // boundary.
    MD5Update(context, text.data(), text.size() / 3);
    MD5Update(context, text.data() + text.size() / 3, text.size() - text.size() / 3);
    std::string digest = SGuid(MD5Final(context)).ToString();
    std::erase(digest, '-');
    EXPECT_EQ(digest, expected);
  }
}

TEST(SGuid, NameBasedIdentifiersMatchAnotherImplementation) {
  const SGuid dns("6ba7b810-9dad-11d1-80b4-00c04fd430c8");
  EXPECT_EQ(SGuid(dns, std::string("www.example.org")).ToString(),
            "0012416f-9eec-3ed4-a8b0-3bceecde1cd9");
  EXPECT_STREQ(SGuid(dns, UnicodeString(u"\u00E91")).AsCString(),
               "d27ca8f5-841d-34c7-b36d-ca02e58316cd");
}

TEST(SGuid, BadTextLeavesTheRemainingFieldsZero) {
  EXPECT_EQ(SGuid("nonsense"), kNullGuid);
  EXPECT_EQ(SGuid("AB-c-12345").ToString(), "000000ab-000c-1234-0000-000000000000");
  EXPECT_EQ(CompareUUID(SGuid("1-ffff"), SGuid("2")), -1);
}

TEST(SGuid, FreshIdentifiersDifferUnderAFrozenClock) {
  const platform::StFixedClock clock;
  SGuid previous;
  // More rounds than 2^16, so a 16-bit count alone would repeat.
  for (int i = 0; i < 70'000; ++i) {
    const SGuid next;
    ASSERT_NE(next, previous);
    // The cast takes the difference modulo 256, so that going from 255 to 0 still counts as 1.
    ASSERT_EQ(static_cast<uint8_t>(next.GetBytes()[3] - previous.GetBytes()[3]), 1);
    ASSERT_EQ(next.GetBytes()[6] >> 4, 1);
    ASSERT_EQ(next.GetBytes()[8] >> 6, 2);
    previous = next;
  }
}

}  // namespace
}  // namespace gvf
