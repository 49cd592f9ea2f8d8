#pragma once

#include <string>
#include <vector>

#include "host/sdk/stream.h"

namespace gvf::host {

// Reads a file without buffering: the plug-in has buffers of its own.
class FileReadStream final : public CQVStream {
 public:
  // Throws HostError unless the path names a regular file that can be read.
  explicit FileReadStream(const std::string& path);
  FileReadStream(const FileReadStream&) = delete;
  FileReadStream& operator=(const FileReadStream&) = delete;
  ~FileReadStream() override;

  int64_t GetLength() const override { return length_; }
  QVBool IsReading() const override { return true; }

 private:
  size_t TransferAt(int64_t position, void* buffer, size_t count) override;

  const int descriptor_;
  int64_t length_ = 0;
};

// Writes into memory that grows as needed.
class MemoryWriteStream final : public CQVStream {
 public:
  const std::vector<uint8_t>& GetBytes() const { return bytes_; }

  int64_t GetLength() const override { return std::ssize(bytes_); }
  QVBool IsReading() const override { return false; }

 private:
  size_t TransferAt(int64_t position, void* buffer, size_t count) override;

  std::vector<uint8_t> bytes_;
};

}  // namespace gvf::host
