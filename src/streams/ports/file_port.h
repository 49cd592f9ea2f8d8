#pragma once

#include <cstdint>

namespace gvf {

// Whether `count` bytes at `position` lie within `size` bytes. The sum cannot wrap.
constexpr bool RangeFits(uint32_t position, uint32_t count, uint32_t size) {
  return position <= size && count <= size - position;
}

// The size that a store needs to hold `count` bytes at `position`. Throws std::bad_alloc when 32
// bits cannot express it.
uint32_t SizeToHold(uint32_t position, uint32_t count);

// The random-access byte store under every stream. A port has no position of its own, so one port
// can serve several streams at once.
class FilePort {
 public:
  FilePort(const FilePort&) = delete;
  FilePort& operator=(const FilePort&) = delete;
  virtual ~FilePort() = default;

  // A sequential port can only be read forward, and may deliver less than asked in ReadPartial.
  virtual bool IsSequential() const;

  virtual void SetSize(uint32_t size) = 0;
  virtual uint32_t GetSize() const = 0;

  // Transfer all `count` bytes or throw.
  virtual void Read(uint32_t position, uint32_t count, void* destination) = 0;
  virtual void Write(uint32_t position, uint32_t count, const void* source) = 0;

  virtual void ReadPartial(uint32_t position, uint32_t count, uint32_t* countRead,
                           void* destination);

  // Copies through a small buffer. `source` may be this port, and the ranges may overlap.
  virtual void CopyFrom(FilePort& source, uint32_t sourcePosition, uint32_t destinationPosition,
                        uint32_t count);

  virtual void Flush();

  // Bytes by which the port expects to be able to grow.
  virtual uint32_t GetFreeSpace() const;

  // Finds out by trying whether the port accepts writes. Size and content end up as they were.
  virtual bool ProbeWritable();

  // How the port was opened. Ports over memory record this but do not enforce it.
  bool IsWritable() const { return writable_; }

 protected:
  explicit FilePort(bool writable) : writable_(writable) {}

 private:
  bool writable_;
};

// Gives `destination` the size and the bytes of `source`.
void CopyPortContents(FilePort& source, FilePort& destination);

}  // namespace gvf
