/*
 * Implements a filter that copies its input to its output unchanged.
 */
#include "streams/ports/data_filter.h"

#include <algorithm>

namespace gvf {

void NullFilter::Filter(const void* input, int32_t* inputCount, void* output, int32_t* outputCount,
                        intptr_t) {
  // Offering 10 bytes with room for 4 sets both counts to 4.
  const int32_t count = std::min(*inputCount, *outputCount);
  *inputCount = *outputCount = count;
  std::copy_n(static_cast<const uint8_t*>(input), count, static_cast<uint8_t*>(output));
}

std::unique_ptr<Brask::DataFilter> NewNullFilter() { return std::make_unique<NullFilter>(); }

}  // namespace gvf
