/*
 * Computes on two's complement limb arrays of mixed lengths: LimbAt extends a shorter operand by
 * its sign, so callers need not match sizes. Addition, subtraction and negation run through one
 * carry loop, and multiplication corrects an unsigned product. Division copies the magnitudes,
 * normalises them, takes one quotient limb per window, shifts the remainder back and only then
 * restores signs and rounds down. The greatest common divisor repeats that division until its
 * divisor is zero.
 */
#include "paths/planar_map/exact/mpi.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "foundation/math/saturate.h"
#include "foundation/math/wide.h"
#include "paths/planar_map/base/failure.h"

namespace gvf::planar {
namespace {

constexpr int kLimbBits = 32;
constexpr Limb kAllOnes = ~Limb{0};

Limb SignOfLimb(Limb limb) { return static_cast<int32_t>(limb) < 0 ? kAllOnes : 0; }

bool IsNegative(MpiView value) { return SignOfLimb(value[0]) != 0; }

// The limb of weight 2^(32 * place), however far the value has to be widened for it.
Limb LimbAt(MpiView value, size_t place) {
  // Place 0 is the last limb of the array. Past the top limb the sign repeats, so {0xFFFFFFFE}
  // reads as -2 at every width.
  return place < value.size() ? value[value.size() - 1 - place] : SignOfLimb(value[0]);
}

// Subtraction is the addition of the complement, with a carry.
void AddWithCarry(MpiRef target, MpiView addend, Limb complement, uint64_t carry) {
  for (size_t place = 0; place < target.size(); ++place) {
    Limb& limb = target[target.size() - 1 - place];
    // For 5 - 3 the complement and the first carry give 5 + 0xFFFFFFFC + 1 = 0x100000002: the limb
    // keeps 2, and the carry out of the top place is dropped.
    carry += uint64_t{limb} + (LimbAt(addend, place) ^ complement);
    limb = static_cast<Limb>(carry);
    carry >>= kLimbBits;
  }
}

// An absolute value behind one zero limb, which takes up the shift that normalises a division.
class Magnitude {
 public:
  explicit Magnitude(MpiView value) : size_(value.size() + 1) {
    KPM_REQUIRE(value.size() <= kMaxDivisionLimbs, "mpidiv", "n <= MPIMAXLEN");
    mpicpy(Limbs(), value);
    // The extra limb also makes room for the most negative value: {0x80000000} widens to
    // {0xFFFFFFFF, 0x80000000} and negates to {0, 0x80000000}.
    if (IsNegative(value)) mpineg(Limbs());
  }

  MpiRef Limbs() { return {limbs_.data(), size_}; }

