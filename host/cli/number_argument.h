// Numbers as a user types them on a command line: the whole text, within the range that the
// option can honestly take. A value outside it is refused with a message that names the value and
// the range; nothing is brought into range or read as something else.

#pragma once

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace gvf::host {

// A typed number that cannot be taken; the message names it and what would be accepted.
class NumberError : public std::invalid_argument {
 public:
  using invalid_argument::invalid_argument;
};

// The values that an option takes, both bounds included; `unit` is the word the user may write
// after the number ("px", "%"), shown with the range.
template <class Number>
struct NumberRange {
  Number lo;
  Number hi;
  std::string_view unit = {};
};

template <class Number>
std::string NumberText(Number value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string("?");
}

// Any finite number of the type: for a number whose form, not its size, is checked.
template <class Number>
inline constexpr NumberRange<Number> kAnyNumber{std::numeric_limits<Number>::lowest(),
                                                std::numeric_limits<Number>::max()};

// "lo..hi", with the unit after it.
template <class Number>
std::string RangeText(const NumberRange<Number>& range) {
  return NumberText(range.lo) + ".." + NumberText(range.hi) + std::string(range.unit);
}

// "a number", or "a whole number" for a whole type: what a value must be, in a refusal.
template <class Number>
std::string KindText() {
  return std::is_integral_v<Number> ? "a whole number" : "a number";
}

// `value` when it lies in `range`; else a NumberError that names it, as `what`, and the range.
template <class Number>
Number RequireInRange(std::string_view what, Number value, const NumberRange<Number>& range) {
  if (value >= range.lo && value <= range.hi) return value;
  throw NumberError(std::string(what) + " " + NumberText(value) + " lies outside " +
                    RangeText(range) + ".");
}

// `text`, all of it, as a number of that type within `range`; `what` names the number in the
// message ("--quality", "radius"). A whole type takes only whole numbers; exponents are allowed.
template <class Number>
Number ParseNumber(std::string_view what, std::string_view text, const NumberRange<Number>& range) {
  static_assert(std::is_arithmetic_v<Number>);
  const std::string quoted = std::string(what) + " '" + std::string(text) + "'";
  const bool bounded = range.lo > kAnyNumber<Number>.lo || range.hi < kAnyNumber<Number>.hi;
  const std::string accepted =
      bounded ? "; it must be " + KindText<Number>() + " in " + RangeText(range) + "." : ".";
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (stop != end || text.empty() ||
      (error != std::errc() && error != std::errc::result_out_of_range)) {
    throw NumberError(quoted + " is not a number" + accepted);
  }
  if (error == std::errc::result_out_of_range) {
    // Beyond what a double holds: far too large, or so close to 0 that it is not told from it.
    const double rough = std::strtod(std::string(text).c_str(), nullptr);
    const char* kind =
        std::isinf(rough) ? (rough > 0 ? " is too large" : " is too small") : " is too close to 0";
    throw NumberError(quoted + kind + accepted);
  }
  if (std::isnan(value)) throw NumberError(quoted + " is not a number" + accepted);
  if (std::isinf(value)) {
    throw NumberError(quoted + (value > 0 ? " is too large" : " is too small") + accepted);
  }
  if (std::is_integral_v<Number> && value != std::trunc(value)) {
    throw NumberError(quoted + " is not a whole number" + accepted);
  }
  if (!(value >= static_cast<double>(range.lo) && value <= static_cast<double>(range.hi))) {
    throw NumberError(quoted + " lies outside " + RangeText(range) + ".");
  }
  return static_cast<Number>(value);
}

}  // namespace gvf::host
