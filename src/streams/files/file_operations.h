// What the file layer does to files and folders: existence, their information records, creating,
// deleting, copying, renaming and exchanging them, and the current folder.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/bytes/four_cc.h"
#include "foundation/time/date_time.h"
#include "streams/files/file_spec.h"

namespace gvf {

inline constexpr uint32_t kFolderType = FourCC("FLDR");
inline constexpr uint32_t kNoFileType = FourCC("NULL");
// Longer paths are refused at creation as too long.
inline constexpr size_t kLongestCreatedPath = 255;

struct FileInfo {
  DateTime created;
  DateTime modified;
  uint32_t size = 0;  // The low 32 bits; 0 for a folder.
  bool locked = false;
  bool visible = true;
  uint32_t type = kNoFileType;
  uint32_t creator = kNoFileType;
};

struct FolderEntryInfo {
  DateTime created;
  DateTime modified;
  bool writable = true;
  bool visible = true;
};

bool ChildExists(const FileSpec& folder, const UnicodeString& name);

FileInfo GetFileInfo(std::u16string_view path);
FileInfo GetFileInfo(const FileSpec& spec);
// Writes the modification date and the locked and visible flags. The system keeps the creation
// date of each file itself; it travels with the file's contents.
void SetFileInfo(const FileSpec& spec, const FileInfo& info);
FolderEntryInfo GetEntryInfo(const FileSpec& spec);
// Writes the flags only.
void SetEntryFlags(const FileSpec& spec, const FolderEntryInfo& info);

void DeleteFileSpec(const FileSpec& spec);
// Deletes everything inside, removing links without going through them. The empty reference,
// which stands for a drive's root, answers false and deletes nothing.
bool DeleteFolderContents(const FileSpec& folder);
// Throws the failure that stopped the deletion.
void DeleteFolder(const FileSpec& folder);
// Moves into the folder "$Recycle.Bin" at the root of the item's volume, under a fresh name.
void MoveToRecycleBin(const FileSpec& spec);
// Replaces the destination when it exists.
void CopyFileSpec(const FileSpec& destination, const FileSpec& source);
// The reference follows the move; a name that would leave the folder is IllegalNameException.
void RenameFile(FileSpec& file, const UnicodeString& name);
void RenameFolder(FileSpec& folder, const UnicodeString& name);
// The two files change contents and modification dates. A failure part-way undoes the moves
// made, and names the path that then holds the second file's contents.
void ExchangeFiles(const FileSpec& a, const FileSpec& b);

void CreateFolder(const FileSpec& parent, FileSpec& folder, const UnicodeString& name);
// Fails with DuplicateNameException when the name exists. The codes are kept for callers only.
void CreateFileIn(const FileSpec& parent, FileSpec& file, const UnicodeString& name, uint32_t type,
                  uint32_t creator);
void CreateFileSpec(const FileSpec& file, uint32_t type, uint32_t creator);

bool SetCurrentFolder(const FileSpec& folder);

// Makes a folder current for its scope, and puts back the one before.
class StChangeFolder {
 public:
  explicit StChangeFolder(const FileSpec& folder);
  ~StChangeFolder();
  StChangeFolder(const StChangeFolder&) = delete;
  StChangeFolder& operator=(const StChangeFolder&) = delete;

  // The failure of the change, or none.
  int32_t Error() const { return error_; }

 private:
  std::string saved_;
  int32_t error_;
};

// The child with the folder's spelling of its name, as a folder or a file reference.
void FindChildSpec(const FileSpec& folder, FileSpec& child, const UnicodeString& name);

// Files here carry no version resources, so every key reads as empty.
std::string GetFileVersionString(const FileSpec& spec, std::string_view key);

}  // namespace gvf
