#include "host/cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <tuple>
#include <utility>

#include "host/cli/terminal.h"
#include "host/runtime/host_error.h"

namespace gvf::host {
namespace {

namespace fs = std::filesystem;

// As many links as the system follows in one name.
constexpr int kMostLinks = 40;

// What an ordinary new file would get; mkstemp allows only the owner.
mode_t UsualPermissions() {
  const mode_t mask = umask(0);
  umask(mask);
  return DEFFILEMODE & ~mask;
}

// Without a reason, that of the last system call.
[[noreturn]] void Fail(const std::string& path, const char* reason = nullptr) {
  if (!reason) reason = std::strerror(errno);
  throw HostError("Cannot write " + path + ": " + reason + ".");
}

// False when there is no file of that name yet. Permission bits are asked as well as access(),
// which grants the super-user everything.
bool ExamineExisting(const std::string& path, struct stat& status) {
  if (stat(path.c_str(), &status) != 0) {
    if (errno != ENOENT) Fail(path);
    return false;
  }
  if (S_ISDIR(status.st_mode)) Fail(path, "It is a folder");
  if (!S_ISREG(status.st_mode)) Fail(path, "It is not a regular file");
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) Fail(path, "The file is read-only");
  if (access(path.c_str(), W_OK) != 0) Fail(path);
  return true;
}

// A folder is asked as a file is: one without write permission is read-only for the super-user
// too.
void ExamineFolder(const std::string& path, const std::string& folder) {
  const char* const name = folder.empty() ? "." : folder.c_str();
  if (access(name, W_OK | X_OK) != 0) Fail(path);
  struct stat status;
  if (stat(name, &status) != 0) Fail(path);
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) Fail(path, "Its folder is read-only");
}

// Where the links from `path` lead, though nothing may be there; nothing, with errno set, when
// they cannot be followed. A relative link is read from the folder that holds it, as the system
// reads it.
std::optional<fs::path> FollowLinks(const fs::path& path) {
  fs::path place = path;
  for (int links = 0;; ++links) {
    struct stat status;
    if (lstat(place.c_str(), &status) != 0) {
      if (errno == ENOENT) return place;
      return std::nullopt;
    }
    if (!S_ISLNK(status.st_mode)) return place;
    if (links == kMostLinks) {
      errno = ELOOP;
      return std::nullopt;
    }
    std::error_code error;
    const fs::path target = fs::read_symlink(place, error);
    if (error) {
      errno = error.value();
      return std::nullopt;
    }
    place = target.is_absolute() ? target : place.parent_path() / target;
  }
}

// The one name of a file still to be made: where its links lead, in its folder's own path.
fs::path PlaceToBe(const std::string& name) {
  std::error_code error;
  const std::optional<fs::path> destination = FollowLinks(name);
  if (!destination) return fs::absolute(name, error).lexically_normal();
  const fs::path folder = destination->parent_path();
  const fs::path real = fs::canonical(folder.empty() ? "." : folder, error);
  if (error) return fs::absolute(*destination, error).lexically_normal();
  return real / destination->filename();
}

}  // namespace

std::string OutputFile::Destination(const std::string& path) {
  const std::optional<fs::path> destination = FollowLinks(path);
  if (!destination) Fail(path);
  return *destination;
}

void OutputFile::Check(const std::string& path) {
  struct stat status;
  ExamineExisting(path, status);
  ExamineFolder(path, fs::path(Destination(path)).parent_path());
}

OutputFile::OutputFile(std::string path, std::string_view program)
    : path_(std::move(path)), target_(Destination(path_)) {
  struct stat status;
  const bool replaces = ExamineExisting(path_, status);
  ExamineFolder(path_, fs::path(target_).parent_path());
  std::string name = ".";
  name.append(program).append("-XXXXXX");
  temporaryPath_ = fs::path(target_).replace_filename(name);
  descriptor_ = mkostemp(temporaryPath_.data(), O_CLOEXEC);
  if (descriptor_ < 0) Fail(path_);
  SetUnfinishedFile(temporaryPath_.c_str());
  // A file system that takes no permissions or owners still takes the file.
  if (replaces) {
    KeepAttributes(status, descriptor_);
  } else {
    fchmod(descriptor_, UsualPermissions());
  }
}

OutputFile::~OutputFile() {
  if (!temporaryPath_.empty()) unlink(temporaryPath_.c_str());
  SetUnfinishedFile(nullptr);
  if (descriptor_ >= 0) close(descriptor_);
}

