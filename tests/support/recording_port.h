/*
 * Keeps a file's bytes in memory and logs each transfer before anything can refuse it, so failed
 * reads and writes show in the logs too. Partial reads go through the ordinary read and so share
 * its log and its failures. A test sets the public fields between calls to choose what the next
 * one does.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "streams/file_exceptions.h"
#include "streams/ports/file_port.h"

namespace gvf {

// A port over a byte vector that logs its transfers and can be told to misbehave.
class RecordingPort : public FilePort {
 public:
  // Position and count.
  using Transfers = std::vector<std::pair<uint32_t, uint32_t>>;

  explicit RecordingPort(std::vector<uint8_t> content = {})
      : FilePort(true), bytes(std::move(content)) {}

  bool IsSequential() const override { return partialLimit.has_value(); }
  void SetSize(uint32_t size) override { bytes.resize(size); }
  uint32_t GetSize() const override { return claimedSize.value_or(RealSize()); }
  void Flush() override { ++flushes; }

  void Read(uint32_t position, uint32_t count, void* destination) override {
    reads.emplace_back(position, count);
    if (failReads) throw MiscDiskException();
    if (!RangeFits(position, count, RealSize())) throw ReadOffEndException();
    std::copy_n(bytes.data() + position, count, static_cast<uint8_t*>(destination));
  }

  // With 10 bytes held and a limit of 4, a request for 6 at position 8 copies 2, and the log holds
  // that 2, not the 6.
  void ReadPartial(uint32_t position, uint32_t count, uint32_t* countRead,
                   void* destination) override {
    *countRead = std::min({count, partialLimit.value_or(count), RealSize() - position});
    Read(position, *countRead, destination);
  }

  void Write(uint32_t position, uint32_t count, const void* source) override {
    writes.emplace_back(position, count);
    if (failWrites) throw DiskFullException();
    // Grows to the end of the write but never shrinks: 4 bytes at position 8 of 10 make 12.
    bytes.resize(std::max(RealSize(), position + count));
    std::copy_n(static_cast<const uint8_t*>(source), count, bytes.data() + position);
  }

  std::vector<uint8_t> bytes;
  Transfers reads;
  Transfers writes;
  int flushes = 0;

  bool failReads = false;
  bool failWrites = false;
  // Changes only what GetSize reports; reads are still checked against the bytes really held.
  std::optional<uint32_t> claimedSize;
  std::optional<uint32_t> partialLimit;  // Makes the port sequential.

 private:
  uint32_t RealSize() const { return static_cast<uint32_t>(bytes.size()); }
};

}  // namespace gvf
