/*
 * Turns paths in the grammar of drives and shares into host paths and back, from a process-wide
 * table of mounts. A path is first parsed into its volume, that volume's mount directory and
 * folded components, without touching the disk. ResolvePath then walks the components down from
 * the mount directory, matching each to an entry on disk. The current folder lives in the same
 * table and supplies what a path leaves out. A volume must be mounted before a path on it can be
 * parsed.
 */
#include "platform/files/mount_table.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/files/file_errors.h"

namespace gvf::platform {
namespace {

constexpr std::string_view kLongPrefix = "\\\\?\\";
constexpr std::string_view kLongSharePrefix = "\\\\?\\UNC\\";
constexpr std::string_view kRefusedNameUnits = "*?<>|\":";

char AsciiLower(char unit) { return unit >= 'A' && unit <= 'Z' ? unit - 'A' + 'a' : unit; }

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return AsciiLower(c); });
  return lower;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

bool IsSeparator(char unit) { return unit == '\\' || unit == '/'; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         EqualIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

struct Settings {
  std::map<char, std::string> drives;         // By upper-case letter.
  std::map<std::string, std::string> shares;  // By "server\share", lower case.
  // Empty, or the result of VolumePath::Text(): absolute, folded and ending in a separator.
  std::string currentFolder;
  std::string tempFolder;
  std::map<int32_t, std::string> specialFolders;
};

Settings& TheSettings() {
  static Settings settings;
  return settings;
}

char DriveKey(char letter) { return letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter; }

std::string ShareKey(std::string_view server, std::string_view share) {
  return AsciiLower(server) + "\\" + AsciiLower(share);
}

// The pieces are views into the text, which must outlive them. Empty pieces are dropped, so
// repeated, leading and trailing separators do not count: "\a\\b/" gives "a" and "b".
std::vector<std::string_view> SplitComponents(std::string_view text) {
  std::vector<std::string_view> components;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = start;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    if (end > start) components.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

bool IsLegalName(std::string_view name) {
  return std::none_of(name.begin(), name.end(), [](char unit) {
    // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative, and they would
    // be refused as control units.
    return static_cast<unsigned char>(unit) < 0x20 ||
           kRefusedNameUnits.find(unit) != std::string_view::npos;
  });
}

// A path taken apart: its volume, as "C:" or "\\server\share", and its folded components.
struct VolumePath {
  std::string volume;
  std::string mountDirectory;
  std::vector<std::string> components;

  std::string Text() const {
    // Ends in a separator even for a bare volume: "C:" with "dir" gives "C:\dir\", and with no
    // components "C:\". The result can be parsed again.
    std::string text = volume + "\\";
    for (const std::string& component : components) text += component + "\\";
    return text;
  }
};

// Writes the directory only on success. Two units ending in a colon are a drive; anything else
// must split into exactly a server and a share.
int32_t FindMount(std::string_view volume, std::string& directory) {
  const Settings& settings = TheSettings();
  if (volume.size() == 2 && volume[1] == ':') {
    const auto drive = settings.drives.find(DriveKey(volume[0]));
    if (drive == settings.drives.end()) return kErrorInvalidDrive;
    directory = drive->second;
    return kErrorNone;
  }
  const std::vector<std::string_view> parts = SplitComponents(volume);
  if (parts.size() != 2) return kErrorBadNetworkName;
  const auto share = settings.shares.find(ShareKey(parts[0], parts[1]));
  if (share == settings.shares.end()) return kErrorBadNetworkName;
  directory = share->second;
  return kErrorNone;
}

// Appends to what the list already holds, so a ".." that opens a relative path takes away the last
// part of the current folder. At the root the ".." is dropped.
int32_t FoldComponents(std::string_view text, std::vector<std::string>& components) {
  for (std::string_view component : SplitComponents(text)) {
    if (component == ".") continue;
    if (component == "..") {
      if (!components.empty()) components.pop_back();
      continue;
    }
    if (!IsLegalName(component)) return kErrorInvalidName;
    components.emplace_back(component);
  }
  return kErrorNone;
}

int32_t ParseVolumePath(std::string_view path, VolumePath& parsed);

// Splits the volume off an absolute path; the rest is left in `rest`.
bool SplitVolume(std::string_view path, std::string& volume, std::string_view& rest) {
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    std::string_view tail = path.substr(2);
    std::vector<std::string_view> parts;
    size_t position = 0;
    for (int part = 0; part < 2; ++part) {
      size_t end = position;
      while (end < tail.size() && !IsSeparator(tail[end])) ++end;
      parts.push_back(tail.substr(position, end - position));
      // Held to the end of the tail, because substr throws past it. "server\share\dir" is cut at 6
      // and 12 and leaves "dir"; "server" alone gives an empty share, which FindMount refuses.
      position = std::min(end + 1, tail.size());
    }
    volume = "\\\\" + std::string(parts[0]) + "\\" + std::string(parts[1]);
    rest = tail.substr(position);
    return true;
  }
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    volume = std::string(path.substr(0, 2));
    rest = path.substr(2);
    return true;
  }
  return false;
}

