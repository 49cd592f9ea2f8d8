/*
 * Turns a comma-joined KEY=VALUE text into a filter's settings descriptor, and a descriptor back
 * into such text. The filter's defaults steer the reading: each item is looked up in them by key,
 * and the kind of value found there picks the parser, while a key without a default is read by the
 * look of its text. Text that cannot be read ends in an EditError, so a caller gets either a
 * complete descriptor or an exception. Printing walks the descriptor's items and skips those that
 * are no parameters; the filter listing uses it to show the defaults of each registered filter.
 */
#include "samples/edit/filter_settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "samples/edit/edit_session.h"
#include "streams/descriptors/enumerated_value.h"
#include "streams/descriptors/key_codes.h"
#include "streams/descriptors/units.h"

namespace gvf::edit {
namespace {

// One table serves both directions: ParseUnitDouble goes from suffix to unit, SuffixOf from unit
// to suffix.
struct UnitSuffix {
  const char* suffix;
  const char* unit;
};

// Longest first, so that a suffix is not taken for the end of another.
constexpr UnitSuffix kUnitSuffixes[] = {
    {"deg", kAngleUnit},
    {"px", kPixelsUnit},
    {"%", kPercentUnit},
};

// Keeps empty parts: "1//2" gives "1", "" and "2", and an empty text gives one empty part. The
// parts are views into `text`, which has to outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    // For the last part `end` is npos, and substr cuts the oversized length to what is left.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool EndsWith(std::string_view text, std::string_view end) {
  // The size test has to come first: for a shorter text the subtraction would wrap and substr
  // would throw.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A finite decimal, all of `text`.
std::optional<double> ParseDecimal(std::string_view text) {
  // strtod needs a terminated string, which a view does not promise.
  const std::string part(text);
  char* stop = nullptr;
  const double value = part.empty() ? 0 : std::strtod(part.c_str(), &stop);
  // Checking where strtod stopped refuses trailing characters such as "4x"; isfinite refuses
  // "inf", "nan" and overflow such as "1e999".
  if (part.empty() || stop != part.c_str() + part.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// A whole number within 32 bits, all of `text`.
std::optional<int32_t> ParseWhole(std::string_view text) {
  const std::optional<double> value = ParseDecimal(text);
  // Judged by value and not by spelling, so "3.0" and "1e3" pass as 3 and 1000. The range is
  // tested before the cast below, which is undefined for a double beyond 32 bits.
  if (!value || *value != std::trunc(*value) || *value < INT32_MIN || *value > INT32_MAX) {
    return std::nullopt;
  }
  return static_cast<int32_t>(*value);
}

std::string NumberText(double value) {
  char text[32];
  // %g keeps six significant digits and drops trailing zeros: 4.50 prints as 4.5.
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

const char* SuffixOf(ActionKey unit) {
  for (const UnitSuffix& entry : kUnitSuffixes) {
    if (unit == ActionKey(entry.unit)) return entry.suffix;
  }
  return "";
}

// Never returns, which lets callers end a function or a switch case with it without returning a
// value.
[[noreturn]] void Refuse(std::string_view key, std::string_view value, const char* form) {
  throw EditError("'" + std::string(key) + "=" + std::string(value) + "' is not " + form + ".");
}

TActionValue ParseUnitDouble(std::string_view key, std::string_view text, ActionKey fallbackUnit) {
  ActionKey unit = fallbackUnit;
  for (const UnitSuffix& entry : kUnitSuffixes) {
    if (EndsWith(text, entry.suffix)) {
      // A written suffix replaces the default's unit and the number is not converted: "50%" is
      // stored as 50 percent even where the default is in pixels.
      unit = entry.unit;
      text.remove_suffix(std::string_view(entry.suffix).size());
      // Stops after one suffix. Otherwise "5%px" would lose both and pass as 5 percent; now "5%"
      // is left over and refused.
      break;
    }
  }
  const std::optional<double> value = ParseDecimal(text);
  if (!value) Refuse(key, text, "a number, which may end in px, % or deg");
  // Pixels apply when neither the text nor the caller gives a unit.
  return TActionValue(*value, unit.IsNull() ? ActionKey(kPixelsUnit) : unit);
}

TActionValue ParseInteger(std::string_view key, std::string_view text) {
  const std::optional<int32_t> value = ParseWhole(text);
  if (!value) Refuse(key, text, "a whole number");
  return TActionValue(*value);
}

TActionValue ParseBoolean(std::string_view key, std::string_view text) {
  if (text == "true") return TActionValue(true);
  if (text == "false") return TActionValue(false);
  Refuse(key, text, "true or false");
}

TActionValue ParseList(std::string_view key, std::string_view text) {
  TActionList list;
  // The count is not compared with the default's list. An empty text is refused, since Split
  // yields one empty part that is no number.
  for (const std::string_view part : Split(text, '/')) {
    const std::optional<int32_t> value = ParseWhole(part);
    if (!value) Refuse(key, text, "whole numbers joined by /");
    list.AppendInteger(*value);
  }
  return TActionValue(list);
}

// A value of the kind that the default has; without a default, of the kind that it looks like.
TActionValue ParseValue(std::string_view key, std::string_view text, const TActionValue& model) {
  switch (model.GetKind()) {
    case TActionValue::Kind::kInteger:
      return ParseInteger(key, text);
    case TActionValue::Kind::kBoolean:
      return ParseBoolean(key, text);
    case TActionValue::Kind::kUnitDouble: {
      ActionKey unit;
      model.GetUnitDouble(&unit);
      return ParseUnitDouble(key, text, unit);
    }
    case TActionValue::Kind::kList:
      return ParseList(key, text);
    case TActionValue::Kind::kDescriptor:
      // Among descriptors, just enumerations can be written as text. The type comes from the
      // default; the word is taken as given, without a check against known words.
      if (IsEnumValue(model)) {
        if (text.empty()) Refuse(key, text, "a key word");
        return MakeEnumeratedValue(GetEnumType(model),
                                   ActionKey::Transient(std::string(text).c_str()));
      }
      Refuse(key, text, "a value that can be given as text");
    case TActionValue::Kind::kNone:
      break;
    default:
      Refuse(key, text, "a value that can be given as text");
  }
  // With no default the order of these tests decides: "3/4" is a list, "3" an integer, and what
  // remains, such as "2.5" or "50%", a number with a unit. Testing for whole numbers last would
  // turn "3" into 3 pixels.
  if (text == "true" || text == "false") return ParseBoolean(key, text);
  if (text.find('/') != std::string_view::npos) return ParseList(key, text);
  if (ParseWhole(text)) return ParseInteger(key, text);
  return ParseUnitDouble(key, text, {});
}

// The word of a key that is stored as its code.
std::string WordOf(ActionKey key) {
  const char* name = key.GetName();
  if (IsCodeForm(name)) {
    // A code without a known word falls through and is shown in its stored form.
    if (const char* word = NameForCode(CodeOfCodeForm(name))) return word;
  }
  return name;
}

// Writes numbers, booleans, lists and enumerations in the notation that ParseValue reads; the
// texts in parentheses are placeholders for display.
std::string ValueText(const TActionValue& value) {
  switch (value.GetKind()) {
    case TActionValue::Kind::kInteger:
      return std::to_string(value.GetInteger());
    case TActionValue::Kind::kBoolean:
      return value.GetBoolean() ? "true" : "false";
    case TActionValue::Kind::kUnitDouble: {
      ActionKey unit;
      const double number = value.GetUnitDouble(&unit);
      return NumberText(number) + SuffixOf(unit);
    }
    case TActionValue::Kind::kList: {
      std::string text;
      for (const TActionValue& item : value.GetList()) {
        if (!text.empty()) text += '/';
        text += ValueText(item);
      }
      return text;
    }
    case TActionValue::Kind::kDescriptor:
      if (IsEnumValue(value)) return WordOf(GetEnumValue(value));
      return "(descriptor)";
    default:
      return "(data)";
  }
}

// The items that a filter reads, without the descriptor's own special items.
bool IsParameter(const TActionValue& value) {
  return value.GetKind() != TActionValue::Kind::kByteString &&
         value.GetKind() != TActionValue::Kind::kNone;
}

}  // namespace

// The name is tried before the key, so a text that matches one filter's name and another's key
// selects the former.
Teluvar::Filter& FindRegisteredFilter(std::string_view nameOrKey) {
  const std::string text(nameOrKey);
  Teluvar::Filter* filter = Teluvar::FindFilterByName(UnicodeString(text.c_str()));
  if (filter == nullptr) filter = Teluvar::FindFilterByKey(ActionKey::Transient(text.c_str()));
  if (filter == nullptr) {
    throw EditError("No filter is called " + text + "; --filters lists them.");
  }
  return *filter;
}

TActionDescriptor ParseFilterSettings(const TActionDescriptor& defaults, std::string_view items) {
  // Starting from a copy leaves every parameter that is not mentioned at its default.
  TActionDescriptor settings = defaults;
  // Needed because Split would return one empty item, refused below as lacking KEY=VALUE. A
  // trailing comma is refused for that reason.
  if (items.empty()) return settings;
  for (const std::string_view item : Split(items, ',')) {
    // The first '=' divides the item, so any later one belongs to the value.
    const size_t equals = item.find('=');
    if (equals == std::string_view::npos || equals == 0) {
      throw EditError("'" + std::string(item) + "' is not of the form KEY=VALUE.");
    }
    const std::string name(item.substr(0, equals));
    const ActionKey key = NormalizeActionKey(ActionKey::Transient(name.c_str()));
    // Looked up in the defaults and not in `settings`, so a repeated key is read by the default's
    // kind each time.
    const TActionValue model = defaults.GetValue(key);
    // A key without a default passes, and ParseValue judges it by its text.
    if (!model.IsEmpty() && !IsParameter(model)) {
      throw EditError("'" + name + "' is not a parameter of the filter.");
    }
    settings.PutValue(ParseValue(name, item.substr(equals + 1), model), key);
  }
  return settings;
}

std::string DescribeFilterSettings(const TActionDescriptor& settings) {
  std::string text;
  for (const auto& [key, value] : settings.Items()) {
    if (!IsParameter(value)) continue;
    if (!text.empty()) text += ',';
    text += WordOf(key) + "=" + ValueText(value);
  }
  return text;
}

std::string ListFilters() {
  struct Lines : Teluvar::FilterVisitor {
    void Visit(Teluvar::Filter& filter) override {
      UnicodeString name;
      ActionKey key;
      TActionDescriptor defaults;
      filter.GetDefaultDescriptor(defaults);
      // One line per filter: name, key in parentheses, then its default settings if it has any.
      // The visits all append to the same `text`.
      text += std::string(filter.GetName(name).UTF8()) + "  (" + filter.GetKey(key).GetName() + ")";
      const std::string settings = DescribeFilterSettings(defaults);
      if (!settings.empty()) text += "  " + settings;
      text += '\n';
    }
    std::string text;
  } lines;
  Teluvar::ForEachFilter(lines);
  return lines.text;
}

}  // namespace gvf::edit
