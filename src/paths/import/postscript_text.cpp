/*
 * Cuts a data source into lines and takes words, numbers and strings off the front of a line.
 * LineReader slides one buffer over the source and refills it when the line at hand has no end in
 * it. The scanners shorten the caller's view by what they take, so calls must follow the order of
 * the text.
 */
#include "paths/import/postscript_text.h"

#include "foundation/errors/exceptions.h"

namespace gvf::VLPaths {
namespace {

constexpr int64_t kSmallestBuffer = 256;
// A line and its end must fit the buffer together, so a line can have 8191 characters at most.
constexpr int64_t kLargestBuffer = 8192;

// Fraction digits count only while another would still fit 31 bits.
constexpr double kFractionLimit = 214748363;

constexpr bool IsOneOf(char character, std::string_view set) {
  return set.find(character) != set.npos;
}
constexpr bool IsLineEnd(char character) {
  return character == '\0' || IsOneOf(character, "\n\r\f");
}
constexpr bool IsBlank(char character) { return IsOneOf(character, " \t\v"); }
constexpr bool IsDigit(char character) { return character >= '0' && character <= '9'; }
constexpr bool IsRegular(char character) {
  return IsVisible(character) && !IsOneOf(character, "/{}[]()<>%");
}

}  // namespace

void Report(ErrorRoutine error, const char* message) {
  error(message);
  ThrowAssertionFailed(message);
}

// A small file gets one byte more than it has, to end a last line that is also its first.
LineReader::LineReader(DataSource& source, ErrorRoutine error)
    : source_(source),
      error_(error),
      fileSize_(source.Size()),
      buffer_(std::clamp(fileSize_ + 1, kSmallestBuffer, kLargestBuffer)) {
  source_.Read(buffer_.data(), 0, std::min(fileSize_, std::ssize(buffer_)));
}

void LineReader::Refill() {
  // The file offset just past what the buffer covers. In a long file, with 8192 bytes from offset
  // 0 and the next line at 8000, 192 bytes move to the front and 8000 are read from offset 8192.
  const int64_t unreadOffset = bufferOffset_ + std::ssize(buffer_);
  const auto free = std::copy(buffer_.begin() + (nextLineOffset_ - bufferOffset_), buffer_.end(),
                              buffer_.begin());
  std::fill(free, buffer_.end(), '\0');
  // Not positive once the buffer reaches past the file; the zeros then end the last line.
  const int64_t count = std::min(buffer_.end() - free, fileSize_ - unreadOffset);
  if (count > 0) source_.Read(&*free, unreadOffset, count);
  bufferOffset_ = nextLineOffset_;
}

std::optional<std::string_view> LineReader::NextLine() {
  if (nextLineOffset_ >= fileSize_) return std::nullopt;
  for (;; Refill()) {
    const auto start = buffer_.begin() + (nextLineOffset_ - bufferOffset_);
    const auto end = std::find_if(start, buffer_.end(), IsLineEnd);
    if (end != buffer_.end()) {
      nextLineOffset_ += end - start + 1;
      return std::string_view(start, end);
    }
    // A line that already starts the buffer leaves nothing to shift out, so refilling would go on
    // forever.
    if (start == buffer_.begin()) Report(error_, "overran buffer");
  }
}

void SkipBlanks(std::string_view& text) { TakeWhile(text, IsBlank); }

std::string_view TakeToken(std::string_view& text) { return TakeWhile(text, IsRegular); }

std::optional<double> ParseNumber(std::string_view token) {
  const bool isNegative = !TakePrefix(token, "+") && TakePrefix(token, "-");
  const std::string_view whole = TakeWhile(token, IsDigit);
  // Either side of the point may be empty, but not both: "5." and ".5" are numbers, "." is not.
  const std::string_view fraction = TakePrefix(token, ".") ? TakeWhile(token, IsDigit) : "";
  if (!token.empty() || (whole.empty() && fraction.empty())) return std::nullopt;

  double value = 0;
  double divisor = 1;
  for (const char digit : whole) value = value * 10 + (digit - '0');
  for (const char digit : fraction) {
    if (value >= kFractionLimit) break;
    value = value * 10 + (digit - '0');
    divisor *= 10;
  }
  return (isNegative ? -value : value) / divisor;
}

std::optional<double> ReadNumberToken(std::string_view& text) {
  SkipBlanks(text);
  // The token is taken even when it is no number. A delimiter in front stays, and gives nullopt.
  return ParseNumber(TakeToken(text));
}

void ScanString(std::string_view& text, int64_t& nesting) {
  // The step also runs when `nesting` has just reached 0, which takes the closing parenthesis.
  // After a backslash it passes over the escaped character: with `nesting` at 1, "a\)b)c" leaves
  // "c".
  for (; nesting > 0 && !text.empty(); SkipCharacter(text)) {
    if (text.front() == '(') ++nesting;
    if (text.front() == ')') --nesting;
    // The further digits of an octal escape pass as ordinary characters.
    if (text.front() == '\\') SkipCharacter(text);
  }
}

HexScan ScanHexString(std::string_view& text) {
  TakeWhile(text, [](char character) {
    return IsBlank(character) || IsDigit(character) || IsOneOf(character, "abcdefABCDEF");
  });
  // Running out of text is no error, as the digits may go on in the next line. After kBad the
  // offending character is still in front.
  if (text.empty()) return HexScan::kOpen;
  return TakePrefix(text, ">") ? HexScan::kClosed : HexScan::kBad;
}

}  // namespace gvf::VLPaths