int32_t ParseVolumePath(std::string_view path, VolumePath& parsed) {
  // Has to come before the shorter prefix, which it contains: otherwise "\\?\UNC\server\share"
  // would shrink to "UNC\server\share" and pass for a relative path.
  if (StartsWithIgnoringCase(path, kLongSharePrefix)) {
    return ParseVolumePath("\\\\" + std::string(path.substr(kLongSharePrefix.size())), parsed);
  }
  if (StartsWithIgnoringCase(path, kLongPrefix)) path.remove_prefix(kLongPrefix.size());

  std::string_view rest;
  if (!SplitVolume(path, parsed.volume, rest)) {
    const std::string& current = TheSettings().currentFolder;
    if (current.empty()) return kErrorInvalidDrive;
    std::string_view currentRest;
    SplitVolume(current, parsed.volume, currentRest);
    // A path with a leading separator takes only the volume of the current folder; others, the
    // empty path included, start from its components too. With "C:\a\b\" current, "..\c" gives a,
    // c and "\c" gives c.
    if (path.empty() || !IsSeparator(path[0])) {
      if (const int32_t error = FoldComponents(currentRest, parsed.components)) return error;
    }
    rest = path;
  }
  if (const int32_t error = FindMount(parsed.volume, parsed.mountDirectory)) return error;
  return FoldComponents(rest, parsed.components);
}

