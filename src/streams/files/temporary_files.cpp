/*
 * Finds or makes temporary and special folders, picks unused file names, and saves a file by way
 * of a working file. A safe save has two halves: OpenForSafeSave chooses the working file and
 * hands out an empty port on it, and FinishSafeSave, called once that port is gone, puts the file
 * in place or deletes it. The `working` reference is the only state that passes between the two.
 * The unique names serve both the temporary files and the working files.
 */
#include "streams/files/temporary_files.h"

#include <array>

#include "foundation/text/system_text.h"
#include "foundation/text/text_utilities.h"
#include "platform/files/file_errors.h"
#include "platform/files/file_system.h"
#include "platform/files/mount_table.h"
#include "streams/file_exceptions.h"
#include "streams/files/file_names.h"
#include "streams/files/file_operations.h"
#include "streams/files/file_port_win.h"
#include "streams/files/os_errors.h"

namespace gvf {

using namespace platform;

namespace {

// The shell's numbers of the special folders, by SpecialFolder.
constexpr std::array<int32_t, 5> kSpecialFolderIds = {26, 38, 43, 5, 39};

constexpr std::u16string_view kTemporaryExtension = u".tmp";
// Room that a unique name leaves for its number and its dot.
constexpr int32_t kUniqueNameLimit = 256;
constexpr int32_t kUniqueSuffixRoom = 4;

// Pads with zeros up to three digits: 7 gives "7", "07" or "007" for a minimum of 1, 2 or 3. The
// number must stay below 1000, because the hundreds are not reduced to one digit.
std::u16string NumberSuffix(int32_t number, int32_t minimumDigits) {
  std::u16string digits;
  if (number >= 100 || minimumDigits >= 3) digits += static_cast<char16_t>(u'0' + number / 100);
  if (number >= 10 || minimumDigits >= 2) digits += static_cast<char16_t>(u'0' + number / 10 % 10);
  digits += static_cast<char16_t>(u'0' + number % 10);
  return digits;
}

// "txt" and ".txt" both give ".txt".
std::u16string ExtensionSuffix(std::u16string_view extension) {
  if (extension.empty()) return std::u16string(kTemporaryExtension);
  std::u16string suffix(extension);
  if (!extension.starts_with(u'.')) suffix.insert(suffix.begin(), u'.');
  return suffix;
}

// For cleaning up while another failure is being reported: an exception from the deletion must not
// take the place of the first one.
void DeleteQuietly(const FileSpec& file) {
  try {
    DeleteFileSpec(file);
  } catch (...) {
  }
}

// A file that a safe save may put new contents in place of. A folder is refused as the system
// refuses to open one as a file, before anything is made or moved.
void RequireReplaceableFile(const FileSpec& target) {
  const FileInfo info = GetFileInfo(target);
  if (info.type == kFolderType) ThrowFailedCallFor(target, kErrorAccessDenied);
  if (info.locked) throw FileLockedException();
}

}  // namespace

FileSpec GetTempFolder() {
  const std::string path = TempFolderPath();
  if (!path.empty()) {
    const FileSpec temp = MakeFolderSpec(UnicodeString(path).UTF16View());
    if (!temp.PathExists()) CreateFolderPath(temp.PlatformPath());
    // The second look decides whether the folder was made; if it is still missing, the current
    // folder is tried.
    if (temp.PathExists()) return temp;
  }
  FileSpec current;
  if (!GetCurrentFolder(current)) throw FileNotFoundException(UnicodeString(path));
  return current;
}

FileSpec GetAppTempFolder(const UnicodeString& name, bool create) {
  Require(name.NotEmpty());
  const FileSpec temp = GetTempFolder();
  FileSpec folder = EmptyFolderSpec();
  if (ChildExists(temp, name)) {
    FindChildSpec(temp, folder, name);
  } else if (create) {
    CreateFolder(temp, folder, name);
  }
  // The empty reference counts as a folder, so a missing folder passes this check and only
  // something that is not a folder fails it.
  if (!folder.IsFolder()) ThrowOperationFailed(kAppTempNotDirKey);
  return folder;
}

// A plain file of that name makes GetAppTempFolder throw, so it ends in the catch and is left
// alone.
void DeleteAppTempFolder(const UnicodeString& name) {
  try {
    const FileSpec folder = GetAppTempFolder(name, false);
    if (!FileSpec::IsSamePath(folder, EmptyFolderSpec())) DeleteFolder(folder);
  } catch (...) {
  }
}

FileSpec GetSpecialFolderById(int32_t shellFolderId) {
  FileSpec folder = EmptyFolderSpec();
  if (shellFolderId == 0) return folder;
  try {
    if (const auto path = SpecialFolderPath(shellFolderId)) {
      folder = MakeFolderSpec(UnicodeString(*path).UTF16View());
    }
  } catch (...) {
  }
  return folder;
}

FileSpec GetSpecialFolder(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(kSpecialFolderIds.size())) {
    return EmptyFolderSpec();
  }
  // The table must keep the order of the SpecialFolder values: kDocuments is 3 and gives the
  // shell's number 5.
  return GetSpecialFolderById(kSpecialFolderIds[index]);
}

