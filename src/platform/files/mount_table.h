// Where the drives and shares of the file layer's paths lie on this system. Paths keep the grammar
// of drive letters ("C:\dir\name") and shares ("\\server\share\dir\name"), with "\\?\" and
// "\\?\UNC\" long forms; each drive or share is a directory of the host. Nothing is mounted until
// a setting or a test mounts it, so that no path reaches the host's root or a user's home by
// accident. Texts here are UTF-8; names match exactly first, then ignoring the case of ASCII.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gvf::platform {

// `directory` is a host path; a later mount of the same letter or share replaces the earlier one.
void MountDrive(char letter, std::string directory);
void UnmountDrive(char letter);
void MountShare(std::string_view server, std::string_view share, std::string directory);
void UnmountShare(std::string_view server, std::string_view share);

// Bit n stands for the drive "A" + n.
uint32_t MountedDriveMask();

// Mounts a drive for the life of the scope, and puts back what the letter held before.
class StMountedDrive {
 public:
  StMountedDrive(char letter, std::string directory);
  ~StMountedDrive();
  StMountedDrive(const StMountedDrive&) = delete;
  StMountedDrive& operator=(const StMountedDrive&) = delete;

 private:
  char letter_;
  std::optional<std::string> previous_;
};

// The folder that relative paths start from: a path such as "C:\dir\", or empty when none is set.
std::string CurrentFolderPath();
// The folder must exist; the empty path makes none current. Answers an error number.
int32_t SetCurrentFolderPath(std::string_view path);

// The folder of temporary files, and the user's special folders by their shell id: settings,
// empty until given.
std::string TempFolderPath();
void SetTempFolderPath(std::string path);
std::optional<std::string> SpecialFolderPath(int32_t shellFolderId);
void SetSpecialFolderPath(int32_t shellFolderId, std::optional<std::string> path);

// The kind of volume that a root such as "C:\" or "\\server\share\" names.
inline constexpr uint32_t kDriveUnknown = 0;
inline constexpr uint32_t kDriveNoRootDirectory = 1;
inline constexpr uint32_t kDriveRemovable = 2;
inline constexpr uint32_t kDriveFixed = 3;
inline constexpr uint32_t kDriveRemote = 4;
inline constexpr uint32_t kDriveCdRom = 5;
uint32_t DriveTypeOf(std::string_view root);

struct ResolvedPath {
  std::string hostPath;
  std::string mountDirectory;  // Of the drive or share that holds it.
};

// The host path of a file-layer path, relative ones joined to the current folder. Each existing
// component takes the host's spelling; "." and ".." are folded, never above the root. Names that
// the grammar refuses (holding a wildcard, "<", ">", "|", a quotation mark, ":" or a control
// unit) give kErrorInvalidName; an unmounted drive gives kErrorInvalidDrive.
int32_t ResolvePath(std::string_view path, ResolvedPath& resolved);

// The file-layer path of a host path inside a mounted drive or share, when there is one.
std::optional<std::string> PathOfHostPath(std::string_view hostPath);

}  // namespace gvf::platform
