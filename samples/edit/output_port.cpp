/*
 * Forwards reads and writes to the output file while keeping count of its size. File exceptions
 * pass through Remembering, which stores them for RethrowFileFailure.
 */
#include "samples/edit/output_port.h"

#include <span>

#include "streams/file_exceptions.h"

namespace gvf::edit {

template <class Work>
void OutputFilePort::Remembering(Work work) {
  try {
    work();
  } catch (...) {
    // A later failure replaces an earlier one. Range errors are thrown outside this wrapper and so
    // are not kept.
    failure_ = std::current_exception();
    throw;
  }
}

void OutputFilePort::SetSize(uint32_t size) {
  Remembering([&] { file_.Resize(size); });
  // Reached only when the resize succeeded, so a failure leaves the old size.
  size_ = size;
}

void OutputFilePort::Read(uint32_t position, uint32_t count, void* destination) {
  if (!RangeFits(position, count, size_)) throw ReadOffEndException();
  const std::span bytes(static_cast<uint8_t*>(destination), count);
  int64_t read = 0;
  Remembering([&] { read = file_.ReadAt(position, bytes); });
  if (read != count) throw ReadOffEndException();
}

void OutputFilePort::Write(uint32_t position, uint32_t count, const void* source) {
  const uint32_t end = SizeToHold(position, count);
  Remembering(
      [&] { file_.WriteAt(position, std::span(static_cast<const uint8_t*>(source), count)); });
  // Rewriting bytes inside the file must not shrink it.
  if (end > size_) size_ = end;
}

void OutputFilePort::RethrowFileFailure() const {
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace gvf::edit