// Only looks for a free name and makes nothing. With "pic", "txt" and three digits it tries
// pic.txt, then pic_001.txt, pic_002.txt and so on.
UnicodeString MakeUniqueName(const FileSpec& folder, const UnicodeString& base,
                             const UnicodeString& extension, int32_t minimumDigits) {
  minimumDigits = std::max(minimumDigits, 1);
  // A folder path of 20 units and an extension counted as 3 leave 256 - 20 - 3 - 4 = 229 for the
  // base. The 4 covers the longest number with its underscore, "_999".
  const int32_t limit = kUniqueNameLimit - folder.GetPathString().UTF16Length() -
                        SystemTextLength(extension) - kUniqueSuffixRoom;
  UnicodeString legal = TruncateSystemText(base, limit);
  // An empty base borrows the folder's name, so a nameless file in a folder Temp becomes Temp.tmp.
  legal = legal.IsEmpty() ? folder.GetName() : LegalName(legal, 0);
  const std::u16string stem = WideTrimTrailingSpaces(legal.UTF16View());
  const std::u16string suffix = ExtensionSuffix(extension.UTF16View());
  for (int32_t number = 0; number <= kLastUniqueNumber; ++number) {
    std::u16string name = stem;
    if (number > 0) {
      // Without a stem the number stands alone, with no leading underscore.
      if (!name.empty()) name += u'_';
      name += NumberSuffix(number, minimumDigits);
    }
    name += suffix;
    const UnicodeString candidate(name);
    if (!ChildExists(folder, candidate)) return candidate;
  }
  throw DuplicateNameException();
}

void CreateUniqueFile(FileSpec& file, const FileSpec& folder, const UnicodeString& base,
                      uint32_t type, uint32_t creator, const UnicodeString& extension) {
  CreateFileIn(folder, file, MakeUniqueName(folder, base, extension, 0), type, creator);
}

std::unique_ptr<FilePort> CreateTempFilePort(FileSpec& file) {
  FileSpec created;
  CreateUniqueFile(created, GetTempFolder(), UnicodeString(), kNoFileType, kNoFileType,
                   UnicodeString());
  try {
    // `file` is set only after the port has opened, so a failure leaves the caller's reference as
    // it was. The port is local to the try block and is gone before the handler deletes the file.
    std::unique_ptr<FilePort> port = NewFilePortWin(created, true);
    file = created;
    return port;
  } catch (...) {
    DeleteQuietly(created);
    throw;
  }
}

std::unique_ptr<FilePort> OpenForSafeSave(const FileSpec& target, uint32_t type, uint32_t creator,
                                          bool useTemporary, FileSpec& working) {
  // Cleared first, so that after a failure here FinishSafeSave without a commit finds nothing to
  // delete.
  working = EmptyFileSpec();
  const bool exists = target.Exists();
  if (exists) RequireReplaceableFile(target);
  // A file that is not there yet has nothing to lose: it is made and written where it belongs.
  FileSpec local = target;
  // Tells the handler below whether the file was made here. When an existing target is opened in
  // place it belongs to the user and must survive a failed open.
  bool created = true;
  if (!exists) {
    CreateFileSpec(target, type, creator);
  } else if (useTemporary) {
    // The target's whole name is the base, so doc.gvf gets doc.gvf.tmp, or doc.gvf_1.tmp when that
    // is taken.
    CreateUniqueFile(local, target.GetParentFolder(), target.GetName(), type, creator,
                     UnicodeString());
  } else {
    created = false;
  }
  try {
    std::unique_ptr<FilePort> port = NewFilePortWin(local, true);
    port->SetSize(0);
    working = local;
    return port;
  } catch (...) {
    if (created) DeleteQuietly(local);
    throw;
  }
}

void FinishSafeSave(const FileSpec& target, bool commit, const FileSpec& working) {
  if (!commit) {
    if (!FileSpec::IsSamePath(working, EmptyFileSpec())) DeleteFileSpec(working);
    return;
  }
  // The contents were written where they belong, so there is nothing to exchange.
  if (FileSpec::IsSamePath(working, target)) return;
  // The target may have gone since the save began; a plain move then does, as there are no old
  // contents to keep.
  if (!target.Exists()) {
    if (const int32_t error = MovePath(working.PlatformPath(), target.PlatformPath())) {
      ThrowFailedCallFor(working, error);
    }
    return;
  }
  // A folder that took the target's name while the working file was written is not the caller's
  // to move; nothing has moved yet, so the working file goes as after a failed write.
  uint32_t attributes = 0;
  if (const int32_t error = GetAttributes(target.PlatformPath(), attributes)) {
    ThrowFailedCallFor(working, error);
  }
  if (attributes & kAttributeDirectory) {
    DeleteQuietly(working);
    ThrowFailedCallFor(target, kErrorAccessDenied);
  }
  // After the exchange the old contents lie under the working file's name, so the deletion below
  // removes those and not the new ones. If the exchange throws, the deletion is not reached and
  // the working file stays.
  ExchangeFiles(target, working);
  DeleteFileSpec(working);
}

}  // namespace gvf
