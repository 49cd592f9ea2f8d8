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

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)), target_(path_) {
  const mode_t permissions = ExamineTarget();
  temporaryPath_ = std::filesystem::path(target_).replace_filename(".gvf-place-XXXXXX");
  descriptor_ = mkostemp(temporaryPath_.data(), O_CLOEXEC);
  if (descriptor_ < 0) Fail();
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
  if (stat(path_.c_str(), &status) != 0) {
    if (errno != ENOENT) Fail();
    return UsualPermissions();
  }
  if (S_ISDIR(status.st_mode)) Fail("It is a directory");
  if (!S_ISREG(status.st_mode)) Fail("Not a regular file");
  // Whoever may write anything still leaves alone a file that nobody may write.
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) Fail("It is read-only");
  if (access(path_.c_str(), W_OK) != 0) Fail();
  std::error_code error;
  target_ = std::filesystem::canonical(path_, error);
  if (error) {
    errno = error.value();
    Fail();
  }
  return status.st_mode & ACCESSPERMS;
}

void OutputFile::Reserve(int64_t size) {
  if (size <= 0) return;
  while (fallocate(descriptor_, 0, 0, size) != 0) {
    if (errno == EOPNOTSUPP || errno == ENOSYS) return;
    if (errno != EINTR) Fail();
  }
}

void OutputFile::WriteAt(int64_t position, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = pwrite(descriptor_, bytes.data(), bytes.size(), position);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) Fail();
    position += written;
    bytes = bytes.subspan(written);
  }
}

void OutputFile::Append(std::span<const uint8_t> bytes) {
  WriteAt(appended_, bytes);
  appended_ += std::ssize(bytes);
}

void OutputFile::Commit() {
  if (close(std::exchange(descriptor_, -1)) != 0) Fail();
  if (std::rename(temporaryPath_.c_str(), target_.c_str()) != 0) Fail();
  SetUnfinishedFile(nullptr);
  temporaryPath_.clear();
}

void OutputFile::Fail(const char* reason) const {
  if (!reason) reason = std::strerror(errno);
  throw HostError("Cannot write " + path_ + ": " + reason + ".");
}

}  // namespace gvf::host
