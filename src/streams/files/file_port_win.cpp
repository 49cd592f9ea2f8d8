/*
 * Keeps one file open per port, from construction until destruction or the first failure that goes
 * through Fail. Operations obtain the handle from RequireOpen and pass error codes to Fail, which
 * gives the handle up before throwing, so later operations break the precondition. Constructor and
 * destructor maintain a shared list of ports, which FindOpenHandle searches. Volume questions work
 * from the path's root and need no open handle.
 */
#include "streams/files/file_port_win.h"

#include <algorithm>
#include <vector>

#include "platform/files/file_errors.h"
#include "platform/files/mount_table.h"
#include "streams/file_exceptions.h"
#include "streams/files/file_operations.h"
#include "streams/files/os_errors.h"

namespace gvf {

using namespace platform;

namespace {

constexpr uint32_t kLargestVolumeFigure = 2147483647;

// Built on first use, so it is ready whenever the first port is made. The pointers are not owned,
// and their order is the order of opening.
std::vector<const FilePortWin*>& OpenPortRegistry() {
  static std::vector<const FilePortWin*> ports;
  return ports;
}

// The product is tested as a double because 32-bit arithmetic would wrap: 4096 * 1048577 is
// 4294971392, which would come out as 4096. Here it gives 2147483647.
uint32_t ClampedProduct(uint32_t clusterBytes, uint32_t clusters) {
  const double product = static_cast<double>(clusterBytes) * static_cast<double>(clusters);
  return product <= static_cast<double>(kLargestVolumeFigure) ? clusterBytes * clusters
                                                              : kLargestVolumeFigure;
}

}  // namespace

FilePortWin::FilePortWin(bool writable, const FileSpec& spec) : FilePort(writable), spec_(spec) {
  const uint32_t access = writable ? kAccessRead | kAccessWrite : kAccessRead;
  const uint32_t share = writable ? kShareRead : kShareRead | kShareWrite;
  FileHandle handle;
  const int32_t error =
      OpenFile(spec_.PlatformPath(), access, share, OpenDisposition::kOpenExisting, handle);
  if (error) ThrowFailedCallFor(spec_, error);
  handle_ = handle;
  // Follows the error check because a constructor that throws runs no destructor, and an entry
  // made earlier would dangle.
  OpenPortRegistry().push_back(this);
}

FilePortWin::~FilePortWin() {
  if (handle_.IsValid()) CloseFile(handle_);
  auto& ports = OpenPortRegistry();
  // A port that failed stays listed until here, with an invalid handle.
  if (const auto found = std::find(ports.begin(), ports.end(), this); found != ports.end()) {
    ports.erase(found);
  }
}

FileHandle FilePortWin::RequireOpen() const {
  Require(handle_.IsValid());
  return handle_;
}

void FilePortWin::Fail(int32_t error) const {
  // Cleared before the throw, so the destructor does not close the handle a second time. The
  // member is mutable because GetSize, a const method, can fail too.
  const FileHandle old = std::exchange(handle_, FileHandle());
  ThrowLastOSError(old, true, spec_.GetWidePath(), error);
}

void FilePortWin::SetSize(uint32_t size) {
  const FileHandle handle = RequireOpen();
  if (!IsWritable()) Fail(kErrorAccessDenied);
  if (const int32_t error = SetFileSizeOf(handle, size)) Fail(error);
}

uint32_t FilePortWin::GetSize() const {
  uint64_t size = 0;
  if (const int32_t error = GetFileSizeOf(RequireOpen(), size)) Fail(error);
  // Thrown directly instead of through Fail, so the port stays open. A size of 4294967295 still
  // passes.
  if (size > UINT32_MAX) throw MiscDiskException(spec_.GetPathString());
  return static_cast<uint32_t>(size);
}

void FilePortWin::Read(uint32_t position, uint32_t count, void* destination) {
  const FileHandle handle = RequireOpen();
  uint32_t done = 0;
  if (const int32_t error = ReadFileAt(handle, position, count, destination, done)) Fail(error);
  if (done < count) throw ReadOffEndException(spec_.GetPathString());
}

void FilePortWin::Write(uint32_t position, uint32_t count, const void* source) {
  // The count is read as signed: 0 and 0xFFFFFFFF, which is -1, return before the handle or the
  // source is looked at.
  if (static_cast<int32_t>(count) < 1) return;
  const FileHandle handle = RequireOpen();
  if (!IsWritable()) Fail(kErrorAccessDenied);
  if (const int32_t error = WriteFileAt(handle, position, count, source)) Fail(error);
}

void FilePortWin::Flush() {
  const FileHandle handle = RequireOpen();
  if (!IsWritable()) return;
  if (const int32_t error = FlushFile(handle)) Fail(error);
}

uint32_t FilePortWin::GetFreeSpace() const {
  return GetVolumeInfo(spec_.GetVolumeRootFromName()).free;
}

// Writing to a read-only port ends in Fail and closes it, so the answer is given without the base
// class's probe.
bool FilePortWin::ProbeWritable() { return IsWritable() && FilePort::ProbeWritable(); }

std::unique_ptr<FilePort> NewFilePortWin(const FileSpec& spec, bool writable) {
  return std::make_unique<FilePortWin>(writable, spec);
}

std::unique_ptr<FilePort> OpenFilePort(const UnicodeString& path, bool writable) {
  const FileSpec spec = FileSpecFromUnicodeString(path);
  GetFileInfo(spec);
  return NewFilePortWin(spec, writable);
}

FileHandle FindOpenHandle(std::u16string_view path) {
  for (const FilePortWin* port : OpenPortRegistry()) {
    // Ports whose handle was given up are passed over. The handle found still belongs to its port,
    // which will close it.
    if (port->Spec().GetWidePath() == path && port->Handle().IsValid()) return port->Handle();
  }
  return FileHandle();
}

VolumeInfo GetVolumeInfo(const UnicodeString& volumeRoot) {
  const FileSpec root = FileSpec::FromPath(FileSpecKind::kFolder, volumeRoot.ToUTF16String());
  const uint32_t type = DriveTypeOf(root.PlatformPath());
  DiskSpace space;
  // A missing drive is reported by a flag in the result, so the space query that could throw is
  // skipped.
  if (type != kDriveUnknown && type != kDriveNoRootDirectory) {
    if (const int32_t error = GetDiskSpace(root.PlatformPath(), space)) {
      ThrowFailedCall(volumeRoot.UTF16View(), error);
    }
  }
  const uint32_t clusterBytes = space.bytesPerSector * space.sectorsPerCluster;
  VolumeInfo info;
  info.capacity = ClampedProduct(clusterBytes, space.totalClusters);
  info.free = ClampedProduct(clusterBytes, space.freeClusters);
  info.remote = type == kDriveRemote;
  info.missing = type == kDriveNoRootDirectory;
  info.ejectable = type == kDriveRemovable || type == kDriveCdRom;
  info.locked = type == kDriveCdRom;
  return info;
}

}  // namespace gvf
