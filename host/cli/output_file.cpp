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

OutputFile::OutputFile(std::string path)
    : path_(std::move(path)),
      temporaryPath_(std::filesystem::path(path_).replace_filename(".gvf-place-XXXXXX")),
      descriptor_(mkostemp(temporaryPath_.data(), O_CLOEXEC)) {
  if (descriptor_ < 0) Fail();
  fchmod(descriptor_, UsualPermissions());
}

OutputFile::~OutputFile() {
  if (descriptor_ >= 0) close(descriptor_);
  if (!temporaryPath_.empty()) unlink(temporaryPath_.c_str());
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
  if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) Fail();
  temporaryPath_.clear();
}

void OutputFile::Fail() const {
  const std::string reason = std::strerror(errno);
  throw HostError("Cannot write " + path_ + ": " + reason + ".");
}

}  // namespace gvf::host
