#pragma once

#include <cstdint>

#include "foundation/math/fixed.h"
#include "pixels/neighborhood/kernel_forms.h"

namespace gvf {

// How one blur engine serves the Gaussian blur, the high pass and the unsharp mask: the kernel
// kinds of the blur's three roads, and the rows that combine the blurred samples with the source
// afterwards (null when nothing is combined). The combining rows work in place in the blurred rows.
class CPostPass {
 public:
  using CombineRow8 = RowKernel<uint8_t>*;
  using CombineRow16 = RowKernel<uint16_t>*;

  CPostPass(int32_t setUpKind, int32_t kernelKind, int32_t boxKind, int32_t bandKind,
            CombineRow8 combineRow8, CombineRow16 combineRow16)
      : setUpKind(setUpKind),
        kernelKind(kernelKind),
        boxKind(boxKind),
        bandKind(bandKind),
        combineRow8(combineRow8),
        combineRow16(combineRow16) {}
  virtual ~CPostPass() = default;

  // Stores the kernel parameters of the next run; `radius` is 16.16.
  virtual void SetUp(Fixed radius) const;

  int32_t setUpKind;   // given to the kernel parameters
  int32_t kernelKind;  // the exact kernel of small radii
  int32_t boxKind;     // the two-dimensional box passes
  int32_t bandKind;    // asked for scratch by the separable passes
  CombineRow8 combineRow8;
  CombineRow16 combineRow16;
};

class CNullPostPass : public CPostPass {
 public:
  CNullPostPass();
};

class CHighPass : public CPostPass {
 public:
  CHighPass();
};

class CUnsharpMask : public CPostPass {
 public:
  // `amount` in per cent, `threshold` in levels.
  CUnsharpMask(int16_t amount, int16_t threshold);
  void SetUp(Fixed radius) const override;

  int16_t amount;
  int16_t threshold;
};

}  // namespace gvf
