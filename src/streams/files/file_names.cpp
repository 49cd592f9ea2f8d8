#include "streams/files/file_names.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/system_text.h"
#include "platform/files/file_errors.h"
#include "platform/files/file_system.h"
#include "streams/file_exceptions.h"
#include "streams/files/file_spec.h"
#include "streams/files/os_errors.h"

namespace gvf {
namespace {

struct Replacement {
  char16_t from;
  char16_t to;
};

constexpr Replacement kLegalReplacements[] = {{u'/', u'_'}, {u'\\', u'_'}, {u'<', u'('},
                                              {u'>', u')'}, {u':', u'-'},  {u'"', u'\''},
                                              {u'|', u'_'}, {u'*', u'-'},  {u'?', u'-'}};

constexpr Replacement kWebSafeReplacements[] = {{u'/', u'_'}, {u' ', u'-'}, {u'"', u'\''},
                                                {u'|', u'_'}, {u'<', u'('}, {u'>', u')'},
                                                {u'*', u'-'}, {u'?', u'-'}};

UnicodeString Replaced(const UnicodeString& name, int32_t byteLimit,
                       std::span<const Replacement> replacements) {
  std::u16string units = TruncateSystemText(name, byteLimit).ToUTF16String();
  for (const Replacement& replacement : replacements) {
    std::replace(units.begin(), units.end(), replacement.from, replacement.to);
  }
  return UnicodeString(units);
}

// One unit, or two where a surrogate pair starts at `at`.
size_t CharacterLengthAt(std::u16string_view units, size_t at) {
  const auto inRange = [&](size_t i, char16_t low, char16_t high) {
    return i < units.size() && units[i] >= low && units[i] <= high;
  };
  return inRange(at, 0xD800, 0xDBFF) && inRange(at + 1, 0xDC00, 0xDFFF) ? 2 : 1;
}

// The longest start of `units`, in whole characters, whose system-code-page form takes at most
// `limit` bytes. The units are cut as they are, so that a character the code page lacks is kept
// rather than turned into a question mark. A longer start never takes fewer bytes, so the ends of
// the characters are searched by halves.
std::u16string_view FittingStart(std::u16string_view units, int32_t limit) {
  std::vector<size_t> ends;
  for (size_t end = 0; end < units.size();) {
    end += CharacterLengthAt(units, end);
    ends.push_back(end);
  }
  const auto fits = [&](size_t end) {
    return WideToMultiByte(units.substr(0, end)).size() <= static_cast<size_t>(limit);
  };
  const auto past = std::partition_point(ends.begin(), ends.end(), fits);
  return units.substr(0, past == ends.begin() ? 0 : *(past - 1));
}

// Applies `rule` to the reference's name; true when it changed.
template <class Rule>
bool RenameBy(FileSpec& spec, Rule rule) {
  const UnicodeString name = spec.GetName();
  const UnicodeString changed = rule(name);
  if (changed == name) return false;
  spec.SetName(changed);
  return true;
}

}  // namespace

UnicodeString LegalName(const UnicodeString& name, int32_t reserve) {
  return Replaced(name, kLongestLegalName - reserve, kLegalReplacements);
}

UnicodeString WebSafeName(const UnicodeString& name, int32_t reserve) {
  return Replaced(name, kLongestLegalName - reserve, kWebSafeReplacements);
}

UnicodeString MakeShortLegalName(const UnicodeString& name, int32_t reserve) {
  std::u16string units = TruncateSystemText(name, kLongestShortName - reserve).ToUTF16String();
  if (units.starts_with(u'.')) units[0] = u'_';
  if (units.starts_with(u'-')) units[0] = u'_';
  std::replace(units.begin(), units.end(), u':', u'-');
  return UnicodeString(units);
}

bool FileSpec::MakeNameLegal(int32_t reserve) {
  return RenameBy(*this, [&](const UnicodeString& name) { return LegalName(name, reserve); });
}

bool FileSpec::MakeNameWebSafe(int32_t reserve) {
  return RenameBy(*this, [&](const UnicodeString& name) { return WebSafeName(name, reserve); });
}

bool FileSpec::MakeShortNameLegal(int32_t reserve) {
  return RenameBy(*this,
                  [&](const UnicodeString& name) { return MakeShortLegalName(name, reserve); });
}

void FileSpec::TruncateNameKeepingExtension(UnicodeString& name, int32_t limit) const {
  if (limit < 0 || SystemTextLength(name) <= limit) return;
  // The whole name, extension and all, is cut to fit the limit, counted in system-code-page
  // bytes. It never ends up empty or without its extension: the first character of the stem and
  // the extension stay even where a limit is too small to hold both, and the name then overruns it.
  const std::u16string units = name.ToUTF16String();
  const std::u16string extension = GetExtension().ToUTF16String();
  const std::u16string suffix = extension.empty() ? std::u16string() : u"." + extension;
  const std::u16string whole =
      units.size() >= suffix.size() ? units.substr(0, units.size() - suffix.size()) : units;
  const int32_t room = std::max(limit - SystemTextLength(UnicodeString(suffix)), 0);
  std::u16string stem(FittingStart(whole, room));
  if (stem.empty() && !whole.empty()) stem = whole.substr(0, CharacterLengthAt(whole, 0));
  name = UnicodeString(stem + suffix);
}

void FileSpec::TakeNameFromDisk() {
  platform::EntryInfo entry;
  if (platform::FindEntry(PlatformPath(), entry) != platform::kErrorNone) return;
  SetName(UnicodeString(entry.name));
}

void FileSpec::TakeFolderNameFromDisk() {
  std::u16string path = MakeFolderPathText(GetWidePath());
  path.pop_back();
  platform::EntryInfo entry;
  if (platform::FindEntry(FromPath(FileSpecKind::kFile, path).PlatformPath(), entry) !=
      platform::kErrorNone) {
    return;
  }
  ParsedPath parsed;
  ParsePath(*this, parsed, true);
  Require(!parsed.components.empty());
  parsed.components.back() = UnicodeString(entry.name).ToUTF16String();
  SetPath(MakeFolderPathText(BuildPath(parsed)));
}

bool FileSpec::IsShortcut() const { return GetExtension() == UnicodeString("lnk"); }

void FileSpec::ResolveShortcut(FileSpec& target, bool, uint16_t) const {
  std::string path;
  bool isFolder = false;
  if (const int32_t error = platform::ReadLinkTarget(PlatformPath(), path, isFolder)) {
    if (error == platform::kErrorFileNotFound || error == platform::kErrorPathNotFound) {
      throw FileNotFoundException();
    }
    ThrowWinOSErr(error & 0xFFFF);
  }
  const UnicodeString text(path);
  target = isFolder ? MakeFolderSpec(text.UTF16View()) : MakeFileSpec(text.UTF16View(), false);
}

}  // namespace gvf