// The entry of `folder` spelt like `name`, the exact spelling first.
std::string HostSpelling(const std::string& folder, const std::string& name) {
  // The folder is read only when the exact name is absent. If nothing matches or the folder cannot
  // be opened, the name stays as given, so a path to a file yet to be created still resolves.
  // lstat counts a link whose target is missing as present.
  struct stat status;
  if (lstat((folder + "/" + name).c_str(), &status) == 0) return name;
  DIR* directory = opendir(folder.c_str());
  if (!directory) return name;
  std::string found = name;
  while (const dirent* entry = readdir(directory)) {
    if (EqualIgnoringAsciiCase(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(directory);
  return found;
}

}  // namespace

void MountDrive(char letter, std::string directory) {
  TheSettings().drives[DriveKey(letter)] = std::move(directory);
}

void UnmountDrive(char letter) { TheSettings().drives.erase(DriveKey(letter)); }

void MountShare(std::string_view server, std::string_view share, std::string directory) {
  TheSettings().shares[ShareKey(server, share)] = std::move(directory);
}

void UnmountShare(std::string_view server, std::string_view share) {
  TheSettings().shares.erase(ShareKey(server, share));
}

uint32_t MountedDriveMask() {
  uint32_t mask = 0;
  for (const auto& [letter, directory] : TheSettings().drives) {
    // MountDrive takes any char as a letter, and one outside A to Z has no bit. C and D mounted
    // give 4 + 8 = 12.
    if (letter >= 'A' && letter <= 'Z') mask |= 1u << (letter - 'A');
  }
  return mask;
}

StMountedDrive::StMountedDrive(char letter, std::string directory) : letter_(DriveKey(letter)) {
  auto& drives = TheSettings().drives;
  // The old directory is copied before MountDrive overwrites it. Scopes on one letter must end in
  // reverse order, or the wrong directory comes back.
  if (const auto found = drives.find(letter_); found != drives.end()) previous_ = found->second;
  MountDrive(letter_, std::move(directory));
}

StMountedDrive::~StMountedDrive() {
  if (previous_) {
    MountDrive(letter_, *previous_);
  } else {
    UnmountDrive(letter_);
  }
}

std::string CurrentFolderPath() { return TheSettings().currentFolder; }

int32_t SetCurrentFolderPath(std::string_view path) {
  if (path.empty()) {
    TheSettings().currentFolder.clear();
    return kErrorNone;
  }
  VolumePath parsed;
  if (const int32_t error = ParseVolumePath(path, parsed)) return error;
  ResolvedPath resolved;
  // The setting changes only after every check, so a failure leaves the old folder current. What
  // is stored keeps the caller's spelling, not the host's.
  if (const int32_t error = ResolvePath(parsed.Text(), resolved)) return error;
  struct stat status;
  if (stat(resolved.hostPath.c_str(), &status) != 0) return ErrorFromErrno(errno);
  if (!S_ISDIR(status.st_mode)) return kErrorPathNotFound;
  TheSettings().currentFolder = parsed.Text();
  return kErrorNone;
}

std::string TempFolderPath() { return TheSettings().tempFolder; }

void SetTempFolderPath(std::string path) { TheSettings().tempFolder = std::move(path); }

std::optional<std::string> SpecialFolderPath(int32_t shellFolderId) {
  const auto& folders = TheSettings().specialFolders;
  const auto found = folders.find(shellFolderId);
  if (found == folders.end()) return std::nullopt;
  return found->second;
}

void SetSpecialFolderPath(int32_t shellFolderId, std::optional<std::string> path) {
  auto& folders = TheSettings().specialFolders;
  if (path) {
    folders[shellFolderId] = std::move(*path);
  } else {
    folders.erase(shellFolderId);
  }
}

uint32_t DriveTypeOf(std::string_view root) {
  VolumePath parsed;
  if (ParseVolumePath(root, parsed) != kErrorNone) return kDriveNoRootDirectory;
  struct stat status;
  if (stat(parsed.mountDirectory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    return kDriveNoRootDirectory;
  }
  return parsed.volume.starts_with("\\\\") ? kDriveRemote : kDriveFixed;
}

int32_t ResolvePath(std::string_view path, ResolvedPath& resolved) {
  VolumePath parsed;
  if (const int32_t error = ParseVolumePath(path, parsed)) return error;
  std::string host = parsed.mountDirectory;
  for (const std::string& component : parsed.components) {
    // The parents in host already have the host's spelling, so the folder searched is the real
    // one. With C: at /m, "C:\DIR\A.TXT" can become /m/dir, then /m/dir/a.txt.
    const std::string spelling = HostSpelling(host, component);
    host.push_back('/');
    host.append(spelling);
  }
  resolved.hostPath = std::move(host);
  resolved.mountDirectory = std::move(parsed.mountDirectory);
  return kErrorNone;
}

std::optional<std::string> PathOfHostPath(std::string_view hostPath) {
  const auto inside = [&](const std::string& directory) -> std::optional<std::string_view> {
    if (hostPath == directory) return std::string_view();
    // The unit after the directory must be a slash, or /mnt/cd would pass as inside /mnt/c.
    if (hostPath.size() > directory.size() && hostPath.starts_with(directory) &&
        hostPath[directory.size()] == '/') {
      return hostPath.substr(directory.size() + 1);
    }
    return std::nullopt;
  };
  const auto join = [](std::string volume, std::string_view rest) {
    volume += "\\";
    for (char unit : rest) volume += unit == '/' ? '\\' : unit;
    return volume;
  };
  // Drives come before shares and the first match wins, whatever its depth. With C: at /mnt/c,
  // "/mnt/c/a/b" gives "C:\a\b" and "/mnt/c" gives "C:\". A share comes back in the lower case of
  // its key.
  for (const auto& [letter, directory] : TheSettings().drives) {
    if (const auto rest = inside(directory)) return join(std::string{letter, ':'}, *rest);
  }
  for (const auto& [key, directory] : TheSettings().shares) {
    if (const auto rest = inside(directory)) return join("\\\\" + key, *rest);
  }
  return std::nullopt;
}

}  // namespace gvf::platform
