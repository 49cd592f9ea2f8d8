/*
 * Moves bytes for the host's streams, either out of a regular file or into a growing vector. Both
 * TransferAt methods work at an absolute position and return the count moved, so neither keeps a
 * position of its own.
 */
#include "host/runtime/streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/runtime/host_error.h"

namespace gvf::host {

// Without O_NONBLOCK, opening a named pipe would wait for a writer instead of being refused.
FileReadStream::FileReadStream(const std::string& path)
    : descriptor_(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
  if (descriptor_ < 0) throw HostError(std::string(std::strerror(errno)) + ".");
  struct stat status;
  const bool examined = fstat(descriptor_, &status) == 0;
  if (!examined || !S_ISREG(status.st_mode)) {
    // The text for errno is taken before close, which may overwrite errno.
    const std::string reason = !examined                 ? std::strerror(errno)
                               : S_ISDIR(status.st_mode) ? "It is a folder, not a file"
                                                         : "It is not a regular file";
    // The destructor does not run when a constructor throws, so the descriptor must be closed
    // here.
    close(descriptor_);
    throw HostError(reason + ".");
  }
  length_ = status.st_size;
}

FileReadStream::~FileReadStream() { close(descriptor_); }

size_t FileReadStream::TransferAt(int64_t position, void* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t moved =
        pread(descriptor_, static_cast<char*>(buffer) + done, count - done, position + done);
    if (moved < 0 && errno == EINTR) continue;
    // End of file and a read error both end the loop, and the caller sees only a short count.
    if (moved <= 0) break;
    done += moved;
  }
  return done;
}

size_t MemoryWriteStream::TransferAt(int64_t position, void* buffer, size_t count) {
  // Never shrinks: with 10 bytes held, writing 4 at position 2 keeps 10, and writing 4 at 8 grows
  // to 12. A gap before the position is filled with zeros.
  bytes_.resize(std::max<size_t>(bytes_.size(), position + count));
  std::copy_n(static_cast<const uint8_t*>(buffer), count, bytes_.begin() + position);
  return count;
}

}  // namespace gvf::host
