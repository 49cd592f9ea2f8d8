#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

namespace gvf::host {

// A file that appears under its name only when it is complete. Until then it is a temporary file in
// the same folder, which vanishes with this object. Every failure is a HostError.
//
// An existing file is treated as if it were written in place: a link to it is followed, it keeps
// its permissions, and it is refused when it is read-only (for the super-user too) or not a
// regular file.
class OutputFile {
 public:
  // Refuses, before any work is done for it, a path that an OutputFile could not be made for: one
  // that is not a regular file, is read-only, or lies in a folder that cannot be written.
  static void Check(const std::string& path);

  explicit OutputFile(std::string path);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Takes the room for a file of `size` bytes on the disk before it is written, which makes the
  // writes that fill it cheaper and fails early when the disk is full. A file system that cannot
  // reserve room leaves the file as it is.
  void Reserve(int64_t size);
  void WriteAt(int64_t position, std::span<const uint8_t> bytes);
  // Writes after what the last call wrote.
  void Append(std::span<const uint8_t> bytes);

  // Where the bytes written so far can be read again before Commit.
  const std::string& UnfinishedPath() const { return temporaryPath_; }

  // Replaces any file of that name.
  void Commit();

 private:
  // Finds `target_`, and answers the permissions that it is to have.
  mode_t ExamineTarget();

  const std::string path_;
  std::string target_;
  std::string temporaryPath_;  // Empty once committed.
  int descriptor_ = -1;
  int64_t appended_ = 0;
};

}  // namespace gvf::host
