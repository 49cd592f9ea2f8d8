/*
 * Converts the host's 16-bit text to bytes, UTF-8 and stream form, and fills in its parameters.
 * UnitOf indexes the table of special units and ByteOf searches it, so the two directions agree.
 * ReadWrite saves and loads with one loop, and the stream's direction decides which.
 */
#include "host/sdk/qv_string.h"

#include "host/sdk/host_application.h"
#include "host/sdk/stream.h"

namespace gvf {
namespace {

// The 32 codes in which the Western page differs from the first 256 of Unicode.
constexpr uint8_t kFirstSpecialByte = 0x80;
// The five escapes are bytes that the page gives no character. They stand for themselves, so all
// 256 byte values survive the way to a unit and back.
constexpr std::u16string_view kSpecialUnits = u"€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8DŽ\x8F\x90‘’“”•–—˜™š›œ\x9DžŸ";
static_assert(kSpecialUnits.size() == 32);

constexpr char32_t kReplacementCharacter = 0xFFFD;

char16_t UnitOf(uint8_t byte) {
  // Below 0x80 this wraps in eight bits: 0x41 gives 0xC1, past the table, and so maps to itself.
  const size_t special = static_cast<uint8_t>(byte - kFirstSpecialByte);
  return special < kSpecialUnits.size() ? kSpecialUnits[special] : byte;
}

char ByteOf(char16_t unit) {
  if (unit <= UINT8_MAX && UnitOf(unit) == unit) return static_cast<char>(unit);
  const size_t special = kSpecialUnits.find(unit);
  return special == kSpecialUnits.npos ? '?' : static_cast<char>(kFirstSpecialByte + special);
}

bool IsHighSurrogate(char32_t unit) { return (unit & 0xFC00) == 0xD800; }
bool IsLowSurrogate(char32_t unit) { return (unit & 0xFC00) == 0xDC00; }

void AppendUTF8(char32_t character, std::string& text) {
  constexpr uint8_t kLeadMarks[] = {0x00, 0xC0, 0xE0, 0xF0};
  // U+20AC passes two of the limits, so two bytes trail: E2, then 82 and AC.
  int trailing = (character >= 0x80) + (character >= 0x800) + (character >= 0x10000);
  text += static_cast<char>(kLeadMarks[trailing] | character >> (6 * trailing));
  while (trailing-- > 0) text += static_cast<char>(0x80 | (character >> (6 * trailing) & 0x3F));
}

}  // namespace

QVString::QVString(std::string_view bytes) {
  units_.reserve(bytes.size());
  for (const char byte : bytes) units_ += UnitOf(byte);
}

std::string QVString::GetBytes() const {
  std::string bytes;
  for (const char16_t unit : units_) bytes += ByteOf(unit);
  return bytes;
}

std::string QVString::GetUTF8() const {
  std::string text;
  for (size_t i = 0; i < units_.size(); ++i) {
    char32_t character = units_[i];
    // The string's terminator makes the look-ahead safe.
    if (IsHighSurrogate(character) && IsLowSurrogate(units_[i + 1])) {
      // D83D DE00 gives 0x10000 + 0xF600, which is U+1F600. The increment skips the low half,
      // which would otherwise come out again by itself.
      character = 0x10000 + ((character & 0x3FF) << 10 | (units_[++i] & 0x3FF));
    } else if (IsHighSurrogate(character) || IsLowSurrogate(character)) {
      character = kReplacementCharacter;
    }
    AppendUTF8(character, text);
  }
  return text;
}

QVString& QVString::Translate() { return *this = IHostApplication::Current().Translate(*this); }

QVBool QVString::ReadWrite(IQVStream& stream) {
  auto count = static_cast<int32_t>(units_.size());
  if (!stream.TransferInt32(count) || count < 0) return false;
  const bool reading = stream.IsReading();
  // A load that fails later leaves the units read so far, not the old text.
  if (reading) units_.clear();
  // Growing unit by unit keeps a false count from being allocated for.
  for (int32_t i = 0; i < count; ++i) {
    auto unit = static_cast<int16_t>(reading ? 0 : units_[i]);
    if (!stream.TransferInt16(unit)) return false;
    if (reading) units_ += static_cast<char16_t>(unit);
  }
  return true;
}

void ReplaceStringParameters(QVString& text, const QVString& parameter) {
  constexpr std::u16string_view kMarker = u"^1";
  std::u16string units = text.GetUnits();
  const std::u16string& value = parameter.GetUnits();
  // Stepping over the inserted value keeps a "^1" inside it from being replaced in turn, without
  // end.
  for (size_t at = 0; (at = units.find(kMarker, at)) != units.npos; at += value.size()) {
    units.replace(at, kMarker.size(), value);
  }
  text = QVString(units);
}

}  // namespace gvf
