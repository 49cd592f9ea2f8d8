// A reference to a file or a folder of the file layer: an absolute path in the grammar of drive
// letters ("C:\dir\name") and shares ("\\server\share\dir\name"), held as UTF-16 and, derived on
// demand, in the system code page. A folder's path ends with "\", a file's never does. The empty
// folder reference stands for "\", the root of the current drive.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/unicode_string.h"
#include "streams/memory/mem_block.h"

namespace gvf {

inline constexpr char16_t kPathSeparator = u'\\';
inline constexpr char16_t kVolumeSeparator = u':';
// Drive paths longer than this, and every share path, take the long form for the system.
inline constexpr size_t kLongestShortPath = 260;

// The separator as the system code page's byte 0x5C reads in UTF-16; found once.
char16_t SystemSeparator();

enum class FileSpecKind : uint32_t { kFile = 0, kFolder = 1 };

// An absolute path taken apart. A share's server is the root and its share the first component.
struct ParsedPath {
  std::u16string root;
  std::vector<std::u16string> components;
  bool isFolder = false;
  bool isShare = false;
};

class FileSpec {
 public:
  FileSpec() = default;
  explicit FileSpec(FileSpecKind kind) : kind_(kind) {}

  // A reference of that kind, the path put in its form. Relative text is not joined here.
  static FileSpec FromPath(FileSpecKind kind, std::u16string path);

  FileSpecKind Kind() const { return kind_; }
  bool IsFolder() const { return kind_ == FileSpecKind::kFolder; }

  std::u16string GetWidePath() const;
  std::string GetSystemPath() const;
  UnicodeString GetPathString() const;
  UnicodeString GetPathStringWithoutSeparator() const;
  const char* GetSystemPathCString() const;
  // The form that the system takes, long paths and shares with the "\\?\" prefix.
  std::u16string GetWin32Path() const;
  // GetWin32Path in UTF-8, for the platform's calls.
  std::string PlatformPath() const;
  std::string GetURL() const;

  // The path in the reference's own form; the system form is derived again.
  void SetPath(std::u16string path);

  static bool IsSamePath(const FileSpec& a, const FileSpec& b);
  static bool PathLessNoCase(const FileSpec& a, const FileSpec& b);
  static bool PathLess(const FileSpec& a, const FileSpec& b);

  UnicodeString GetName() const;
  // Lower case; empty without a full stop, or when it is the name's first unit.
  UnicodeString GetExtension() const;
  // Throws MiscDiskException for the empty path or a volume's root.
  FileSpec GetParent() const;
  bool IsVolume() const;
  FileSpec GetParentFolder() const;
  // Nothing on the disk changes.
  void SetName(const UnicodeString& name);

  // Whether something of that path is on the disk; the empty references never are.
  bool PathExists() const;
  bool Exists() const;

  // The name as the disk spells it, when the entry is there.
  void TakeNameFromDisk();
  void TakeFolderNameFromDisk();
  // True when the name changed.
  bool MakeNameLegal(int32_t reserve);
  bool MakeNameWebSafe(int32_t reserve);
  bool MakeShortNameLegal(int32_t reserve);
  // Cuts `name` so that all of it, ending in the reference's extension in small letters, fits in
  // `limit` bytes of the system code page; a negative limit is none. At least the first character
  // of the stem and the extension are kept, even beyond a limit too small to hold them.
  void TruncateNameKeepingExtension(UnicodeString& name, int32_t limit) const;

  UnicodeString GetVolumeRoot() const;
  UnicodeString GetVolumeRootFromName() const;

  bool IsShortcut() const;
  // A link file's target; `allowUI` and `timeoutMilliseconds` are for links that must be searched.
  void ResolveShortcut(FileSpec& target, bool allowUI, uint16_t timeoutMilliseconds) const;

 private:
  mutable std::u16string widePath_;
  mutable std::string systemPath_;
  FileSpecKind kind_ = FileSpecKind::kFile;
};

const FileSpec& EmptyFileSpec();
const FileSpec& EmptyFolderSpec();

bool WideStringEqual(std::u16string_view a, std::u16string_view b);
std::string WidePathToSystemPath(std::u16string_view path);
std::u16string MakeFolderPathText(std::u16string text);
std::u16string MakeFilePathText(std::u16string text);

// Relative text, and whole "." and ".." components at its start, are joined to the current folder.
FileSpec MakeFolderSpec(std::u16string_view text);
FileSpec MakeFolderSpec(std::string_view systemText);
// With `probe`, an existing folder, or missing text that ends with a separator, makes a folder.
FileSpec MakeFileSpec(std::u16string_view text, bool probe);
FileSpec MakeFileSpec(std::string_view systemText, bool probe);
FileSpec FileSpecFromUnicodeString(const UnicodeString& text);
FileSpec FolderSpecFromUnicodeString(const UnicodeString& text);
// Throws IllegalNameException for a name that would leave the folder: one holding a separator or
// a wildcard, ".", "..", or empty.
FileSpec MakeChildSpec(const FileSpec& folder, const UnicodeString& name);
void RequireChildName(const FileSpec& folder, std::u16string_view name);
FileSpec FileSpecFromURL(std::string_view url);

void SplitPathList(std::u16string_view text, std::vector<std::u16string>& tokens);
void ParsePathList(const UnicodeString& text, std::vector<FileSpec>& specs);

// "\" when the current folder is unknown.
std::u16string GetCurrentFolderPath();
FileSpec GetCurrentFolder();
bool GetCurrentFolder(FileSpec& folder);

// Refuses what is not an absolute drive or share path: with `throwing`, by the IllegalPathname
// failure; otherwise by answering false and leaving `parsed` alone.
bool ParsePath(const FileSpec& spec, ParsedPath& parsed, bool throwing);
std::u16string BuildPath(const ParsedPath& parsed);
void PopFirstComponent(std::u16string& text, std::u16string& first);
std::u16string GetPathRoot(const FileSpec& spec);
std::u16string GetParentPath(const FileSpec& spec);

MemBlock FolderSpecToMemBlock(const FileSpec& folder);
MemBlock FileSpecToMemBlock(const FileSpec& file);
FileSpec FolderSpecFromMemBlock(const MemBlock& block);
FileSpec FileSpecFromMemBlock(const MemBlock& block);

}  // namespace gvf
