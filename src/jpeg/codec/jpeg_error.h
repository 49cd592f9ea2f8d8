#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <new>
#include <stdexcept>

namespace gvf {

// The codec's failure classes that callers tell apart.
inline constexpr int32_t kJPEGMemoryClass = 7;
inline constexpr int32_t kJPEGOutOfMemoryCode = 666;
inline constexpr int32_t kJPEGOtherFailureCode = 668;
// Compressed data that ends where more is needed.
inline constexpr int32_t kJPEGEndOfDataClass = 10;
inline constexpr int32_t kJPEGEndOfDataReason = 13;

// How far a decode that failed had come: a failure before any start-of-image marker was found
// means that the data is no JPEG file, whatever the class and reason.
enum class JPEGDataStart : uint8_t { kFound, kNotFound, kNoData };

// How every failure of the codec ends the call. Code() is 666 when memory ran out and 668 for
// everything else; the class, reason and parameters say what went wrong.
class JPEGFailure : public std::exception {
 public:
  JPEGFailure(int32_t failureClass, int32_t reason, std::array<int64_t, 3> parameters)
      : failureClass_(failureClass), reason_(reason), parameters_(parameters) {}

  int32_t Code() const {
    return failureClass_ == kJPEGMemoryClass ? kJPEGOutOfMemoryCode : kJPEGOtherFailureCode;
  }
  int32_t FailureClass() const { return failureClass_; }
  int32_t Reason() const { return reason_; }
  int64_t Parameter(int index) const { return parameters_[index]; }
  JPEGDataStart DataStart() const { return dataStart_; }
  void SetDataStart(JPEGDataStart start) { dataStart_ = start; }
  const char* what() const noexcept override { return "JPEG codec failure"; }

 private:
  int32_t failureClass_;
  int32_t reason_;
  std::array<int64_t, 3> parameters_;
  JPEGDataStart dataStart_ = JPEGDataStart::kFound;
};

struct JPEGCodec;

[[noreturn]] void JPEGFail(const JPEGCodec& codec, int32_t failureClass, int32_t reason,
                           int64_t first = 0, int64_t second = 0, int64_t third = 0);
[[noreturn]] void JPEGFailNoMemory(const JPEGCodec& codec, int64_t size);

// (class, code, scans done, current MCU): the failures of entropy-coded data.
[[noreturn]] void JPEGFailInScan(const JPEGCodec& codec, int32_t failureClass, int32_t reason);

// Resizes a buffer of the codec, turning exhausted memory into the codec's memory failure.
template <class Vector>
void JPEGResize(const JPEGCodec& codec, Vector& vector, int64_t count) {
  try {
    vector.assign(static_cast<size_t>(count), {});
  } catch (const std::bad_alloc&) {
    JPEGFailNoMemory(codec, count * int64_t{sizeof(typename Vector::value_type)});
  } catch (const std::length_error&) {
    JPEGFailNoMemory(codec, count * int64_t{sizeof(typename Vector::value_type)});
  }
}

}  // namespace gvf
