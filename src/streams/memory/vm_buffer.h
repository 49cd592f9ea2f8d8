#pragma once

#include <cstdint>

#include "foundation/memory/auto_ref.h"

namespace gvf {

class SReadStream;
class SWriteStream;

// A byte buffer of any size, kept in VM pages. Copies are cheap and independent: a write copies
// only the shared pages that it touches. A range outside the buffer throws the assertion exception.
class VMBuffer {
 public:
  static constexpr uint32_t kPageSize = 65536;

  VMBuffer();

  // All zeros.
  explicit VMBuffer(uint32_t size);

  // There are no moves, so a handle is never without a body.
  VMBuffer(const VMBuffer&) = default;
  VMBuffer& operator=(const VMBuffer&) = default;

  uint32_t GetSize() const;

  // New bytes are zero. Copies at most one page; a failure leaves size and content as they were.
  void SetSize(uint32_t size);

  uint8_t GetByte(uint32_t position) const;
  void Read(uint32_t position, uint32_t count, void* destination) const;
  void Write(uint32_t position, uint32_t count, const void* source);

  // Gives this handle its own list of pages. The pages themselves stay shared until written.
  void MakeUnique();

  // Compares the bytes.
  bool operator==(const VMBuffer& other) const;

  void WriteToStream(SWriteStream& stream) const;

  // Replaces the content by the stream's next `count` bytes. Memory is taken only as they arrive,
  // and a failure leaves the buffer as it was.
  void ReadFromStream(SReadStream& stream, int64_t count);

 private:
  struct Body;

  Quellmark::auto_ref<Body> body_;
};

}  // namespace gvf
