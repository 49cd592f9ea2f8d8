#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Small multi-precision integers: two's complement in the caller's arrays of 32-bit limbs, most
// significant first. Nothing is allocated, and overflow is not detected: callers size their arrays
// so that it cannot happen.
namespace gvf::planar {

using Limb = uint32_t;
using MpiRef = std::span<Limb>;
using MpiView = std::span<const Limb>;

template <size_t kLimbs>
using Mpi = std::array<Limb, kLimbs>;

// The longest operand of mpidiv and mpigcd.
inline constexpr size_t kMaxDivisionLimbs = 16;

// Two limbs are the common case, and are kept as int64_t wherever no more are needed.
constexpr Mpi<2> ToMpi(int64_t value) {
  return {static_cast<Limb>(value >> 32), static_cast<Limb>(value)};
}

// The fewest limbs that hold the value, at least 1.
size_t mpilen(MpiView value);

void mpiset(MpiRef target, int32_t value);

// Truncates toward zero; `target` has two limbs.
void mpisetd(MpiRef target, double value);

// Widens or cuts. Returns whether cutting changed the value.
bool mpicpy(MpiRef target, MpiView source);

// Both answer -1, 0 or 1.
int mpisgn(MpiView value);
int mpicmp(MpiView first, MpiView second);

void mpineg(MpiRef value);
void mpiadd(MpiRef target, MpiView addend);
void mpisub(MpiRef target, MpiView subtrahend);

// `product` has as many limbs as both factors together, and is neither of them.
void mpimul1(MpiRef product, int32_t first, int32_t second);
void mpimul(MpiRef product, MpiView first, MpiView second);

// Shifts left, or for a negative count right, rounding down.
void mpishl(MpiRef value, int32_t bits);

// Floor division: the remainder is 0 or has the divisor's sign. Both results are widened or cut to
// their arrays. Returns the number of limbs in the quotient of the magnitudes; with a divisor of
// zero it returns 0 and sets nothing.
size_t mpidiv(MpiRef quotient, MpiRef remainder, MpiView dividend, MpiView divisor);

// The greatest common divisor of the magnitudes. The operands are used as scratch.
void mpigcd(MpiRef result, MpiRef first, MpiRef second);

// value * numerator / denominator to the nearest integer, halves upward; 0 for a denominator of 0.
int32_t kplmuldivr(int32_t value, int32_t numerator, int32_t denominator);

}  // namespace gvf::planar
