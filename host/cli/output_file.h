#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace gvf::host {

// A file that appears under its name only when it is complete, and that a crash of the machine
// after Commit cannot leave empty or short. Until then it is a temporary file in the same folder,
// named after the program that writes it (".gvf-edit-" and six more characters), which vanishes
// with this object; one that a forced end leaves behind may be removed. Every failure is a
// HostError.
//
// An existing file is treated as if it were written in place: a link to it is followed, it keeps
// its owner, group and permissions (see KeepAttributes), and it is refused when it is read-only
// (for the super-user too) or not a regular file. A link to a file that does not exist yet makes
// that file, and stays a link. Of a file with several hard links, only the name written is
// replaced: its other names keep the earlier contents.
class OutputFile {
 public:
  // The name of the file that writing `path` replaces or makes: `path` itself, or where its links
  // lead, though nothing may be there yet.
  static std::string Destination(const std::string& path);

  // Refuses, before any work is done for it, a path that an OutputFile could not be made for: one
  // that is not a regular file, is read-only, or lies in a folder that cannot be written.
  static void Check(const std::string& path);

  // `program` names the temporary file: "gvf-edit".
  OutputFile(std::string path, std::string_view program);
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
  // Reads back what was written; answers how many bytes there were, fewer at the end of the file.
  int64_t ReadAt(int64_t position, std::span<uint8_t> bytes) const;
  // Cuts the file to `size` bytes, or lengthens it with zeros.
  void Resize(int64_t size);

  // Where the bytes written so far can be read again before Commit.
  const std::string& UnfinishedPath() const { return temporaryPath_; }

  // Puts the bytes written so far on the disk. Commit does so too; a program that commits several
  // files syncs each first, so that a failure leaves every one of them as it was.
  void Sync();
  // Syncs the file unless nothing was written since the last Sync, then gives it its name in place
  // of any file of that name (see TakeName).
  void Commit();

 private:
  const std::string path_;
  const std::string target_;
  std::string temporaryPath_;  // Empty once committed.
  int descriptor_ = -1;
  int64_t appended_ = 0;
  bool synced_ = false;  // nothing written since the last Sync
};

// Puts the file open as `descriptor` on the disk; a failure names `path`, the output as the user
// named it.
void SyncFile(int descriptor, const std::string& path);

// Gives the synced file `unfinished` the name `target` on the same file system, in place of any
// file of that name, and syncs the folder of `target`: after a crash of the machine the name holds
// the old file or the new one, whole. A failure names `path`. Before the rename it leaves the old
// file as it was; a folder that cannot be synced after it fails too, though the new file has its
// name.
void TakeName(const std::string& unfinished, const std::string& target, const std::string& path);

// Gives the new file open as `descriptor`, which is to take the place of the file whose status is
// `replaced`, what that file has: its owner and group as far as the system lets this program give
// them (another owner only to the super-user, a group only to its members), then its permissions.
// An owner or group that is refused is not a failure: it stays the user's, as in any file of
// theirs, and a group that stays the user's may do only what others may. False, with errno set,
// when the permissions cannot be given.
bool KeepAttributes(const struct stat& replaced, int descriptor);

// Whether writing one name would write the file that the other names: the same existing file
// (device and inode) through any path or link, or for a file still to be made, the same place.
bool LeadToOneFile(const std::string& first, const std::string& second);

// Whether `name` ends in `extension`, written in lower case (".png"), in any case of its letters.
bool HasExtension(std::string_view name, std::string_view extension);

}  // namespace gvf::host
