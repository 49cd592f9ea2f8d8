// The file calls of the file layer, on the paths of the mount table (UTF-8 texts in its grammar).
// They keep the rules that callers were written for: a name exists at most once in a folder, a
// file opened by this process is shared only as its share mode allows, a read-only file is not
// written or deleted even by a privileged user, and a move never overwrites. Each answers an error
// number of file_errors.h.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace gvf::platform {

inline constexpr uint32_t kAttributeReadOnly = 0x1;
inline constexpr uint32_t kAttributeHidden = 0x2;
inline constexpr uint32_t kAttributeDirectory = 0x10;
inline constexpr uint32_t kAttributeNormal = 0x80;
// A symbolic link: a folder's deletion removes it and never goes through it.
inline constexpr uint32_t kAttributeLink = 0x400;

inline constexpr uint32_t kAccessRead = 0x1;
inline constexpr uint32_t kAccessWrite = 0x2;

inline constexpr uint32_t kShareNone = 0;
inline constexpr uint32_t kShareRead = 0x1;
inline constexpr uint32_t kShareWrite = 0x2;

enum class OpenDisposition : uint32_t { kCreateNew = 1, kOpenExisting = 3 };

// An open file. Copies name the same file; CloseFile ends it.
class FileHandle {
 public:
  constexpr FileHandle() = default;
  constexpr explicit FileHandle(int descriptor) : descriptor_(descriptor) {}
  constexpr bool IsValid() const { return descriptor_ >= 0; }
  constexpr int Descriptor() const { return descriptor_; }
  constexpr bool operator==(const FileHandle&) const = default;

 private:
  int descriptor_ = -1;
};

struct EntryInfo {
  std::string name;  // As the folder spells it.
  uint32_t attributes = 0;
  FileTime created = 0;  // 0 when the system does not keep it.
  FileTime modified = 0;
  uint64_t size = 0;
};

// Hidden means a name that begins with "."; read-only means no write permission at all.
int32_t GetAttributes(std::string_view path, uint32_t& attributes);
// Only the read-only bit can change; a change of the hidden bit gives kErrorAccessDenied.
int32_t SetAttributes(std::string_view path, uint32_t attributes);

int32_t OpenFile(std::string_view path, uint32_t access, uint32_t share,
                 OpenDisposition disposition, FileHandle& handle);
int32_t CloseFile(FileHandle handle);

// `done` tells how many bytes there were; a short read is not itself a failure.
int32_t ReadFileAt(FileHandle handle, uint64_t position, uint32_t count, void* destination,
                   uint32_t& done);
// Writes all `count` bytes or fails.
int32_t WriteFileAt(FileHandle handle, uint64_t position, uint32_t count, const void* source);
int32_t GetFileSizeOf(FileHandle handle, uint64_t& size);
int32_t SetFileSizeOf(FileHandle handle, uint64_t size);
int32_t FlushFile(FileHandle handle);
int32_t GetHandleInfo(FileHandle handle, EntryInfo& info);
// The creation time belongs to the system here and cannot be set.
int32_t SetModifiedTime(FileHandle handle, FileTime modified);

// Removes a file or a link, never a folder.
int32_t DeleteFilePath(std::string_view path);
int32_t CreateFolderPath(std::string_view path);
// The folder must be empty; a link to a folder is removed itself.
int32_t RemoveFolderPath(std::string_view path);
// Fails with kErrorAlreadyExists when `to` exists; across volumes with kErrorNotSameDevice.
int32_t MovePath(std::string_view from, std::string_view to);
// Replaces `to` unless `failIfExists`.
int32_t CopyFilePath(std::string_view from, std::string_view to, bool failIfExists);

// The one entry that the path names, with the folder's spelling of its name.
int32_t FindEntry(std::string_view path, EntryInfo& entry);
// Every entry of a folder but "." and "..", in the folder's order.
int32_t ListFolder(std::string_view path, std::vector<EntryInfo>& entries);

struct DiskSpace {
  uint32_t sectorsPerCluster = 0;
  uint32_t bytesPerSector = 0;
  uint32_t freeClusters = 0;
  uint32_t totalClusters = 0;
};
int32_t GetDiskSpace(std::string_view root, DiskSpace& space);

// The target of a link file, as a path of the mount table.
int32_t ReadLinkTarget(std::string_view path, std::string& target, bool& isFolder);

}  // namespace gvf::platform