void OutputFile::Reserve(int64_t size) {
  if (size <= 0) return;
  synced_ = false;
  while (fallocate(descriptor_, 0, 0, size) != 0) {
    if (errno == EOPNOTSUPP || errno == ENOSYS) return;
    if (errno != EINTR) Fail(path_);
  }
}

void OutputFile::WriteAt(int64_t position, std::span<const uint8_t> bytes) {
  synced_ = false;
  while (!bytes.empty()) {
    const ssize_t written = pwrite(descriptor_, bytes.data(), bytes.size(), position);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) Fail(path_);
    position += written;
    bytes = bytes.subspan(written);
  }
}

void OutputFile::Append(std::span<const uint8_t> bytes) {
  WriteAt(appended_, bytes);
  appended_ += std::ssize(bytes);
}

int64_t OutputFile::ReadAt(int64_t position, std::span<uint8_t> bytes) const {
  int64_t total = 0;
  while (!bytes.empty()) {
    const ssize_t read = pread(descriptor_, bytes.data(), bytes.size(), position + total);
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) throw HostError("Cannot read " + path_ + " back: " + std::strerror(errno) + ".");
    if (read == 0) break;
    total += read;
    bytes = bytes.subspan(read);
  }
  return total;
}

void OutputFile::Resize(int64_t size) {
  synced_ = false;
  while (ftruncate(descriptor_, size) != 0) {
    if (errno != EINTR) Fail(path_);
  }
}

void OutputFile::Sync() {
  SyncFile(descriptor_, path_);
  synced_ = true;
}

void OutputFile::Commit() {
  if (!synced_) Sync();
  if (close(std::exchange(descriptor_, -1)) != 0) Fail(path_);
  // Where the folder cannot be synced, the temporary name is gone already, and removing it does
  // nothing.
  TakeName(temporaryPath_, target_, path_);
  SetUnfinishedFile(nullptr);
  temporaryPath_.clear();
}

namespace {

// Zero, or the error of the system call.
int SyncDescriptor(int descriptor) {
  while (fsync(descriptor) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

void SyncFile(int descriptor, const std::string& path) {
  if (const int error = SyncDescriptor(descriptor)) Fail(path, std::strerror(error));
}

void TakeName(const std::string& unfinished, const std::string& target, const std::string& path) {
  if (std::rename(unfinished.c_str(), target.c_str()) != 0) Fail(path);
  const fs::path folder = fs::path(target).parent_path();
  const int descriptor =
      open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int error = descriptor < 0 ? errno : SyncDescriptor(descriptor);
  if (descriptor >= 0) close(descriptor);
  // A file system that cannot sync a folder keeps its names by rules of its own.
  if (error == EINVAL) error = 0;
  if (error != 0) {
    Fail(path,
         ("It has its name, but its folder cannot be synced: " + std::string(std::strerror(error)))
             .c_str());
  }
}

bool KeepAttributes(const struct stat& replaced, int descriptor) {
  // The owner first, since a change of owner clears the set-id bits. A user who may not give the
  // owner may still give a group of theirs.
  if (fchown(descriptor, replaced.st_uid, replaced.st_gid) != 0) {
    std::ignore = fchown(descriptor, static_cast<uid_t>(-1), replaced.st_gid);
  }
  struct stat made;
  if (fstat(descriptor, &made) != 0) return false;
  mode_t permissions = replaced.st_mode & ACCESSPERMS;
  // What the file's group might do is not given to another group, which may be everyone's: the
  // group that the file is left with may do what others may.
  if (made.st_gid != replaced.st_gid) {
    permissions = (permissions & ~S_IRWXG) | ((permissions & S_IRWXO) << 3);
  }
  return fchmod(descriptor, permissions) == 0;
}

bool LeadToOneFile(const std::string& first, const std::string& second) {
  struct stat firstStatus, secondStatus;
  const bool firstExists = stat(first.c_str(), &firstStatus) == 0;
  const bool secondExists = stat(second.c_str(), &secondStatus) == 0;
  if (firstExists || secondExists) {
    return firstExists && secondExists && firstStatus.st_dev == secondStatus.st_dev &&
           firstStatus.st_ino == secondStatus.st_ino;
  }
  return PlaceToBe(first) == PlaceToBe(second);
}

bool HasExtension(std::string_view name, std::string_view extension) {
  return name.size() >= extension.size() &&
         std::equal(extension.rbegin(), extension.rend(), name.rbegin(),
                    [](char lower, char given) {
                      return lower == std::tolower(static_cast<unsigned char>(given));
                    });
}

}  // namespace gvf::host
