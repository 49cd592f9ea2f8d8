/*
 * Measures output without storing it, by keeping the highest end that a write has reached.
 */
#include "streams/ports/counting_port.h"

#include <algorithm>

#include "foundation/errors/exceptions.h"

namespace gvf {

void CountingPort::SetSize(uint32_t) { ThrowAssertionFailed(); }

uint32_t CountingPort::GetSize() const { return size_; }

void CountingPort::Read(uint32_t, uint32_t, void*) { ThrowAssertionFailed(); }

void CountingPort::Write(uint32_t position, uint32_t count, const void*) {
  // Keeps the sum below from wrapping past 32 bits.
  Require(RangeFits(position, count, UINT32_MAX));
  size_ = std::max(size_, position + count);
}

}  // namespace gvf