 private:
  Mpi<kMaxDivisionLimbs + 1> limbs_;
  size_t size_;
};

// At most one too large, given a divisor whose top bit is set.
Limb EstimateQuotientLimb(MpiView window, MpiView divisor) {
  const uint64_t top = uint64_t{window[0]} << kLimbBits | window[1];
  uint64_t estimate = std::min<uint64_t>(top / divisor[0], kAllOnes);
  if (divisor.size() > 1) {
    for (uint64_t rest = top - estimate * divisor[0];
         rest <= kAllOnes && estimate * divisor[1] > (rest << kLimbBits | window[2]);
         rest += divisor[0]) {
      --estimate;
    }
  }
  return static_cast<Limb>(estimate);
}

// One step of Knuth's algorithm D. `window` is one limb longer than `divisor`, and keeps the
// remainder; `paddedDivisor` is the divisor behind a zero limb.
Limb DivideWindow(MpiRef window, MpiView paddedDivisor) {
  Limb digit = EstimateQuotientLimb(window, paddedDivisor.subspan(1));
  uint64_t borrow = 0;
  for (size_t index = window.size(); index-- > 0;) {
    borrow += uint64_t{digit} * paddedDivisor[index];
    const auto low = static_cast<Limb>(borrow);
    borrow = (borrow >> kLimbBits) + (window[index] < low);
    window[index] -= low;
  }
  if (borrow != 0) {
    // A borrow left over means that the digit was one too large. Adding the divisor back wraps the
    // window round to the true remainder, and the dropped carry cancels the borrow.
    mpiadd(window, paddedDivisor);
    --digit;
  }
  return digit;
}

}  // namespace

// A leading limb goes only if the next one still shows the same sign: {0, 5} shrinks to one limb,
// {0, 0x80000000} does not.
size_t mpilen(MpiView value) {
  while (value.size() > 1 && value[0] == SignOfLimb(value[1])) value = value.subspan(1);
  return value.size();
}

void mpiset(MpiRef target, int32_t value) { mpicpy(target, ToMpi(value)); }

void mpisetd(MpiRef target, double value) {
  KPM_REQUIRE(target.size() == 2, "mpisetd", "0");
  mpicpy(target, ToMpi(SaturateCast<int64_t>(value)));
}

bool mpicpy(MpiRef target, MpiView source) {
  for (size_t place = 0; place < target.size(); ++place) {
    target[target.size() - 1 - place] = LimbAt(source, place);
  }
  return mpilen(source) > target.size();
}

int mpisgn(MpiView value) {
  if (IsNegative(value)) return -1;
  return std::any_of(value.begin(), value.end(), [](Limb limb) { return limb != 0; });
}

int mpicmp(MpiView first, MpiView second) {
  if (IsNegative(first) != IsNegative(second)) return IsNegative(first) ? -1 : 1;
  for (size_t place = std::max(first.size(), second.size()); place-- > 0;) {
    const Limb firstLimb = LimbAt(first, place);
    const Limb secondLimb = LimbAt(second, place);
    if (firstLimb != secondLimb) return firstLimb < secondLimb ? -1 : 1;
  }
  return 0;
}

void mpineg(MpiRef value) {
  for (Limb& limb : value) limb = ~limb;
  mpiadd(value, Mpi<1>{1});
}

void mpiadd(MpiRef target, MpiView addend) { AddWithCarry(target, addend, 0, 0); }

void mpisub(MpiRef target, MpiView subtrahend) { AddWithCarry(target, subtrahend, kAllOnes, 1); }

void mpimul1(MpiRef product, int32_t first, int32_t second) {
  mpicpy(product, ToMpi(int64_t{first} * second));
}

void mpimul(MpiRef product, MpiView first, MpiView second) {
  std::fill(product.begin(), product.end(), 0);
  for (size_t row = first.size(); row-- > 0;) {
    uint64_t carry = 0;
    for (size_t column = second.size(); column-- > 0;) {
      Limb& limb = product[row + column + 1];
      // The sum just fits: (2^32 - 1)^2 + 2 * (2^32 - 1) is 2^64 - 1.
      carry += uint64_t{first[row]} * second[column] + limb;
      limb = static_cast<Limb>(carry);
      carry >>= kLimbBits;
    }
    product[row] = static_cast<Limb>(carry);
  }

  // That was the product of the factors read as unsigned, which makes a negative factor too large
  // by the weight of the limb above it.
  if (IsNegative(first)) mpisub(product.first(second.size()), second);
  // For 3 * -1 in single limbs the unsigned product is {2, 0xFFFFFFFD}; taking 3 from the upper
  // limb leaves {0xFFFFFFFF, 0xFFFFFFFD}, which is -3.
  if (IsNegative(second)) mpisub(product.first(first.size()), first);
}

void mpishl(MpiRef value, int32_t bits) {
  const auto size = static_cast<int64_t>(value.size());
  const Limb sign = SignOfLimb(value[0]);
  const int64_t wholeLimbs = bits >> 5;  // Rounded down, so that what is left shifts leftward.
  const auto limbOrFill = [&](int64_t index) -> uint64_t {
    return index < 0 ? sign : index < size ? value[index] : 0;
  };
  for (int64_t step = 0; step < size; ++step) {
    // A left shift reads limbs at higher indices and a right shift at lower ones, so each
    // direction starts where nothing unread is overwritten.
    const int64_t index = bits >= 0 ? step : size - 1 - step;
    const uint64_t pair =
        limbOrFill(index + wholeLimbs) << kLimbBits | limbOrFill(index + wholeLimbs + 1);
    // Shifting {6} by -1 goes one whole limb right and 31 bits left: the pair is {0, 6}, and its
    // upper limb becomes 3.
    value[index] = static_cast<Limb>(pair << (bits & (kLimbBits - 1)) >> kLimbBits);
  }
}

size_t mpidiv(MpiRef quotient, MpiRef remainder, MpiView dividend, MpiView divisor) {
  if (mpisgn(divisor) == 0) return 0;
  Magnitude dividendMagnitude(dividend);
  Magnitude divisorMagnitude(divisor);
  const MpiRef rest = dividendMagnitude.Limbs();
  MpiRef padded = divisorMagnitude.Limbs();
  while (padded[1] == 0) padded = padded.subspan(1);

  Mpi<kMaxDivisionLimbs + 1> digits = {};
  size_t digitCount = 1;
  if (rest.size() >= padded.size()) {
    digitCount = rest.size() - padded.size() + 1;
    const int shift = std::countl_zero(padded[1]);
    // The digit estimate needs the divisor's top bit set. Shifting both numbers alike keeps the
    // quotient and scales only the remainder, which is shifted back below.
    mpishl(padded, shift);
    mpishl(rest, shift);
    for (size_t index = 0; index < digitCount; ++index) {
      digits[index + 1] = DivideWindow(rest.subspan(index, padded.size()), padded);
    }
    mpishl(rest, -shift);
  }

  mpicpy(quotient, MpiView(digits).first(digitCount + 1));
  mpicpy(remainder, rest);
  // The operands' signs are read again after both results are written, so the results must not
  // share memory with them.
  if (IsNegative(dividend)) mpineg(remainder);
  if (IsNegative(dividend) != IsNegative(divisor)) {
    mpineg(quotient);
    if (mpisgn(rest) != 0) {
      // For -7 / 2 the magnitudes give 3, remainder 1. With signs that is -3 and -1, and rounding
      // down makes it -4 and 1.
      mpisub(quotient, Mpi<1>{1});
      mpiadd(remainder, divisor);
    }
  }
  return digitCount;
}

void mpigcd(MpiRef result, MpiRef first, MpiRef second) {
  Mpi<1> unusedQuotient;
  while (mpidiv(unusedQuotient, result, first, second) != 0) {
    // The remainder replaces the old dividend, and swapping the spans makes it the next divisor.
    // From 12 and 18 the pairs run (18, 12), (12, 6), (6, 0), which leaves 6 in `first`.
    mpicpy(first, result);
    std::swap(first, second);
  }
  mpicpy(result, first);
  if (IsNegative(first)) mpineg(result);
}

int32_t kplmuldivr(int32_t value, int32_t numerator, int32_t denominator) {
  if (denominator == 0) return 0;
  // Half the denominator turns rounding down into rounding to nearest: 5 * 1 / 2 becomes 6 / 2 =
  // 3, and -5 * 1 / 2 becomes -4 / 2 = -2.
  const int64_t dividend = int64_t{value} * numerator + (denominator >> 1);
  return static_cast<int32_t>(FloorDivide(dividend, denominator));
}

}  // namespace gvf::planar
