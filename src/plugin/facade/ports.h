#pragma once

#include <span>

#include "host/sdk/stream.h"
#include "streams/ports/file_port.h"

namespace gvf {

// The host's stream, which must outlive the port. It moves the stream's position.
class IQVStreamFilePort final : public FilePort {
 public:
  explicit IQVStreamFilePort(IQVStream& stream) : FilePort(!stream.IsReading()), stream_(stream) {}

  void SetSize(uint32_t) override {}
  // The stream's length, or as much of it as a port can reach.
  uint32_t GetSize() const override;
  // Throws ReadOffEndException when the stream delivers less.
  void Read(uint32_t position, uint32_t count, void* destination) override;
  // Throws OperationFailedException when the stream takes less.
  void Write(uint32_t position, uint32_t count, const void* source) override;

  // The end of the furthest write.
  uint32_t GetHighWaterMark() const { return highWaterMark_; }

 private:
  bool TransferAt(uint32_t position, uint32_t count, void* buffer);

  IQVStream& stream_;
  uint32_t highWaterMark_ = 0;
};

// A block of the caller's that never grows: a transfer that passes its end touches nothing and
// throws OperationFailedException.
class CMemFilePort final : public FilePort {
 public:
  explicit CMemFilePort(std::span<uint8_t> block) : FilePort(/*writable=*/true), block_(block) {}

  void SetSize(uint32_t) override {}
  uint32_t GetSize() const override { return block_.size(); }
  void Read(uint32_t position, uint32_t count, void* destination) override;
  void Write(uint32_t position, uint32_t count, const void* source) override;

 private:
  const std::span<uint8_t> block_;
};

namespace TXQ {
using CMemFilePort = gvf::CMemFilePort;
}

}  // namespace gvf
