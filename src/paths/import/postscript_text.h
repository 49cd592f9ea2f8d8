// The lines of a PostScript file, and the words of a line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "paths/import/postscript_path_reader.h"

namespace gvf::VLPaths {

// Calls the routine, and fails an assertion should that return.
[[noreturn]] void Report(ErrorRoutine error, const char* message);

class LineReader {
 public:
  LineReader(DataSource& source, ErrorRoutine error);

  // Without its line end, and valid until the next call. CR LF yields an empty line as well.
  std::optional<std::string_view> NextLine();

 private:
  // Makes the buffer start at the next line.
  void Refill();

  DataSource& source_;
  ErrorRoutine error_;
  int64_t fileSize_;
  std::vector<char> buffer_;  // Zeros, which end a line, follow the file's last byte.
  int64_t bufferOffset_ = 0;
  int64_t nextLineOffset_ = 0;
};

// The functions below take what they read off the front of `text`, and never go past its end.

inline void SkipCharacter(std::string_view& text) { text.remove_prefix(text.empty() ? 0 : 1); }

inline bool TakePrefix(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

template <class Predicate>
std::string_view TakeWhile(std::string_view& text, Predicate predicate) {
  const std::string_view taken(text.begin(), std::find_if_not(text.begin(), text.end(), predicate));
  text.remove_prefix(taken.size());
  return taken;
}

constexpr bool IsVisible(char character) { return character > ' ' && character < '\x7F'; }

void SkipBlanks(std::string_view& text);

// A run of characters that are not delimiters; perhaps empty.
std::string_view TakeToken(std::string_view& text);

// The whole token must be a decimal number without an exponent.
std::optional<double> ParseNumber(std::string_view token);
std::optional<double> ReadNumberToken(std::string_view& text);

// Reads on inside `nesting` open parentheses; the string has ended when that comes down to 0.
void ScanString(std::string_view& text, int64_t& nesting);

enum class HexScan { kClosed, kOpen, kBad };
HexScan ScanHexString(std::string_view& text);

}  // namespace gvf::VLPaths
