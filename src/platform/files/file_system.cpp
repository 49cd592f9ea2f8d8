#include "platform/files/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "platform/files/file_errors.h"
#include "platform/files/mount_table.h"

namespace gvf::platform {
namespace {

constexpr mode_t kAnyWritePermission = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kNewFilePermission = 0666;
constexpr mode_t kNewFolderPermission = 0777;
constexpr size_t kCopyPieceSize = 65536;

// Files this process holds open, for the share modes.
struct OpenRecord {
  int descriptor;
  dev_t device;
  ino_t inode;
  uint32_t access;
  uint32_t share;
};

std::vector<OpenRecord>& OpenRecords() {
  static std::vector<OpenRecord> records;
  return records;
}

bool IsOpenInProcess(const struct stat& status) {
  const auto& records = OpenRecords();
  return std::any_of(records.begin(), records.end(), [&](const OpenRecord& record) {
    return record.device == status.st_dev && record.inode == status.st_ino;
  });
}

bool SharingAllows(const struct stat& status, uint32_t access, uint32_t share) {
  for (const OpenRecord& record : OpenRecords()) {
    if (record.device != status.st_dev || record.inode != status.st_ino) continue;
    if ((access & kAccessRead) && !(record.share & kShareRead)) return false;
    if ((access & kAccessWrite) && !(record.share & kShareWrite)) return false;
    if ((record.access & kAccessRead) && !(share & kShareRead)) return false;
    if ((record.access & kAccessWrite) && !(share & kShareWrite)) return false;
  }
  return true;
}

int32_t LastError() { return ErrorFromErrno(errno); }

FileTime FileTimeOf(const struct statx_timestamp& stamp) {
  if (stamp.tv_sec < 0 && stamp.tv_nsec == 0) return 0;
  const int64_t units = static_cast<int64_t>(kFileTimeOf1970) +
                        stamp.tv_sec * static_cast<int64_t>(kFileTimePerSecond) +
                        stamp.tv_nsec / 100;
  return units < 0 ? 0 : static_cast<FileTime>(units);
}

timespec TimespecOf(FileTime time) {
  const int64_t units = static_cast<int64_t>(time) - static_cast<int64_t>(kFileTimeOf1970);
  const int64_t perSecond = static_cast<int64_t>(kFileTimePerSecond);
  int64_t seconds = units / perSecond;
  int64_t rest = units % perSecond;
  if (rest < 0) {
    rest += perSecond;
    --seconds;
  }
  return {static_cast<time_t>(seconds), static_cast<long>(rest * 100)};
}

bool IsReadOnly(mode_t mode) { return (mode & kAnyWritePermission) == 0; }

std::string NameOf(const std::string& hostPath) { return hostPath.substr(hostPath.rfind('/') + 1); }

uint32_t AttributesOf(const std::string& name, const struct stat& linkStatus,
                      const std::string& hostPath) {
  uint32_t attributes = 0;
  struct stat status = linkStatus;
  if (S_ISLNK(linkStatus.st_mode)) {
    attributes |= kAttributeLink;
    if (stat(hostPath.c_str(), &status) != 0) status = linkStatus;
  }
  if (S_ISDIR(status.st_mode)) attributes |= kAttributeDirectory;
  if (!S_ISLNK(linkStatus.st_mode) && IsReadOnly(linkStatus.st_mode)) {
    attributes |= kAttributeReadOnly;
  }
  if (name.starts_with('.')) attributes |= kAttributeHidden;
  return attributes == 0 ? kAttributeNormal : attributes;
}

int32_t EntryOfHostPath(const std::string& hostPath, EntryInfo& entry) {
  struct statx extended;
  if (statx(AT_FDCWD, hostPath.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME,
            &extended) != 0) {
    return LastError();
  }
  struct stat status;
  if (lstat(hostPath.c_str(), &status) != 0) return LastError();
  entry.name = NameOf(hostPath);
  entry.attributes = AttributesOf(entry.name, status, hostPath);
  entry.created = (extended.stx_mask & STATX_BTIME) ? FileTimeOf(extended.stx_btime) : 0;
  entry.modified = FileTimeOf(extended.stx_mtime);
  entry.size = S_ISREG(status.st_mode) ? static_cast<uint64_t>(status.st_size) : 0;
  return kErrorNone;
}

int32_t Resolve(std::string_view path, std::string& hostPath) {
  ResolvedPath resolved;
  if (const int32_t error = ResolvePath(path, resolved)) return error;
  hostPath = std::move(resolved.hostPath);
  return kErrorNone;
}

}  // namespace

int32_t GetAttributes(std::string_view path, uint32_t& attributes) {
  std::string host;
  if (const int32_t error = Resolve(path, host)) return error;
  struct stat status;
  if (lstat(host.c_str(), &status) != 0) return LastError();
  attributes = AttributesOf(NameOf(host), status, host);
  return kErrorNone;
}

int32_t SetAttributes(std::string_view path, uint32_t attributes) {
  if (const int32_t error = InjectedFailure()) return error;
  std::string host;
  if (const int32_t error = Resolve(path, host)) return error;
  struct stat status;
  if (lstat(host.c_str(), &status) != 0) return LastError();
  const uint32_t present = AttributesOf(NameOf(host), status, host);
  if ((present ^ attributes) & kAttributeHidden) return kErrorAccessDenied;
  if (S_ISLNK(status.st_mode)) return kErrorNone;
  const mode_t mode = (attributes & kAttributeReadOnly) ? status.st_mode & ~kAnyWritePermission
                                                        : status.st_mode | S_IWUSR;
  if ((mode & 07777) != (status.st_mode & 07777) && chmod(host.c_str(), mode & 07777) != 0) {
    return LastError();
  }
  return kErrorNone;
}

int32_t OpenFile(std::string_view path, uint32_t access, uint32_t share,
                 OpenDisposition disposition, FileHandle& handle) {
  const bool creates = disposition == OpenDisposition::kCreateNew;
  if (creates || (access & kAccessWrite)) {
    if (const int32_t error = InjectedFailure()) return error;
  }
  std::string host;
  if (const int32_t error = Resolve(path, host)) return error;
  struct stat status;
  const bool exists = stat(host.c_str(), &status) == 0;
  if (creates && exists) return kErrorFileExists;
  if (!creates) {
    if (!exists) return LastError();
    if (S_ISDIR(status.st_mode)) return kErrorAccessDenied;
    if ((access & kAccessWrite) && IsReadOnly(status.st_mode)) return kErrorAccessDenied;
    if (!SharingAllows(status, access, share)) return kErrorSharingViolation;
  }
  int flags = O_CLOEXEC;
  flags |= (access & kAccessWrite) ? O_RDWR : O_RDONLY;
  if (creates) flags |= O_CREAT | O_EXCL | O_RDWR;
  const int descriptor = open(host.c_str(), flags, kNewFilePermission);
  if (descriptor < 0) return errno == EEXIST ? kErrorFileExists : LastError();
  if (fstat(descriptor, &status) != 0) {
    const int32_t error = LastError();
    close(descriptor);
    return error;
  }
  OpenRecords().push_back({descriptor, status.st_dev, status.st_ino,
                           creates ? kAccessRead | kAccessWrite : access, share});
  handle = FileHandle(descriptor);
  return kErrorNone;
}

int32_t CloseFile(FileHandle handle) {
  auto& records = OpenRecords();
  const auto found = std::find_if(records.begin(), records.end(), [&](const OpenRecord& record) {
    return record.descriptor == handle.Descriptor();
  });
  if (found == records.end()) return kErrorInvalidParameter;
  records.erase(found);
  return close(handle.Descriptor()) == 0 ? kErrorNone : LastError();
}

int32_t ReadFileAt(FileHandle handle, uint64_t position, uint32_t count, void* destination,
                   uint32_t& done) {
  done = 0;
  auto* bytes = static_cast<uint8_t*>(destination);
  while (done < count) {
    const ssize_t got =
        pread(handle.Descriptor(), bytes + done, count - done, static_cast<off_t>(position + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (got == 0) break;
    done += static_cast<uint32_t>(got);
  }
  return kErrorNone;
}

int32_t WriteFileAt(FileHandle handle, uint64_t position, uint32_t count, const void* source) {
  if (const int32_t error = InjectedFailure()) return error;
  const auto* bytes = static_cast<const uint8_t*>(source);
  for (uint32_t done = 0; done < count;) {
    const ssize_t put = pwrite(handle.Descriptor(), bytes + done, count - done,
                               static_cast<off_t>(position + done));
    if (put < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (put == 0) return kErrorDiskFull;
    done += static_cast<uint32_t>(put);
  }
  return kErrorNone;
}

int32_t GetFileSizeOf(FileHandle handle, uint64_t& size) {
  struct stat status;
  if (fstat(handle.Descriptor(), &status) != 0) return LastError();
  size = static_cast<uint64_t>(status.st_size);
  return kErrorNone;
}

int32_t SetFileSizeOf(FileHandle handle, uint64_t size) {
  if (const int32_t error = InjectedFailure()) return error;
  if (size > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return kErrorDiskFull;
  return ftruncate(handle.Descriptor(), static_cast<off_t>(size)) == 0 ? kErrorNone : LastError();
}

int32_t FlushFile(FileHandle handle) {
  if (const int32_t error = InjectedFailure()) return error;
  return fsync(handle.Descriptor()) == 0 ? kErrorNone : LastError();
}

int32_t GetHandleInfo(FileHandle handle, EntryInfo& info) {
  struct statx extended;
  if (statx(handle.Descriptor(), "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &extended) !=
      0) {
    return LastError();
  }
  info.created = (extended.stx_mask & STATX_BTIME) ? FileTimeOf(extended.stx_btime) : 0;
  info.modified = FileTimeOf(extended.stx_mtime);
  info.size = extended.stx_size;
  return kErrorNone;
}

int32_t SetModifiedTime(FileHandle handle, FileTime modified) {
  if (const int32_t error = InjectedFailure()) return error;
  const std::array<timespec, 2> times = {timespec{0, UTIME_OMIT}, TimespecOf(modified)};
  return futimens(handle.Descriptor(), times.data()) == 0 ? kErrorNone : LastError();
}

int32_t DeleteFilePath(std::string_view path) {
  if (const int32_t error = InjectedFailure()) return error;
  std::string host;
  if (const int32_t error = Resolve(path, host)) return error;
  struct stat status;
  if (lstat(host.c_str(), &status) != 0) return LastError();
  if (!S_ISLNK(status.st_mode)) {
    if (S_ISDIR(status.st_mode) || IsReadOnly(status.st_mode)) return kErrorAccessDenied;
    if (IsOpenInProcess(status)) return kErrorSharingViolation;
  }
  return unlink(host.c_str()) == 0 ? kErrorNone : LastError();
}

int32_t CreateFolderPath(std::string_view path) {
  if (const int32_t error = InjectedFailure()) return error;
  std::string host;
  if (const int32_t error = Resolve(path, host)) return error;
  if (mkdir(host.c_str(), kNewFolderPermission) == 0) return kErrorNone;
  return errno == EEXIST ? kErrorAlreadyExists : LastError();
}

int32_t RemoveFolderPath(std::string_view path) {
  if (const int32_t error = InjectedFailure()) return error;
  std::string host;
  if (const int32_t error = Resolve(path, host)) return error;
  struct stat status;
  if (lstat(host.c_str(), &status) != 0) return LastError();
  if (S_ISLNK(status.st_mode)) return unlink(host.c_str()) == 0 ? kErrorNone : LastError();
  if (!S_ISDIR(status.st_mode)) return kErrorDirectoryNotEmpty;
  return rmdir(host.c_str()) == 0 ? kErrorNone : LastError();
}

int32_t MovePath(std::string_view from, std::string_view to) {
  if (const int32_t error = InjectedFailure()) return error;
  ResolvedPath source;
  ResolvedPath target;
  if (const int32_t error = ResolvePath(from, source)) return error;
  if (const int32_t error = ResolvePath(to, target)) return error;
  struct stat status;
  if (lstat(source.hostPath.c_str(), &status) != 0) return LastError();
  if (IsOpenInProcess(status)) return kErrorSharingViolation;
  if (source.mountDirectory != target.mountDirectory) return kErrorNotSameDevice;
  if (renameat2(AT_FDCWD, source.hostPath.c_str(), AT_FDCWD, target.hostPath.c_str(),
                RENAME_NOREPLACE) == 0) {
    return kErrorNone;
  }
  return errno == EEXIST ? kErrorAlreadyExists : LastError();
}

int32_t CopyFilePath(std::string_view from, std::string_view to, bool failIfExists) {
  if (const int32_t error = InjectedFailure()) return error;
  std::string sourceHost;
  std::string targetHost;
  if (const int32_t error = Resolve(from, sourceHost)) return error;
  if (const int32_t error = Resolve(to, targetHost)) return error;
  struct stat status;
  if (stat(targetHost.c_str(), &status) == 0) {
    if (failIfExists) return kErrorFileExists;
    if (S_ISDIR(status.st_mode) || IsReadOnly(status.st_mode)) return kErrorAccessDenied;
    if (IsOpenInProcess(status)) return kErrorSharingViolation;
  }
  const int source = open(sourceHost.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return LastError();
  if (fstat(source, &status) != 0 || S_ISDIR(status.st_mode)) {
    close(source);
    return kErrorAccessDenied;
  }
  const int target =
      open(targetHost.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, status.st_mode & 07777);
  if (target < 0) {
    const int32_t error = LastError();
    close(source);
    return error;
  }
  std::vector<uint8_t> piece(kCopyPieceSize);
  int32_t error = kErrorNone;
  for (uint64_t position = 0;;) {
    const ssize_t got = read(source, piece.data(), piece.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0) error = LastError();
      break;
    }
    error = WriteFileAt(FileHandle(target), position, static_cast<uint32_t>(got), piece.data());
    if (error) break;
    position += static_cast<uint64_t>(got);
  }
  close(source);
  if (close(target) != 0 && !error) error = LastError();
  return error;
}

int32_t FindEntry(std::string_view path, EntryInfo& entry) {
  std::string host;
  if (const int32_t error = Resolve(path, host)) return error;
  return EntryOfHostPath(host, entry);
}

int32_t ListFolder(std::string_view path, std::vector<EntryInfo>& entries) {
  std::string host;
  if (const int32_t error = Resolve(path, host)) return error;
  DIR* directory = opendir(host.c_str());
  if (!directory) return LastError();
  entries.clear();
  int32_t error = kErrorNone;
  while (const dirent* found = readdir(directory)) {
    const std::string_view name = found->d_name;
    if (name == "." || name == "..") continue;
    EntryInfo entry;
    error = EntryOfHostPath(host + "/" + found->d_name, entry);
    if (error) break;
    entries.push_back(std::move(entry));
  }
  closedir(directory);
  return error;
}

int32_t GetDiskSpace(std::string_view root, DiskSpace& space) {
  std::string host;
  if (const int32_t error = Resolve(root, host)) return error;
  struct statvfs figures;
  if (statvfs(host.c_str(), &figures) != 0) return LastError();
  const auto clamp = [](uint64_t value) {
    return static_cast<uint32_t>(std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max()));
  };
  space.sectorsPerCluster = 1;
  space.bytesPerSector = clamp(figures.f_frsize);
  space.freeClusters = clamp(figures.f_bavail);
  space.totalClusters = clamp(figures.f_blocks);
  return kErrorNone;
}

int32_t ReadLinkTarget(std::string_view path, std::string& target, bool& isFolder) {
  std::string host;
  if (const int32_t error = Resolve(path, host)) return error;
  struct stat status;
  if (lstat(host.c_str(), &status) != 0) return LastError();
  if (!S_ISLNK(status.st_mode)) return kErrorNotALink;
  std::vector<char> text(static_cast<size_t>(PATH_MAX) + 1);
  const ssize_t length = readlink(host.c_str(), text.data(), text.size() - 1);
  if (length < 0) return LastError();
  std::string linked(text.data(), static_cast<size_t>(length));
  if (!linked.starts_with('/')) linked = host.substr(0, host.rfind('/') + 1) + linked;
  char* real = realpath(linked.c_str(), nullptr);
  if (!real) return LastError();
  const std::string canonical = real;
  free(real);
  if (stat(canonical.c_str(), &status) != 0) return LastError();
  // Mount directories may themselves be reached through links.
  std::optional<std::string> mapped = PathOfHostPath(canonical);
  if (!mapped) return kErrorFileNotFound;
  isFolder = S_ISDIR(status.st_mode);
  target = std::move(*mapped);
  return kErrorNone;
}

}  // namespace gvf::platform
