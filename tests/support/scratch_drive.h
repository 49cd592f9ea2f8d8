// A fresh host directory mounted as a drive for one test, and removed with everything in it.

#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/files/mount_table.h"

namespace gvf {

// Tests reach the same files two ways: by the drive's path, through the mount, and by the host's
// path, around it.
class StScratchDrive {
 public:
  explicit StScratchDrive(char letter = 'T')
      : directory_(MakeDirectory()), mount_(letter, directory_.string()), letter_(letter) {}
  ~StScratchDrive() {
    std::error_code ignored;
    // A test may have taken permissions away. The folder itself comes first, since it must be
    // readable to be walked, and then its entries, since a folder must be writable to lose what it
    // holds.
    std::filesystem::permissions(directory_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory_, ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(directory_, ignored);
  }
  StScratchDrive(const StScratchDrive&) = delete;
  StScratchDrive& operator=(const StScratchDrive&) = delete;

  // "T:\" followed by `relative`.
  std::u16string Path(std::u16string_view relative = u"") const {
    return std::u16string{static_cast<char16_t>(letter_), u':', u'\\'} + std::u16string(relative);
  }
  std::filesystem::path Host(std::string_view relative = "") const {
    // Appending an empty path would leave a separator at the end, so the folder is returned as it
    // is.
    return relative.empty() ? directory_ : directory_ / std::filesystem::path(relative);
  }

  void Write(std::string_view relative, std::string_view contents) const {
    // Writing "a/b.txt" makes the folder "a" first; a file already there is replaced.
    std::filesystem::create_directories(Host(relative).parent_path());
    std::ofstream(Host(relative), std::ios::binary) << contents;
  }
  std::string Read(std::string_view relative) const {
    std::ifstream in(Host(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool Exists(std::string_view relative) const {
    std::error_code ignored;
    // Looks at a link itself, not its target, so a dangling link still exists.
    return std::filesystem::symlink_status(Host(relative), ignored).type() !=
           std::filesystem::file_type::not_found;
  }
  size_t CountEntries() const {
    // Counts the top level only: "a/b" and "a/c" are one entry.
    return std::distance(std::filesystem::directory_iterator(directory_),
                         std::filesystem::directory_iterator());
  }

 private:
  static std::filesystem::path MakeDirectory() {
    // mkdtemp writes the unique name over the six X's, so the pattern has to be a string that can
    // be changed.
    std::string pattern = (std::filesystem::temp_directory_path() / "gvf-drive-XXXXXX").string();
    return mkdtemp(pattern.data());
  }

  // Stays ahead of `mount_`, which is built from its path; members are initialized in the order of
  // their declaration.
  std::filesystem::path directory_;
  platform::StMountedDrive mount_;
  char letter_;
};

}  // namespace gvf
