/*
 * Carries out operations on files and folders: querying, flagging, deleting, moving, renaming,
 * creating and exchanging. Paths are edited as wide text and turned into platform paths just
 * before a platform call, whose nonzero error code is mostly thrown as an exception. Some
 * functions answer with a bool instead. References passed in to be changed, as in renaming and
 * creating, are set after the platform call that does the work has succeeded. Names given for a
 * child go through RequireChildName before a path is built from them.
 */
#include "streams/files/file_operations.h"

#include <vector>

#include "foundation/math/subtractive_random.h"
#include "platform/files/file_errors.h"
#include "platform/files/file_system.h"
#include "platform/files/mount_table.h"
#include "streams/file_exceptions.h"
#include "streams/files/file_port_win.h"
#include "streams/files/os_errors.h"

namespace gvf {

using namespace platform;

namespace {

constexpr int32_t kRandomLetterCount = 4;
constexpr int32_t kAlphabetSize = 26;
constexpr std::u16string_view kRecycleFolderName = u"$Recycle.Bin";

std::string PlatformPathOf(std::u16string_view path) {
  return FileSpec::FromPath(FileSpecKind::kFile, std::u16string(path)).PlatformPath();
}

std::u16string ChildPath(const FileSpec& folder, std::u16string_view name) {
  return MakeFilePathText(MakeFolderPathText(folder.GetWidePath()) + std::u16string(name));
}

std::u16string AppendRandomLetters(std::u16string text) {
  for (int32_t letter = 0; letter < kRandomLetterCount; ++letter) {
    text += static_cast<char16_t>(u'a' + SharedRandom().NextBelow(kAlphabetSize));
  }
  return text;
}

// A name in `folder` that nothing uses yet.
std::u16string FreeRandomPath(const std::u16string& folder) {
  uint32_t attributes = 0;
  for (;;) {
    // The letters are appended to whatever text comes in, so a caller may pass a path that ends in
    // part of a name: C:\$Recycle.Bin\a.gvf_ may become C:\$Recycle.Bin\a.gvf_qzkd.
    const std::u16string path = AppendRandomLetters(folder);
    if (GetAttributes(PlatformPathOf(path), attributes) != kErrorNone) return path;
  }
}

DateTime DateOf(FileTime time) { return FileTimeToDateTime(time, false); }

// Other bits pass through untouched: 0b101 with flag 0b010 set gives 0b111, and with flag 0b001
// cleared gives 0b100.
uint32_t WithFlag(uint32_t attributes, uint32_t flag, bool set) {
  return set ? attributes | flag : attributes & ~flag;
}

uint32_t ReadAttributes(const FileSpec& spec) {
  uint32_t attributes = 0;
  if (const int32_t error = GetAttributes(spec.PlatformPath(), attributes)) {
    ThrowFailedCallFor(spec, error);
  }
  return attributes;
}

void WriteAttributes(const FileSpec& spec, uint32_t present, uint32_t wanted) {
  if (wanted == present) return;
  if (const int32_t error = SetAttributes(spec.PlatformPath(), wanted)) {
    ThrowFailedCallFor(spec, error);
  }
}

// The walk of DeleteFolderContents; `failure` tells what stopped it.
bool DeleteContents(const std::u16string& folder, int32_t& failure, std::u16string& failedPath) {
  std::vector<EntryInfo> entries;
  if ((failure = ListFolder(PlatformPathOf(folder), entries))) {
    failedPath = folder;
    return false;
  }
  for (const EntryInfo& entry : entries) {
    const std::u16string child =
        MakeFolderPathText(folder) + UnicodeString(entry.name).ToUTF16String();
    // A link to a folder counts as a file here, so the link itself is removed and the folder it
    // leads to keeps its contents.
    const bool isFolder =
        (entry.attributes & kAttributeDirectory) && !(entry.attributes & kAttributeLink);
    // Depth first, as a folder must be empty before it can be removed. The first failure ends the
    // whole walk, with `failure` and `failedPath` as the innermost call left them; what was
    // deleted by then stays deleted.
    if (isFolder && !DeleteContents(child, failure, failedPath)) return false;
    failure =
        isFolder ? RemoveFolderPath(PlatformPathOf(child)) : DeleteFilePath(PlatformPathOf(child));
    if (failure) {
      failedPath = child;
      return false;
    }
  }
  return true;
}

bool StandsForDriveRoot(const FileSpec& folder) {
  const std::u16string path = folder.GetWidePath();
  return path.empty() || path == u"\\";
}

int32_t Move(const std::u16string& from, const std::u16string& to) {
  return MovePath(PlatformPathOf(from), PlatformPathOf(to));
}

}  // namespace

bool FileSpec::PathExists() const {
  if (IsSamePath(*this, EmptyFolderSpec())) return false;
  uint32_t attributes = 0;
  return GetAttributes(PlatformPath(), attributes) == kErrorNone;
}

bool FileSpec::Exists() const {
  if (IsSamePath(*this, EmptyFileSpec())) return false;
  ParsedPath parsed;
  // A folder, or a path that does not split into components, is looked up as a whole. Otherwise
  // the parent is tested first and then the name within it.
  if (IsFolder() || !ParsePath(*this, parsed, false) || parsed.components.empty()) {
    return PathExists();
  }
  const FileSpec parent = GetParentFolder();
  return parent.PathExists() && ChildExists(parent, GetName());
}

bool ChildExists(const FileSpec& folder, const UnicodeString& name) {
  if (FileSpec::IsSamePath(folder, EmptyFolderSpec())) return false;
  RequireChildName(folder, name.UTF16View());
  uint32_t attributes = 0;
  return GetAttributes(PlatformPathOf(ChildPath(folder, name.UTF16View())), attributes) ==
         kErrorNone;
}

FileInfo GetFileInfo(std::u16string_view path) {
  const FileSpec spec = FileSpec::FromPath(FileSpecKind::kFile, std::u16string(path));
  const uint32_t attributes = ReadAttributes(spec);
  FileInfo info;
  info.locked = attributes & kAttributeReadOnly;
  info.visible = !(attributes & kAttributeHidden);
  // For a folder the answer stops here: dates and size keep the defaults of FileInfo.
  if (attributes & kAttributeDirectory) {
    info.type = kFolderType;
    return info;
  }
  FileHandle handle;
  bool owned = true;
  if (const int32_t error = OpenFile(spec.PlatformPath(), kAccessRead, kShareRead,
                                     OpenDisposition::kOpenExisting, handle)) {
    // When the open fails, a handle that is already open on the same path serves for the query,
    // and `owned` keeps it from being closed here. If there is none, the error of the open is the
    // one thrown.
    handle = FindOpenHandle(spec.GetWidePath());
    if (!handle.IsValid()) ThrowFailedCall(path, error);
    owned = false;
  }
  EntryInfo entry;
  if (const int32_t error = GetHandleInfo(handle, entry)) {
    ThrowLastOSError(handle, owned, path, error);
  }
  if (owned) CloseFile(handle);
  // A missing creation time is replaced by the modification time; if both are zero, both dates
  // become the present moment.
  if (entry.created == 0) entry.created = entry.modified;
  if (entry.created == 0) {
    info.created = info.modified = CurrentDateTime(false);
  } else {
    info.created = DateOf(entry.created);
    info.modified = DateOf(entry.modified);
  }
  info.size = static_cast<uint32_t>(entry.size);
  return info;
}

FileInfo GetFileInfo(const FileSpec& spec) { return GetFileInfo(spec.GetWidePath()); }

void SetFileInfo(const FileSpec& spec, const FileInfo& info) {
  uint32_t attributes = ReadAttributes(spec);
  // A read-only file cannot be opened for writing, so the flag is cleared first, both on disk and
  // in `attributes`, to let the final WriteAttributes compare with the true present state. A
  // locked file gets the flag back there, after the handle is closed. Of the dates only the
  // modification time is written.
  if (attributes & kAttributeReadOnly) {
    WriteAttributes(spec, attributes, attributes & ~kAttributeReadOnly);
    attributes &= ~kAttributeReadOnly;
  }
  FileHandle handle;
  if (const int32_t error = OpenFile(spec.PlatformPath(), kAccessWrite, kShareRead,
                                     OpenDisposition::kOpenExisting, handle)) {
    ThrowFailedCallFor(spec, error);
  }
  if (const int32_t error = SetModifiedTime(handle, DateTimeToFileTime(info.modified))) {
    ThrowLastOSError(handle, true, spec.GetWidePath(), error);
  }
  CloseFile(handle);
  const uint32_t wanted = WithFlag(WithFlag(attributes, kAttributeHidden, !info.visible),
                                   kAttributeReadOnly, info.locked);
  WriteAttributes(spec, attributes, wanted);
}

FolderEntryInfo GetEntryInfo(const FileSpec& spec) {
  std::u16string path = MakeFolderPathText(spec.GetWidePath());
  path.pop_back();
  EntryInfo entry;
  if (const int32_t error = FindEntry(PlatformPathOf(path), entry)) ThrowFailedCallFor(spec, error);
  FolderEntryInfo info;
  info.created = DateOf(entry.created);
  info.modified = DateOf(entry.modified);
  info.writable = !(entry.attributes & kAttributeReadOnly);
  info.visible = !(entry.attributes & kAttributeHidden);
  return info;
}

void SetEntryFlags(const FileSpec& spec, const FolderEntryInfo& info) {
  const uint32_t attributes = ReadAttributes(spec);
  const uint32_t wanted = WithFlag(WithFlag(attributes, kAttributeHidden, !info.visible),
                                   kAttributeReadOnly, !info.writable);
  WriteAttributes(spec, attributes, wanted);
}

void DeleteFileSpec(const FileSpec& spec) {
  if (const int32_t error = DeleteFilePath(spec.PlatformPath())) ThrowFailedCallFor(spec, error);
}

// Reports a failure without saying where or why; DeleteFolder makes the same walk but throws with
// the path that stopped it. The folder itself stays.
bool DeleteFolderContents(const FileSpec& folder) {
  if (StandsForDriveRoot(folder)) return false;
  int32_t failure = kErrorNone;
  std::u16string failedPath;
  return DeleteContents(folder.GetWidePath(), failure, failedPath);
}

void DeleteFolder(const FileSpec& folder) {
  if (StandsForDriveRoot(folder)) throw IllegalNameException(folder.GetPathString());
  int32_t failure = kErrorNone;
  std::u16string failedPath;
  if (!DeleteContents(folder.GetWidePath(), failure, failedPath))
    ThrowFailedCall(failedPath, failure);
  if (const int32_t error =
          RemoveFolderPath(PlatformPathOf(MakeFilePathText(folder.GetWidePath())))) {
    ThrowFailedCallFor(folder, error);
  }
}

void MoveToRecycleBin(const FileSpec& spec) {
  const UnicodeString root = spec.GetVolumeRoot();
  const std::u16string bin =
      MakeFolderPathText(root.ToUTF16String() + std::u16string(kRecycleFolderName));
  const int32_t made = CreateFolderPath(PlatformPathOf(bin));
  if (made != kErrorNone && made != kErrorAlreadyExists) ThrowFailedCall(bin, made);
  const std::u16string name = spec.GetName().ToUTF16String();
  std::u16string target = bin + name;
  uint32_t attributes = 0;
  if (GetAttributes(PlatformPathOf(target), attributes) == kErrorNone) {
    target = FreeRandomPath(target + u'_');
  }
  if (const int32_t error =
          MovePath(PlatformPathOf(MakeFilePathText(spec.GetWidePath())), PlatformPathOf(target))) {
    ThrowFailedCallFor(spec, error);
  }
}

void CopyFileSpec(const FileSpec& destination, const FileSpec& source) {
  if (const int32_t error =
          CopyFilePath(source.PlatformPath(), destination.PlatformPath(), false)) {
    ThrowFailedCall(destination.GetName().UTF16View(), error);
  }
}

void RenameFile(FileSpec& file, const UnicodeString& name) {
  RequireChildName(file, name.UTF16View());
  ParsedPath parsed;
  ParsePath(file, parsed, true);
  // A path with no components has nothing to rename and is refused.
  Require(!parsed.components.empty());
  parsed.components.back() = name.ToUTF16String();
  const std::u16string renamed = MakeFilePathText(BuildPath(parsed));
  if (const int32_t error = MovePath(file.PlatformPath(), PlatformPathOf(renamed))) {
    ThrowFailedCallFor(file, error);
  }
  file.SetPath(renamed);
}

void RenameFolder(FileSpec& folder, const UnicodeString& name) {
  RequireChildName(folder, name.UTF16View());
  ParsedPath parsed;
  ParsePath(folder, parsed, true);
  Require(!parsed.components.empty());
  parsed.components.back() = name.ToUTF16String();
  const std::u16string renamed = MakeFolderPathText(BuildPath(parsed));
  if (const int32_t error = MovePath(PlatformPathOf(MakeFilePathText(folder.GetWidePath())),
                                     PlatformPathOf(MakeFilePathText(renamed)))) {
    ThrowFailedCallFor(folder, error);
  }
  folder.SetPath(renamed);
}

void ExchangeFiles(const FileSpec& a, const FileSpec& b) {
  // Files under different roots are refused before anything has moved.
  if (GetPathRoot(a) != GetPathRoot(b)) throw MiscDiskException(a.GetName());
  const std::u16string first = a.GetWidePath();
  const std::u16string second = b.GetWidePath();
  const std::u16string parked =
      FreeRandomPath(MakeFolderPathText(a.GetParentFolder().GetWidePath()));

  // Each failure puts back what moved before it, and names where the second file's contents are.
  if (const int32_t error = Move(first, parked)) ThrowFailedCall(second, error);
  if (const int32_t error = Move(second, first)) {
    Move(parked, first);
    ThrowFailedCall(second, error);
  }
  if (const int32_t error = Move(parked, second)) {
    // The first path has to be emptied before the parked file can return to it. If the second file
    // cannot go back, it stays at the first path, which is then the one named.
    const bool secondBack = Move(first, second) == kErrorNone;
    if (secondBack) Move(parked, first);
    ThrowFailedCall(secondBack ? second : first, error);
  }

  // Read after the moves, infoA describes what now lies at a. Swapping the times leaves infoB with
  // the flags found at b and the time found at a, so writing it to a gives that path the flags its
  // former file had, while the contents there keep their own time. The same holds for b.
  FileInfo infoA = GetFileInfo(a);
  FileInfo infoB = GetFileInfo(b);
  std::swap(infoA.modified, infoB.modified);
  SetFileInfo(a, infoB);
  SetFileInfo(b, infoA);
}

void CreateFolder(const FileSpec& parent, FileSpec& folder, const UnicodeString& name) {
  RequireChildName(parent, name.UTF16View());
  const std::u16string path = MakeFolderPathText(parent.GetWidePath() + name.ToUTF16String());
  if (const int32_t error = CreateFolderPath(PlatformPathOf(MakeFilePathText(path)))) {
    // The length is looked at only after the call has failed; a long path that the platform
    // accepts is let through.
    if (path.size() > kLongestCreatedPath) throw NameTooLongException();
    ThrowFailedCallFor(parent, error);
  }
  folder = FileSpec::FromPath(FileSpecKind::kFolder, path);
}

void CreateFileIn(const FileSpec& parent, FileSpec& file, const UnicodeString& name, uint32_t,
                  uint32_t) {
  RequireChildName(parent, name.UTF16View());
  const std::u16string path = ChildPath(parent, name.UTF16View());
  FileHandle handle;
  if (const int32_t error = OpenFile(PlatformPathOf(path), kAccessRead | kAccessWrite, kShareRead,
                                     OpenDisposition::kCreateNew, handle)) {
    if (path.size() > kLongestCreatedPath) throw NameTooLongException();
    ThrowFailedCallFor(parent, error);
  }
  file = FileSpec::FromPath(FileSpecKind::kFile, path);
  if (const int32_t error = CloseFile(handle)) ThrowFailedCallFor(parent, error);
}

void CreateFileSpec(const FileSpec& file, uint32_t type, uint32_t creator) {
  FileSpec created;
  CreateFileIn(file.GetParentFolder(), created, file.GetName(), type, creator);
}

bool SetCurrentFolder(const FileSpec& folder) {
  return SetCurrentFolderPath(folder.PlatformPath()) == kErrorNone;
}

// saved_ has to be initialised before error_, or the new folder would be saved as the old one; the
// order of the members in the class decides this, not the order written here. A failed change does
// not throw but leaves its code in error_.
StChangeFolder::StChangeFolder(const FileSpec& folder)
    : saved_(CurrentFolderPath()),
      error_(SetCurrentFolderPath(
          FileSpec::FromPath(FileSpecKind::kFolder, folder.GetWidePath()).PlatformPath())) {}

StChangeFolder::~StChangeFolder() { SetCurrentFolderPath(saved_); }

void FindChildSpec(const FileSpec& folder, FileSpec& child, const UnicodeString& name) {
  RequireChildName(folder, name.UTF16View());
  EntryInfo entry;
  if (const int32_t error = FindEntry(PlatformPathOf(ChildPath(folder, name.UTF16View())), entry)) {
    ThrowFailedCallFor(folder, error);
  }
  const std::u16string path =
      MakeFolderPathText(folder.GetWidePath()) + UnicodeString(entry.name).ToUTF16String();
  // The path takes the name as the entry has it and not as the caller wrote it. A link to a folder
  // gives a folder reference here, unlike in DeleteContents, which treats it as a file.
  child =
      (entry.attributes & kAttributeDirectory) ? MakeFolderSpec(path) : MakeFileSpec(path, false);
}

std::string GetFileVersionString(const FileSpec&, std::string_view) { return std::string(); }

}  // namespace gvf
