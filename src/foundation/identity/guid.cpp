/*
 * Creates, parses and prints 16-byte identifiers. Version 1 combines a rising timestamp with a
 * clock sequence and node that are fixed at first use; version 3 hashes a name space and a name
 * with MD5. Both pass through WithVersion, which stamps the marker bits over the finished bytes.
 * Parsing and printing share one rule for where the hyphens go.
 */
#include "foundation/identity/guid.h"

#include <algorithm>
#include <optional>

#include "foundation/bytes/byte_swap.h"
#include "foundation/identity/md5.h"
#include "foundation/math/subtractive_random.h"
#include "foundation/text/unit_properties.h"
#include "platform/clock.h"

namespace gvf {
namespace {

constexpr size_t kTextLength = 36;

// Where each field starts among the bytes.
constexpr size_t kTimeLow = 0;
constexpr size_t kTimeMid = 4;
constexpr size_t kTimeHighAndVersion = 6;
constexpr size_t kClockSequence = 8;
constexpr size_t kNode = 10;

using NodeID = std::array<uint8_t, 6>;

bool FollowsHyphen(size_t byte) {
  return byte == kTimeMid || byte == kTimeHighAndVersion || byte == kClockSequence || byte == kNode;
}

// Takes white space and then up to `maxDigits` hexadecimal digits off the text.
std::optional<uint32_t> TakeHex(std::string_view& text, size_t maxDigits) {
  // Text that is all white space makes the search return npos, which the minimum turns into
  // removing everything.
  text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
  std::optional<uint32_t> value;
  for (; maxDigits > 0 && !text.empty() && HexDigitValue(text.front()) >= 0; --maxDigits) {
    value = value.value_or(0) * 16 + HexDigitValue(text.front());
    text.remove_prefix(1);
  }
  // Empty if there was no digit at all; fewer digits than allowed still make a value, so "1f" read
  // as a four-byte field is 0x0000001f.
  return value;
}

SGuid WithVersion(SGuid::Bytes bytes, uint8_t version) {
  // The version replaces the upper half of one byte, and the variant bits 10 the top two bits of
  // another: 0xFF becomes 0x3F for version 3 and 0xBF for the variant.
  bytes[kTimeHighAndVersion] = (bytes[kTimeHighAndVersion] & 0x0F) | (version << 4);
  bytes[kClockSequence] = (bytes[kClockSequence] & 0x3F) | 0x80;
  return SGuid(bytes);
}

// Intervals of 100 ns since 15 October 1582.
uint64_t ReadClock() { return platform::UniversalTime() + 5'748'192'000'000'000; }

// Never the same twice: it counts on from the last reading until the clock has overtaken it.
uint64_t UUIDTimestamp() {
  constexpr uint64_t kStampsPerReading = 10;
  static uint64_t reading = ReadClock();
  static uint64_t count = 0;
  if (count >= kStampsPerReading) {
    // After readings of 1000 and ten counts, a clock at 1005 is still behind, so 1011 follows. A
    // clock at 1500 restarts the count from there. The strict comparison keeps a stamp from being
    // given out twice.
    if (const uint64_t now = ReadClock(); now > reading + count) {
      count = 0;
      return reading = now;
    }
  }
  return reading + ++count;
}

uint16_t RandomClockSequence() {
  const uint64_t microseconds = UUIDTimestamp() / 10;
  // Folding the upper half into the lower lets all bits of the time affect the 32-bit seed.
  return SubtractiveRandom(static_cast<int32_t>(microseconds ^ (microseconds >> 32))).Next16();
}

NodeID GetNodeID() {
  constexpr uint8_t kNotANetworkAddress = 0x80;
  NodeID node;
  std::copy_n(DigestOfSystem().begin(), node.size(), node.begin());
  node[0] |= kNotANetworkAddress;
  return node;
}

std::string BigEndianBytesOf(std::u16string_view units) {
  std::string bytes;
  for (const char16_t unit : units)
    bytes += {static_cast<char>(unit >> 8), static_cast<char>(unit)};
  return bytes;
}

}  // namespace

// The creating functions must build their result from bytes; a default-constructed SGuid in them
// would call back here without end.
SGuid::SGuid() : SGuid(CreateUUIDv1()) {}

SGuid::SGuid(std::string_view text) { Parse(text.substr(0, kTextLength)); }

SGuid::SGuid(const SGuid& space, const std::string& name) : SGuid(CreateUUIDv3(space, name)) {}

SGuid::SGuid(const SGuid& space, const UnicodeString& name)
    : SGuid(space, BigEndianBytesOf(name.UTF16View())) {}

void SGuid::Parse(std::string_view text) {
  size_t at = 0;
  for (const size_t size : {4, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1}) {
    if (FollowsHyphen(at)) {
      // The hyphen must follow the previous digits directly, while white space may come after it.
      if (!text.starts_with('-')) return;
      text.remove_prefix(1);
    }
    const std::optional<uint32_t> field = TakeHex(text, 2 * size);
    if (!field) return;
    for (size_t left = size; left-- > 0;) bytes_[at++] = static_cast<uint8_t>(*field >> (8 * left));
  }
}

std::string SGuid::ToString() const {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text;
  for (size_t at = 0; at < bytes_.size(); ++at) {
    if (FollowsHyphen(at)) text += '-';
    text += {kDigits[bytes_[at] >> 4], kDigits[bytes_[at] & 0xF]};
  }
  return text;
}

const char* SGuid::AsCString() const {
  static char buffer[kTextLength + 1];
  ToString().copy(buffer, kTextLength);
  // The text is 32 digits and 4 hyphens, so the copy fills all but the last byte, which stays zero
  // from static initialization and ends the string.
  return buffer;
}

int32_t CompareUUID(const SGuid& a, const SGuid& b) { return a < b ? -1 : a == b ? 0 : 1; }

SGuid CreateUUIDv1() {
  // Timestamps only rise, so the clock sequence never has to change.
  static const NodeID node = GetNodeID();
  static const uint16_t clockSequence = RandomClockSequence();
  const uint64_t timestamp = UUIDTimestamp();

  SGuid::Bytes bytes;
  StoreBigEndian(static_cast<uint32_t>(timestamp), &bytes[kTimeLow]);
  StoreBigEndian(static_cast<uint16_t>(timestamp >> 32), &bytes[kTimeMid]);
  StoreBigEndian(static_cast<uint16_t>(timestamp >> 48), &bytes[kTimeHighAndVersion]);
  StoreBigEndian(clockSequence, &bytes[kClockSequence]);
  std::copy(node.begin(), node.end(), &bytes[kNode]);
  // The stamp overwrites the top 4 bits of the timestamp and the top 2 of the clock sequence, so
  // 60 and 14 bits of them survive.
  return WithVersion(bytes, 1);
}

SGuid CreateUUIDv3(const SGuid& space, std::string_view name) {
  MD5Context context = MD5Init();
  // The space goes in as its 16 raw bytes, not as text, and before the name; another order would
  // change every identifier.
  MD5Update(context, space.GetBytes().data(), space.GetBytes().size());
  MD5Update(context, name.data(), name.size());
  return WithVersion(MD5Final(context), 3);
}

}  // namespace gvf
