#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "host/sdk/basics.h"

namespace gvf {

enum class SeekMode : int32_t { kFromStart = 1, kFromCurrent = 2 };

// A stream that either reads or writes, so that one routine can both save and load.
class QV_API IQVStream {
 public:
  virtual ~IQVStream() = default;

  // Answers the resulting position, which may lie beyond the end but not before the start.
  virtual int64_t Seek(int64_t offset, SeekMode mode) = 0;
  // Answers how many bytes were moved: fewer than `count` at the end of the data or on a failure.
  virtual size_t Transfer(void* buffer, size_t count) = 0;
  virtual int64_t GetLength() const = 0;
  virtual QVBool IsReading() const = 0;

  // Numbers are little-endian until the order is switched. Both are false for a short transfer.
  QVBool TransferInt32(int32_t& value) { return TransferNumber(&value, sizeof value); }
  QVBool TransferInt16(int16_t& value) { return TransferNumber(&value, sizeof value); }
  void SetSwapping(QVBool bigEndian) { bigEndian_ = bigEndian; }

 private:
  QVBool TransferNumber(void* number, size_t size);

  bool bigEndian_ = false;
};

// Keeps the position for a stream whose bytes can be reached at any offset.
class QV_API CQVStream : public IQVStream {
 public:
  int64_t Seek(int64_t offset, SeekMode mode) override;
  size_t Transfer(void* buffer, size_t count) override;

 private:
  virtual size_t TransferAt(int64_t position, void* buffer, size_t count) = 0;

  int64_t position_ = 0;
};

namespace StreamUtil {

// The bytes are not copied and must outlive the stream.
QV_API std::unique_ptr<IQVStream> CreatePointerStreamRead(const void* bytes, size_t length);

}  // namespace StreamUtil
}  // namespace gvf
