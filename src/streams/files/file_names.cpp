#include "streams/files/file_names.h"

#include <algorithm>
#include <span>
#include <string>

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
  if (name.UTF16Length() <= limit) return;
  const std::u16string extension = GetExtension().ToUTF16String();
  if (extension.empty()) {
    name = TruncateSystemText(name, limit);
    return;
  }
  const int32_t suffixLength = static_cast<int32_t>(extension.size()) + 1;
  if (suffixLength >= limit) {
    name = TruncateSystemText(name, limit);
    return;
  }
  const std::u16string units = name.ToUTF16String();
  const size_t stemLength = units.size() > static_cast<size_t>(suffixLength)
                                ? units.size() - static_cast<size_t>(suffixLength)
                                : 0;
  const UnicodeString stem =
      TruncateSystemText(UnicodeString(units.substr(0, stemLength)), limit - suffixLength);
  name = UnicodeString(stem.ToUTF16String() + u"." + extension);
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
