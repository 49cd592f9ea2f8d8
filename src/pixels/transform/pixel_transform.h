#pragma once

#include <optional>

#include "foundation/geometry/affine_matrix.h"
#include "foundation/geometry/double_point.h"

namespace gvf::Teluvar {

// A geometric mapping of a document's plane, such as a rotation, a scaling or a distortion.
class PixelTransform {
 public:
  virtual ~PixelTransform() = default;

  // False for a distortion that cannot be carried out.
  virtual bool IsValid() const { return true; }

  virtual DoublePoint MapPoint(DoublePoint point) const = 0;

  // Nothing when the mapping is not affine.
  virtual std::optional<AffineMatrix> GetAffineMatrix() const = 0;
};

}  // namespace gvf::Teluvar
