// Folders and files that the user did not name: the temporary folder and an application's folder
// inside it, the user's special folders, unique names, and the safe save, which writes a sibling
// of the file and exchanges the two only once the writing has succeeded.

#pragma once

#include <cstdint>
#include <memory>

#include "streams/files/file_spec.h"
#include "streams/ports/file_port.h"

namespace gvf {

// Made when missing; the current folder stands in when it cannot be made.
FileSpec GetTempFolder();
// The empty folder reference when it is missing and not to be made. A file of that name is
// refused with the AppTempNotDir failure.
FileSpec GetAppTempFolder(const UnicodeString& name, bool create);
// Never throws.
void DeleteAppTempFolder(const UnicodeString& name);

enum class SpecialFolder : int32_t {
  kApplicationData = 0,
  kProgramFiles = 1,
  kCommonFiles = 2,
  kDocuments = 3,
  kPictures = 4,
};

// The empty folder reference for a folder that the system does not give; never throws.
FileSpec GetSpecialFolderById(int32_t shellFolderId);
FileSpec GetSpecialFolder(int32_t index);

// "base", else "base_1" to "base_999" (at least `minimumDigits` digits), with the extension, or
// ".tmp" without one. Throws DuplicateNameException when all are taken.
inline constexpr int32_t kLastUniqueNumber = 999;
UnicodeString MakeUniqueName(const FileSpec& folder, const UnicodeString& base,
                             const UnicodeString& extension, int32_t minimumDigits);
void CreateUniqueFile(FileSpec& file, const FileSpec& folder, const UnicodeString& base,
                      uint32_t type, uint32_t creator, const UnicodeString& extension);
std::unique_ptr<FilePort> CreateTempFilePort(FileSpec& file);

// Opens an empty working file for the new contents of `target`: with `useTemporary`, a new sibling
// that FinishSafeSave puts in the target's place; without, the target itself, emptied. A target
// that does not exist yet is made and is its own working file. A folder of that name is refused
// before anything is made.
std::unique_ptr<FilePort> OpenForSafeSave(const FileSpec& target, uint32_t type, uint32_t creator,
                                          bool useTemporary, FileSpec& working);
// After the port is gone. A commit leaves the target with the new contents and removes the old;
// when that fails the target keeps the old contents and the failure names the working file, which
// is kept. A folder that has taken the target's name meanwhile fails the commit, naming the
// target, and the working file is deleted. Without the commit the working file is deleted.
void FinishSafeSave(const FileSpec& target, bool commit, const FileSpec& working);

}  // namespace gvf
