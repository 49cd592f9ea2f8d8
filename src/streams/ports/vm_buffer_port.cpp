/*
 * Forwards port calls to the caller's buffer, asking for its size each time, so a resize made
 * through the handle takes effect at once.
 */
#include "streams/ports/vm_buffer_port.h"

#include "streams/file_exceptions.h"

namespace gvf {

std::unique_ptr<FilePort> VMBufferPort::NewWritable(VMBuffer* buffer) {
  return std::make_unique<VMBufferPort>(buffer, true);
}

std::unique_ptr<FilePort> VMBufferPort::NewReadOnly(const VMBuffer* buffer) {
  // The port keeps one non-const pointer for both kinds.
  return std::make_unique<VMBufferPort>(const_cast<VMBuffer*>(buffer), false);
}

void VMBufferPort::SetSize(uint32_t size) { buffer_->SetSize(size); }

uint32_t VMBufferPort::GetSize() const { return buffer_->GetSize(); }

void VMBufferPort::Read(uint32_t position, uint32_t count, void* destination) {
  if (!RangeFits(position, count, GetSize())) throw ReadOffEndException();
  buffer_->Read(position, count, destination);
}

void VMBufferPort::Write(uint32_t position, uint32_t count, const void* source) {
  // Even an empty write past the end grows the buffer up to `position`.
  if (!RangeFits(position, count, GetSize())) SetSize(SizeToHold(position, count));
  buffer_->Write(position, count, source);
}

}  // namespace gvf
