#include "host/cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "host/cli/terminal.h"
#include "host/runtime/host_error.h"

namespace gvf::host {
namespace {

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
  if (!S_ISREG(status.st_mode)) Fail(path, "Not a regular file");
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

}  // namespace

void OutputFile::Check(const std::string& path) {
  struct stat status;
  std::string folder = std::filesystem::path(path).parent_path();
  if (ExamineExisting(path, status)) {
    std::error_code error;
    folder = std::filesystem::canonical(path, error).parent_path();
    if (error) Fail(path, "Its folder cannot be reached");
  }
  ExamineFolder(path, folder);
}

OutputFile::OutputFile(std::string path) : path_(std::move(path)), target_(path_) {
  const mode_t permissions = ExamineTarget();
  ExamineFolder(path_, std::filesystem::path(target_).parent_path());
  temporaryPath_ = std::filesystem::path(target_).replace_filename(".gvf-place-XXXXXX");
  descriptor_ = mkostemp(temporaryPath_.data(), O_CLOEXEC);
  if (descriptor_ < 0) Fail(path_);
  SetUnfinishedFile(temporaryPath_.c_str());
  fchmod(descriptor_, permissions);
}

OutputFile::~OutputFile() {
  if (!temporaryPath_.empty()) unlink(temporaryPath_.c_str());
  SetUnfinishedFile(nullptr);
  if (descriptor_ >= 0) close(descriptor_);
}

mode_t OutputFile::ExamineTarget() {
  struct stat status;
  if (!ExamineExisting(path_, status)) return UsualPermissions();
  std::error_code error;
  target_ = std::filesystem::canonical(path_, error);
  if (error) Fail(path_, "Its folder cannot be reached");
  return status.st_mode & ACCESSPERMS;
}

void OutputFile::Reserve(int64_t size) {
  if (size <= 0) return;
  while (fallocate(descriptor_, 0, 0, size) != 0) {
    if (errno == EOPNOTSUPP || errno == ENOSYS) return;
    if (errno != EINTR) Fail(path_);
  }
}

void OutputFile::WriteAt(int64_t position, std::span<const uint8_t> bytes) {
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

void OutputFile::Commit() {
  if (close(std::exchange(descriptor_, -1)) != 0) Fail(path_);
  if (std::rename(temporaryPath_.c_str(), target_.c_str()) != 0) Fail(path_);
  SetUnfinishedFile(nullptr);
  temporaryPath_.clear();
}

}  // namespace gvf::host
