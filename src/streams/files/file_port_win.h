// The port over a file on disk. It opens an existing file for the port's whole life, with the
// share mode that lets writers admit other readers only and readers admit anyone. Every live port
// is listed, so that a second look at an open file can borrow its handle.

#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/time/date_time.h"
#include "platform/files/file_system.h"
#include "streams/files/file_spec.h"
#include "streams/ports/file_port.h"

namespace gvf {

class FilePortWin : public FilePort {
 public:
  // Throws the mapped failure, naming the file, when it cannot be opened.
  FilePortWin(bool writable, const FileSpec& spec);
  ~FilePortWin() override;

  void SetSize(uint32_t size) override;
  // Throws when the file is too large for the port's positions.
  uint32_t GetSize() const override;
  // A read past the end throws ReadOffEndException and leaves the port usable.
  void Read(uint32_t position, uint32_t count, void* destination) override;
  // Writes all of `count` or throws.
  void Write(uint32_t position, uint32_t count, const void* source) override;
  void Flush() override;
  uint32_t GetFreeSpace() const override;
  bool ProbeWritable() override;

  const FileSpec& Spec() const { return spec_; }
  platform::FileHandle Handle() const { return handle_; }

 private:
  // After a failed call the handle is closed and every later call is a broken precondition.
  platform::FileHandle RequireOpen() const;
  [[noreturn]] void Fail(int32_t error) const;

  FileSpec spec_;
  mutable platform::FileHandle handle_;
};

std::unique_ptr<FilePort> NewFilePortWin(const FileSpec& spec, bool writable);
// Looks at the file first, so that its failure names the path before anything is opened.
std::unique_ptr<FilePort> OpenFilePort(const UnicodeString& path, bool writable);

// The handle of the first live port on exactly that path, or an invalid one.
platform::FileHandle FindOpenHandle(std::u16string_view path);

// What the file layer knows of a volume. Sizes beyond 31 bits read as the largest 31-bit value.
struct VolumeInfo {
  DateTime created;
  DateTime modified;
  uint32_t capacity = 0;
  uint32_t free = 0;
  bool remote = false;
  bool missing = false;
  bool ejectable = false;
  bool locked = false;
};

VolumeInfo GetVolumeInfo(const UnicodeString& volumeRoot);

}  // namespace gvf
