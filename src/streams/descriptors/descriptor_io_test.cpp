/*
 * Checks the stream form of descriptors in both directions against bytes put together by hand.
 * Header() and ItemOfType() build the common start of an input, Written() and Read() run the code
 * under test, and FailureOf() turns the outcome of a read into text to compare. Random trees cover
 * combinations that the fixed cases miss, and further tests feed the reader old versions, false
 * counts and deep nesting.
 */
#include "streams/descriptors/descriptor_io.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "streams/descriptors/enumerated_value.h"
#include "streams/descriptors/units.h"
#include "tests/support/byte_streams.h"
#include "tests/support/random.h"
#include "tests/support/recording_port.h"

namespace gvf {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr char kUnknownFormat[] = "This is an unknown file format.";
constexpr char kOffEnd[] = "The end of the file was reached unexpectedly.";

Bytes Written(const TActionDescriptor& descriptor) {
  return WrittenBytes([&](SWriteStream& stream) { descriptor.Write(stream); });
}

// Checks as well that the reader stops exactly at the end, since a descriptor that leaves bytes
// behind would put whatever follows it in a stream out of step.
TActionDescriptor Read(const Bytes& bytes) {
  ByteSource source(bytes);
  const TActionDescriptor descriptor(source.stream);
  EXPECT_EQ(source.stream.BytesLeft(), 0);
  return descriptor;
}

// Gives "none" when the read succeeds. Only OperationFailedException is caught, so an assertion or
// a failed allocation is not mistaken for a refusal of the input.
std::string FailureOf(SReadStream& stream) {
  try {
    ReadActionDescriptorValue(stream);
    return "none";
  } catch (const Quellmark::OperationFailedException& failure) {
    return failure.GetKey().Format().UTF8();
  }
}

std::string FailureOf(const Bytes& bytes) {
  ByteSource source(bytes);
  return FailureOf(source.stream);
}

// The start of a descriptor without a class.
ByteBuilder Header(uint32_t itemCount) {
  // The class ID here is an empty Unicode name, whose count of 1 covers its terminating zero, and
  // then the four-byte key "null".
  return ByteBuilder().U32(16).U32(1).U16(0).U32(4).Text("null").U32(itemCount);
}

// The same with one item, up to and including its type code.
ByteBuilder ItemOfType(std::string_view typeCode) {
  return Header(1).U32(1).Text("k").Text(typeCode);
}

// Declared ahead because random descriptors hold random values, which may be descriptors again.
TActionValue RandomValue(Random& random, int depth);

TActionDescriptor RandomDescriptor(Random& random, int depth) {
  // A mix of spellings: plain names, a code form that is written as four characters, a longer name
  // that also starts with an underscore, and bytes outside ASCII. Since keys are drawn with
  // repeats, a later value can replace an earlier one.
  static constexpr const char* kKeys[] = {"opacity", "_Nm__",      "Zoom",
                                          "k",       "_long name", "\xC3\xA9"};
  TActionDescriptor descriptor;
  descriptor.SetClass(random.Pick(kKeys));
  for (int left = random.Int(1, 6); left > 0; --left) {
    const ActionKey key = random.Pick(kKeys);
    descriptor.PutValue(RandomValue(random, depth), key);
  }
  return descriptor;
}

TActionValue RandomValue(Random& random, int depth) {
  const ActionKey classKey = "_Chnl";
  // At depth 0 the upper bound of 6 rules out the two cases that nest, a descriptor (7) and a list
  // (default), which is what ends the recursion.
  switch (random.Int(0, depth > 0 ? 9 : 6)) {
    case 0:
      return TActionValue(static_cast<int32_t>(random.Bits32()));
    case 1:
      return TActionValue(random.Bool());
    case 2:
      return TActionValue(random.Real());
    case 3:
      return TActionValue(random.Real(), kAngleUnit);
    case 4:
      return TActionValue(UnicodeString(std::u16string(random.Int(0, 5), u'\u20AC')));
    case 5:
      return TActionValue(TActionData(random.Bytes(random.Int(0, 9))));
    case 6:
      return MakeEnumeratedValue("type", "_Rd__", random.Bool() ? &classKey : nullptr);
    case 7:
      return TActionValue(RandomDescriptor(random, depth - 1));
    default: {
      TActionList list;
      for (int left = random.Int(0, 4); left > 0; --left)
        list.Append(RandomValue(random, depth - 1));
      return TActionValue(list);
    }
  }
}

TEST(DescriptorIO, WritesAndReadsKnownBytesWithAndWithoutTheLeadingZero) {
  const Bytes plain = {0,    0,    0,    0x10, 0,    0,    0,    1,    0,    0,    0,    0,
                       0,    4,    0x6E, 0x75, 0x6C, 0x6C, 0,    0,    0,    1,    0,    0,
                       0,    0,    0x4F, 0x70, 0x63, 0x74, 0x55, 0x6E, 0x74, 0x46, 0x23, 0x50,
                       0x72, 0x63, 0x40, 0x49, 0,    0,    0,    0,    0,    0};
  const Bytes prefixed = ByteBuilder().U32(0).Append(plain).Bytes();
  TActionDescriptor descriptor;
  descriptor.PutUnitDouble("opacity", kPercentUnit, 50);
  EXPECT_EQ(Written(descriptor), plain);
  EXPECT_EQ(WrittenBytes([&](SWriteStream& stream) {
              WriteActionDescriptorValue(stream, TActionValue(descriptor), true);
            }),
            prefixed);

  // The reader takes the class "null" from the bytes and sets it, so the expected descriptor gets
  // the same class before the comparison.
  descriptor.SetClass("null");
  EXPECT_EQ(Read(plain), descriptor);
  EXPECT_EQ(Read(prefixed), descriptor);
}

TEST(DescriptorIO, WritesEachKindInItsOwnForm) {
  const ActionKey channel = "_Chnl";
  TActionList list;
  list.AppendInteger(1);
  list.AppendBoolean(true);
  const auto two = std::bit_cast<uint64_t>(2.0);
  // Details worth knowing: a string counts its terminating zero, so "a" has a count of 2. A unit
  // that is no unit name goes out as "#Nne". Underscores that pad a code form become spaces, so
  // "_Nm__" gives "Nm  ". A null enumerator is spelled "null". Passing a class key switches an
  // enumerated value from the "enum" form to the longer "obj " form.
  const std::pair<TActionValue, ByteBuilder> kCases[] = {
      {TActionValue(-2), ItemOfType("long").U32(-2)},
      {TActionValue(2.0), ItemOfType("doub").U64(two)},
      {TActionValue(2.0, kDensityUnit), ItemOfType("UntF").Text("#Rsl").U64(two)},
      {TActionValue(2.0, "opacity"), ItemOfType("UntF").Text("#Nne").U64(two)},
      {TActionValue(UnicodeString("a")), ItemOfType("TEXT").U32(2).U16('a').U16(0)},
      {TActionValue(TActionData("abc", 3)), ItemOfType("tdta").U32(3).Text("abc")},
      {TActionValue(list), ItemOfType("VlLs").U32(2).Text("long").U32(1).Text("bool").U8(1)},
      {TActionValue(TActionDescriptor("color")),
       ItemOfType("Objc").U32(1).U16(0).U32(0).Text("Clr ").U32(0)},
      {MakeEnumeratedValue("_Nm__", "name"),
       ItemOfType("enum").U32(0).Text("Nm  ").U32(4).Text("name")},
      {MakeEnumeratedValue("t", {}), ItemOfType("enum").U32(1).Text("t").U32(4).Text("null")},
      {MakeEnumeratedValue("t", "v", &channel), ItemOfType("obj ")
                                                    .U32(1)
                                                    .Text("Enmr")
                                                    .U32(1)
                                                    .U16(0)
                                                    .U32(0)
                                                    .Text("Chnl")
                                                    .U32(1)
                                                    .Text("t")
                                                    .U32(1)
                                                    .Text("v")},
  };
  for (const auto& [value, expected] : kCases) {
    EXPECT_EQ(Written(TActionDescriptor({{&value, "k"}})), expected.Bytes());
  }
}

TEST(DescriptorIO, WritesItemsInByteOrderOfTheirNames) {
  TActionDescriptor descriptor;
  // Order follows the bytes of the names in memory: "_" (0x5F) lies between "Z" (0x5A) and "a"
  // (0x61), "an" precedes "angle" as its prefix, and 0xE9 comes last because bytes compare as
  // unsigned.
  for (const char* name : {"\xE9", "angle", "_Opct", "an", "Zoom"})
    descriptor.PutValue(TActionValue(false), name);
  ByteBuilder expected = Header(5);
  // A length of 0 stands for a code, so "_Opct" appears here without its underscore.
  for (const auto& [length, name] :
       {std::pair{4, "Zoom"}, {0, "Opct"}, {2, "an"}, {5, "angle"}, {1, "\xE9"}}) {
    expected.U32(length).Text(name).Text("bool").U8(0);
  }
  EXPECT_EQ(Written(descriptor), expected.Bytes());
}

TEST(DescriptorIO, WritesNothingThatCouldNotBeReadBack) {
  TActionList list;
  list.Resize(2);
  list.Append(TActionValue(std::string("marker")));
  list.AppendInteger(7);
  TActionDescriptor descriptor;
  descriptor.PutList("k", list);
  descriptor.RenameKey("missing", "empty");
  descriptor.PutValue(TActionValue(std::string("marker")), "bytes");
  // Of the four list entries only the 7 has a form, so the list is written with a count of 1. The
  // descriptor's own count is 1 too, as the byte string under "bytes" is dropped.
  EXPECT_EQ(Written(descriptor), ItemOfType("VlLs").U32(1).Text("long").U32(7).Bytes());

  // The integer could be written but its empty name could not, so the writer has to throw and not
  // leave the item out.
  descriptor.PutInteger("", 1);
  EXPECT_THROW(Written(descriptor), Quellmark::AssertionFailedException);
}

TEST(DescriptorIO, ReadsTheClassIDsOfOlderVersions) {
  const Bytes bareCode = ByteBuilder().Text("Chnl").Bytes();
  // The "x" shows that the Unicode name is skipped whatever it holds.
  const Bytes named = ByteBuilder().U32(1).U16('x').U32(0).Text("Chnl").Bytes();
  const ActionKey channel = "_Chnl";
  // Version 12 has a bare code in the reference and no class in the body, 13 adds the name to the
  // reference only, and 14 has the full class ID in both places. Where the body has no class, the
  // descriptor reads as "null".
  for (const int version : {12, 13, 14}) {
    ByteBuilder input;
    input.U32(version).Append(version >= 14 ? named : Bytes()).U32(1);
    input.U32(1).Text("k").Text("obj ").U32(1).Text("Enmr").Append(version >= 13 ? named
                                                                                 : bareCode);
    input.U32(1).Text("t").U32(1).Text("v");

    const TActionDescriptor descriptor = Read(input.Bytes());
    EXPECT_STREQ(descriptor.GetClass().GetName(), version >= 14 ? "_Chnl" : "null");
    EXPECT_EQ(descriptor.GetValue("k"), MakeEnumeratedValue("t", "v", &channel)) << version;
  }
}

TEST(DescriptorIO, ReadsSloppyInput) {
  ByteBuilder input = Header(5);
  input.U32(5).Text("|a bc").Text("bool").U8(0);
  input.U32(5).Text("|a bc").Text("bool").U8(7);
  input.U32(0).Text("a b").U8(0).Text("long").U32(1);
  input.U32(7).Text("opacity").Text("UntF").Text("#???").U64(0);
  input.U32(300).Text(std::string(300, 'k')).Text("long").U32(2);
  const TActionDescriptor descriptor = Read(input.Bytes());
  EXPECT_EQ(descriptor.GetValue("_a bc"), TActionValue(true));
  EXPECT_EQ(descriptor.GetValue("_a_b"), TActionValue(1));
  EXPECT_EQ(descriptor.GetValue("opacity"), TActionValue(0.0, kNoneUnit));
  EXPECT_EQ(descriptor.GetValue(std::string(300, 'k').c_str()), TActionValue(2));
  EXPECT_EQ(Read(Header(-1).Bytes()), Read(Header(0).Bytes()));
}

TEST(DescriptorIO, RandomTreesSurviveARoundTripButNoTruncation) {
  Random random;
  for (int tree = 0; tree < 200; ++tree) {
    const TActionDescriptor descriptor = RandomDescriptor(random, 3);
    Bytes bytes = Written(descriptor);
    ASSERT_EQ(Read(bytes), descriptor);
    ASSERT_EQ(Written(Read(bytes)), bytes);
    // Counts and lengths come before what they count, so no shorter prefix is a complete
    // descriptor and each must run into the end. The cutting goes down to zero bytes and reads
    // anew each time, hence only the first ten trees.
    while (tree < 10 && !bytes.empty()) {
      bytes.pop_back();
      ASSERT_EQ(FailureOf(bytes), kOffEnd);
    }
  }
}

TEST(DescriptorIO, RefusesFalseCountsAndUnknownForms) {
  // Which failure appears depends on the order of reading. A negative count is an unknown format
  // where ReadCount() sees it, but a string's count is left to the stream, which runs off the end.
  // The "prop" reference fails at the end of the file while its class ID is missing, and as an
  // unknown format once the class ID is there, because the form is checked after it.
  const std::pair<ByteBuilder, const char*> kCases[] = {
      {ItemOfType("VlLs").U32(INT32_MAX), kOffEnd},
      {ItemOfType("VlLs").U32(-1), kUnknownFormat},
      {ItemOfType("tdta").U32(INT32_MAX), kOffEnd},
      {ItemOfType("tdta").U32(-1), kUnknownFormat},
      {ItemOfType("TEXT").U32(INT32_MAX), kOffEnd},
      {ItemOfType("TEXT").U32(-1), kOffEnd},
      {Header(1).U32(INT32_MAX), kOffEnd},
      {Header(1).U32(-1), kUnknownFormat},
      {Header(INT32_MAX), kOffEnd},
      {ItemOfType("alis"), kUnknownFormat},
      {ItemOfType("obj ").U32(2), kUnknownFormat},
      {ItemOfType("obj ").U32(1).Text("prop"), kOffEnd},
      {ItemOfType("obj ").U32(1).Text("prop").U32(0).U32(0).Text("Chnl"), kUnknownFormat},
      // Names end where their zero byte would be.
      {Header(1).U32(3).Append({'a', 0, 'b'}).Text("bool").U8(1), kUnknownFormat},
      {Header(1).U32(2).Append({'a', 0}).Text("bool").U8(1), kUnknownFormat},
  };
  for (const auto& [input, failure] : kCases) {
    EXPECT_EQ(FailureOf(input.Bytes()), failure);

    // A one-byte buffer and a spare byte, or reading ahead would fail before the count was seen.
    RecordingPort boastful(input.Bytes());
    boastful.claimedSize = INT32_MAX;
    boastful.bytes.push_back(0);
    SReadStream stream(boastful, ByteOrder::kBigEndian, 1);
    EXPECT_EQ(FailureOf(stream), failure);
    // A false count may only cost small reads: no request may reach 1 MiB, even for a count of
    // INT32_MAX.
    for (const auto& [position, count] : boastful.reads) EXPECT_LT(count, 1u << 20);
  }
}

TEST(DescriptorIO, LimitsTheDepthOfNesting) {
  for (const int depth : {kMaxDescriptorDepth, kMaxDescriptorDepth + 1, 20000}) {
    ByteBuilder lists = Header(1).U32(1).Text("k");
    // Version 12 has no class ID in the body, so each nested descriptor needs just a count, a key
    // and a type code. The version word appears once, since inner bodies take the version of the
    // outer one.
    ByteBuilder descriptors = ByteBuilder().U32(12);
    // The outermost descriptor is the first level, so this adds depth - 1 more. For 256 that makes
    // 255 nested containers, which is still accepted, while 257 is refused.
    for (int level = 1; level < depth; ++level) {
      lists.Text("VlLs").U32(1);
      descriptors.U32(1).U32(1).Text("k").Text("Objc");
    }
    const char* expected = depth > kMaxDescriptorDepth ? kUnknownFormat : "none";
    EXPECT_EQ(FailureOf(lists.Text("bool").U8(1).Bytes()), expected) << depth;
    EXPECT_EQ(FailureOf(descriptors.U32(0).Bytes()), expected) << depth;
  }
}

}  // namespace
}  // namespace gvf
