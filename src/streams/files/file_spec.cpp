#include "streams/files/file_spec.h"

#include <algorithm>
#include <cwctype>

#include "foundation/errors/exceptions.h"
#include "foundation/text/system_text.h"
#include "foundation/text/text_utilities.h"
#include "platform/files/file_errors.h"
#include "platform/files/file_system.h"
#include "platform/files/mount_table.h"
#include "streams/file_exceptions.h"
#include "streams/files/os_errors.h"

namespace gvf {
namespace {

constexpr std::u16string_view kSharePrefix = u"\\\\";
constexpr std::u16string_view kLongPrefix = u"\\\\?\\";
constexpr std::u16string_view kLongShareMark = u"UNC";
constexpr std::string_view kUrlScheme = "file:///";

// What GetURL writes for each unit that a URL cannot hold as it is.
struct UrlEscape {
  char16_t unit;
  std::u16string_view escape;
};
constexpr UrlEscape kUrlEscapes[] = {
    {u'%', u"%25"}, {u' ', u"%20"}, {u'?', u"%3F"}, {u'#', u"%23"}, {u';', u"%3B"}};

bool IsSeparator(char16_t unit) { return unit == kPathSeparator || unit == u'/'; }

std::u16string TurnSlashes(std::u16string_view text) {
  std::u16string turned(text);
  std::replace(turned.begin(), turned.end(), u'/', kPathSeparator);
  return turned;
}

bool ParsesAsAbsolute(const std::u16string& path) {
  ParsedPath parsed;
  return ParsePath(FileSpec::FromPath(FileSpecKind::kFile, path), parsed, false);
}

// Joins relative text to the current folder, taking whole "." and ".." components off its front.
std::u16string JoinToCurrentFolder(std::u16string text) {
  if (text.starts_with(kPathSeparator) || ParsesAsAbsolute(text)) return text;
  std::u16string base = GetCurrentFolderPath();
  for (;;) {
    const size_t end = std::min(text.find(kPathSeparator), text.size());
    const std::u16string_view first(text.data(), end);
    if (first == u"..") {
      base = GetParentPath(FileSpec::FromPath(FileSpecKind::kFolder, base));
    } else if (first != u".") {
      break;
    }
    text.erase(0, std::min(end + 1, text.size()));
  }
  return MakeFolderPathText(std::move(base)) + text;
}

FileSpec SpecFromMemBlock(const MemBlock& block, FileSpecKind kind) {
  std::string bytes;
  if (block && block.GetSize() > 0) {
    StBasicMemBlockLock<const uint8_t> lock(block);
    bytes.assign(reinterpret_cast<const char*>(lock.Data()), lock.Bytes().size());
  }
  const bool isFolder = kind == FileSpecKind::kFolder;
  if (bytes == "\\") return isFolder ? EmptyFolderSpec() : EmptyFileSpec();
  const UnicodeString text(bytes);
  return isFolder ? MakeFolderSpec(text.UTF16View()) : MakeFileSpec(text.UTF16View(), false);
}

MemBlock SpecToMemBlock(const FileSpec& spec, const FileSpec& empty) {
  if (FileSpec::IsSamePath(spec, empty)) return NewMemBlockFromBytes(1, "\\");
  const UnicodeString text(spec.GetWidePath());
  return NewMemBlockFromBytes(static_cast<uint32_t>(text.UTF8Length()), text.UTF8());
}

}  // namespace

char16_t SystemSeparator() {
  static const char16_t separator = [] {
    const std::u16string unit = MultiByteToWide("\\");
    return unit.empty() ? kPathSeparator : unit[0];
  }();
  return separator;
}

FileSpec FileSpec::FromPath(FileSpecKind kind, std::u16string path) {
  FileSpec spec(kind);
  spec.SetPath(std::move(path));
  return spec;
}

void FileSpec::SetPath(std::u16string path) {
  widePath_ = IsFolder() ? MakeFolderPathText(std::move(path)) : MakeFilePathText(std::move(path));
  systemPath_.clear();
}

std::u16string FileSpec::GetWidePath() const {
  if (widePath_.empty() && !systemPath_.empty()) {
    widePath_ = MultiByteToWide(systemPath_);
    if (SystemSeparator() != kPathSeparator) {
      std::replace(widePath_.begin(), widePath_.end(), SystemSeparator(), kPathSeparator);
    }
  }
  return widePath_;
}

std::string FileSpec::GetSystemPath() const {
  if (systemPath_.empty() && !widePath_.empty()) systemPath_ = WidePathToSystemPath(widePath_);
  return systemPath_;
}

UnicodeString FileSpec::GetPathString() const { return UnicodeString(GetWidePath()); }

UnicodeString FileSpec::GetPathStringWithoutSeparator() const {
  std::u16string path = GetWidePath();
  if (path.ends_with(kPathSeparator)) path.pop_back();
  return UnicodeString(path);
}

const char* FileSpec::GetSystemPathCString() const {
  GetSystemPath();
  return systemPath_.c_str();
}

std::u16string FileSpec::GetWin32Path() const {
  const std::u16string path = GetWidePath();
  const bool share = path.starts_with(kSharePrefix);
  if ((path.size() > kLongestShortPath || share) && !WideStartsWith(path, kLongPrefix, false)) {
    std::u16string longForm(kLongPrefix);
    if (share) {
      longForm += kLongShareMark;
      longForm.append(path, 1);
    } else {
      longForm += path;
    }
    return longForm;
  }
  return path;
}

std::string FileSpec::PlatformPath() const {
  return std::string(UnicodeString(GetWin32Path()).UTF8View());
}

std::string FileSpec::GetURL() const {
  std::u16string url;
  for (const char16_t unit : GetWidePath()) {
    const auto escape = std::find_if(std::begin(kUrlEscapes), std::end(kUrlEscapes),
                                     [&](const UrlEscape& entry) { return entry.unit == unit; });
    if (unit == kPathSeparator) {
      url += u'/';
    } else if (unit == kVolumeSeparator) {
      url += url.size() == 1 ? u':' : u'|';
    } else if (escape != std::end(kUrlEscapes)) {
      url += escape->escape;
    } else {
      url += unit;
    }
  }
  return std::string(kUrlScheme) + WideToMultiByte(url);
}

FileSpec FileSpecFromURL(std::string_view url) {
  if (!url.starts_with(kUrlScheme)) return EmptyFileSpec();
  const std::u16string escaped = MultiByteToWide(url.substr(kUrlScheme.size()));
  std::u16string text;
  for (size_t at = 0; at < escaped.size(); ++at) {
    const auto escape =
        std::find_if(std::begin(kUrlEscapes), std::end(kUrlEscapes), [&](const UrlEscape& entry) {
          return WideEqualNoCase(std::u16string_view(escaped).substr(at, entry.escape.size()),
                                 entry.escape);
        });
    if (escape != std::end(kUrlEscapes)) {
      text += escape->unit;
      at += escape->escape.size() - 1;
    } else {
      text += escaped[at] == u'|' ? kVolumeSeparator : escaped[at];
    }
  }
  return FileSpecFromUnicodeString(UnicodeString(text));
}

bool FileSpec::IsSamePath(const FileSpec& a, const FileSpec& b) {
  return WideEqualNoCase(a.GetWidePath(), b.GetWidePath());
}

bool FileSpec::PathLessNoCase(const FileSpec& a, const FileSpec& b) {
  return WideCompareNoCase(a.GetWidePath(), b.GetWidePath()) < 0;
}

bool FileSpec::PathLess(const FileSpec& a, const FileSpec& b) {
  return a.GetWidePath() < b.GetWidePath();
}

bool WideStringEqual(std::u16string_view a, std::u16string_view b) { return a == b; }

std::string WidePathToSystemPath(std::u16string_view path) {
  if (SystemSeparator() == kPathSeparator) return WideToMultiByte(path);
  std::u16string turned(path);
  std::replace(turned.begin(), turned.end(), kPathSeparator, SystemSeparator());
  return WideToMultiByte(turned);
}

std::u16string MakeFolderPathText(std::u16string text) {
  text = TurnSlashes(text);
  if (!text.ends_with(kPathSeparator)) text += kPathSeparator;
  return text;
}

std::u16string MakeFilePathText(std::u16string text) {
  text = TurnSlashes(text);
  while (text.ends_with(kPathSeparator)) text.pop_back();
  return text;
}

const FileSpec& EmptyFileSpec() {
  static const FileSpec empty(FileSpecKind::kFile);
  return empty;
}

const FileSpec& EmptyFolderSpec() {
  static const FileSpec empty(FileSpecKind::kFolder);
  return empty;
}

FileSpec MakeFolderSpec(std::u16string_view text) {
  std::u16string path = TurnSlashes(text);
  if (!path.empty()) path = JoinToCurrentFolder(std::move(path));
  return FileSpec::FromPath(FileSpecKind::kFolder, std::move(path));
}

FileSpec MakeFolderSpec(std::string_view systemText) {
  return MakeFolderSpec(MultiByteToWide(systemText));
}

FileSpec MakeFileSpec(std::u16string_view text, bool probe) {
  const std::u16string path = JoinToCurrentFolder(TurnSlashes(text));
  if (probe) {
    uint32_t attributes = 0;
    const FileSpec probed = FileSpec::FromPath(FileSpecKind::kFile, path);
    const int32_t error = platform::GetAttributes(probed.PlatformPath(), attributes);
    const bool endsAsFolder =
        !text.empty() && (IsSeparator(text.back()) || text.back() == kVolumeSeparator);
    if ((error != platform::kErrorNone && endsAsFolder) ||
        (error == platform::kErrorNone && (attributes & platform::kAttributeDirectory))) {
      return MakeFolderSpec(path);
    }
  }
  return FileSpec::FromPath(FileSpecKind::kFile, path);
}

FileSpec MakeFileSpec(std::string_view systemText, bool probe) {
  return MakeFileSpec(MultiByteToWide(systemText), probe);
}

FileSpec FileSpecFromUnicodeString(const UnicodeString& text) {
  if (text.IsEmpty()) return EmptyFileSpec();
  return MakeFileSpec(text.UTF16View(), true);
}

FileSpec FolderSpecFromUnicodeString(const UnicodeString& text) {
  return MakeFolderSpec(text.UTF16View());
}

void RequireChildName(const FileSpec& folder, std::u16string_view name) {
  constexpr std::u16string_view kRefused = u"\\/*?";
  const bool leaves = name.empty() || name == u"." || name == u".." ||
                      name.find_first_of(kRefused) != std::u16string_view::npos;
  if (leaves) {
    throw IllegalNameException(UnicodeString(folder.GetWidePath() + std::u16string(name)));
  }
}

FileSpec MakeChildSpec(const FileSpec& folder, const UnicodeString& name) {
  RequireChildName(folder, name.UTF16View());
  return FileSpec::FromPath(FileSpecKind::kFile,
                            MakeFilePathText(folder.GetWidePath() + name.ToUTF16String()));
}

void SplitPathList(std::u16string_view text, std::vector<std::u16string>& tokens) {
  const auto isSpace = [](char16_t unit) { return std::iswspace(static_cast<wint_t>(unit)) != 0; };
  size_t at = 0;
  while (at < text.size()) {
    if (isSpace(text[at])) {
      ++at;
      continue;
    }
    const char16_t quote = text[at];
    if (quote == u'"' || quote == u'\'') {
      const size_t close = std::min(text.find(quote, at + 1), text.size());
      tokens.emplace_back(text.substr(at + 1, close - at - 1));
      at = close + 1;
      continue;
    }
    size_t end = at;
    while (end < text.size() && !isSpace(text[end])) ++end;
    tokens.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
}

void ParsePathList(const UnicodeString& text, std::vector<FileSpec>& specs) {
  specs.clear();
  std::vector<std::u16string> tokens;
  SplitPathList(text.UTF16View(), tokens);
  for (const std::u16string& token : tokens) {
    specs.push_back(FileSpecFromUnicodeString(UnicodeString(token)));
  }
}

std::u16string GetCurrentFolderPath() {
  const std::string current = platform::CurrentFolderPath();
  if (current.empty()) return u"\\";
  return MakeFolderPathText(UnicodeString(current).ToUTF16String());
}

FileSpec GetCurrentFolder() {
  return FileSpec::FromPath(FileSpecKind::kFolder, GetCurrentFolderPath());
}

bool GetCurrentFolder(FileSpec& folder) {
  if (platform::CurrentFolderPath().empty()) return false;
  folder = GetCurrentFolder();
  return true;
}

void PopFirstComponent(std::u16string& text, std::u16string& first) {
  const size_t separator = text.find(kPathSeparator);
  if (separator == std::u16string::npos) {
    first = std::move(text);
    text.clear();
    return;
  }
  first = text.substr(0, separator);
  text.erase(0, separator + 1);
}

bool ParsePath(const FileSpec& spec, ParsedPath& parsed, bool throwing) {
  std::u16string path = spec.GetWidePath();
  ParsedPath result;
  std::u16string rest;
  if (path.size() >= 2 && path.starts_with(kSharePrefix)) {
    rest = path.substr(2);
    PopFirstComponent(rest, result.root);
    result.isShare = true;
  } else if (path.size() == 2 && path[1] == kVolumeSeparator) {
    result.root = path.substr(0, 1);
  } else if (path.size() > 2 && path[1] == kVolumeSeparator && path[2] == kPathSeparator) {
    result.root = path.substr(0, 1);
    rest = path.substr(3);
  } else {
    if (throwing) ThrowOperationFailed(kIllegalPathnameKey);
    return false;
  }
  result.isFolder = !rest.empty() && rest.ends_with(kPathSeparator);
  while (!rest.empty()) {
    std::u16string component;
    PopFirstComponent(rest, component);
    result.components.push_back(std::move(component));
  }
  parsed = std::move(result);
  return true;
}

std::u16string BuildPath(const ParsedPath& parsed) {
  std::u16string path =
      parsed.isShare ? std::u16string(kSharePrefix) + parsed.root : parsed.root + kVolumeSeparator;
  path += kPathSeparator;
  for (const std::u16string& component : parsed.components) path += component + kPathSeparator;
  if (!parsed.isFolder && path.ends_with(kPathSeparator)) path.pop_back();
  if (parsed.isFolder && !path.ends_with(kPathSeparator)) path += kPathSeparator;
  return path;
}

std::u16string GetPathRoot(const FileSpec& spec) {
  ParsedPath parsed;
  ParsePath(spec, parsed, true);
  return parsed.root;
}

std::u16string GetParentPath(const FileSpec& spec) {
  ParsedPath parsed;
  if (ParsePath(spec, parsed, false) && !parsed.components.empty()) {
    parsed.components.pop_back();
    return BuildPath(parsed);
  }
  return spec.GetWidePath();
}

UnicodeString FileSpec::GetName() const {
  if (GetWidePath().empty()) return UnicodeString();
  ParsedPath parsed;
  ParsePath(*this, parsed, true);
  if (parsed.components.empty()) return UnicodeString();
  return UnicodeString(parsed.components.back());
}

UnicodeString FileSpec::GetExtension() const {
  const std::u16string name = GetName().ToUTF16String();
  const size_t dot = name.rfind(u'.');
  if (dot == std::u16string::npos || dot == 0) return UnicodeString();
  return UnicodeString(WideToLower(name.substr(dot + 1)));
}

bool FileSpec::IsVolume() const {
  ParsedPath parsed;
  ParsePath(*this, parsed, true);
  return parsed.components.empty();
}

FileSpec FileSpec::GetParent() const {
  if (GetWidePath().empty() || IsVolume()) throw MiscDiskException();
  return MakeFolderSpec(GetParentPath(*this));
}

FileSpec FileSpec::GetParentFolder() const {
  ParsedPath parsed;
  ParsePath(*this, parsed, true);
  Require(!parsed.components.empty());
  parsed.components.pop_back();
  parsed.isFolder = true;
  return FromPath(FileSpecKind::kFolder, BuildPath(parsed));
}

void FileSpec::SetName(const UnicodeString& name) {
  ParsedPath parsed;
  ParsePath(*this, parsed, true);
  Require(!parsed.components.empty());
  parsed.components.back() = name.ToUTF16String();
  const std::u16string path = BuildPath(parsed);
  widePath_ = IsFolder() ? MakeFolderPathText(path) : MakeFilePathText(path);
  systemPath_.clear();
}

MemBlock FolderSpecToMemBlock(const FileSpec& folder) {
  return SpecToMemBlock(folder, EmptyFolderSpec());
}

MemBlock FileSpecToMemBlock(const FileSpec& file) { return SpecToMemBlock(file, EmptyFileSpec()); }

FileSpec FolderSpecFromMemBlock(const MemBlock& block) {
  return SpecFromMemBlock(block, FileSpecKind::kFolder);
}

FileSpec FileSpecFromMemBlock(const MemBlock& block) {
  return SpecFromMemBlock(block, FileSpecKind::kFile);
}

}  // namespace gvf
