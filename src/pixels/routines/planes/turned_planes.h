#pragma once

// Turning a plane about its diagonal: sample c of row r becomes sample r of row c. Steps are the
// distances between rows, in samples; a negative one walks its rows from the last, which makes the
// turn a right angle one way or the other.

#include <cstddef>
#include <cstdint>

namespace gvf {
namespace routines {

template <class Sample>
void TurnPlane(const Sample* from, ptrdiff_t fromStep, int32_t rows, int32_t cols, Sample* to,
               ptrdiff_t toStep);

}  // namespace routines
}  // namespace gvf
