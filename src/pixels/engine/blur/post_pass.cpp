/*
 * Binds each post pass to its four kernel kinds and its combining rows. SetUp stores the radius,
 * and for the unsharp mask also the amount and threshold, under the pass's set-up kind in
 * kFilterKernels, so it has to come before the run.
 */
#include "pixels/engine/blur/post_pass.h"

#include "pixels/neighborhood/filter_kernel_table.h"

namespace gvf {

namespace {

// The kinds of each pass: set up, exact kernel, 2-D boxes, banded boxes.
constexpr int32_t kNullKinds[] = {14, 17, 20, 23};
constexpr int32_t kHighPassKinds[] = {15, 18, 21, 24};
constexpr int32_t kUnsharpKinds[] = {16, 19, 22, 25};

}  // namespace

void CPostPass::SetUp(Fixed radius) const {
  kFilterKernels.setKernelParameters(static_cast<uint8_t>(setUpKind), radius, 0, 0);
}

// Without combining rows the blurred samples are the result.
CNullPostPass::CNullPostPass()
    : CPostPass(kNullKinds[0], kNullKinds[1], kNullKinds[2], kNullKinds[3], nullptr, nullptr) {}

CHighPass::CHighPass()
    : CPostPass(kHighPassKinds[0], kHighPassKinds[1], kHighPassKinds[2], kHighPassKinds[3],
                kFilterKernels.highPass8, kFilterKernels.highPass16) {}

CUnsharpMask::CUnsharpMask(int16_t amount, int16_t threshold)
    : CPostPass(kUnsharpKinds[0], kUnsharpKinds[1], kUnsharpKinds[2], kUnsharpKinds[3],
                kFilterKernels.unsharp8, kFilterKernels.unsharp16),
      amount(amount),
      threshold(threshold) {}

// Being virtual, this adds the two extra values without the blur having to know which pass it
// serves.
void CUnsharpMask::SetUp(Fixed radius) const {
  kFilterKernels.setKernelParameters(static_cast<uint8_t>(setUpKind), radius, amount, threshold);
}

}  // namespace gvf
