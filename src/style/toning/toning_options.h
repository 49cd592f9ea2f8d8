#pragma once

#include <cstdint>

#include "style/contours/contour.h"

namespace gvf {

// Files number the methods 0 to 3. All are kept, but the others are applied as one and the same
// compression of the highlights.
enum class ToningMethod : int32_t { kExposureAndGamma = 1 };

// How the unbounded samples of a 32-bit document are brought into 0..1.
struct ToningOptions {
  ToningMethod method = ToningMethod::kExposureAndGamma;
  double exposure = 0;  // In stops.
  double gamma = 1;
  // These three belong to the other methods, and are only carried.
  double radius = 16;
  double threshold = 0.5;
  Contour curve;

  void Reset() { *this = ToningOptions(); }
  void ResetExposureGamma();
  // Whether toning leaves the samples as they are.
  bool IsIdentity() const;

  // A `delta` other than 0 also selects the exposure method.
  ToningOptions WithExposureOffset(double delta) const;

  // The first ignores the name of the curve.
  bool operator==(const ToningOptions&) const = default;
  bool EqualsWithCurveName(const ToningOptions& other) const;

  // --- The 'hdrt' record, signature included

  int32_t GetToningSize() const;
  void WriteToning(SWriteStream& stream) const;
  // Values are pinned to their ranges, and fields that an older version lacks stay. A bad record
  // throws the support error kSupportFileNotCompatible and changes nothing.
  void ReadToning(SReadStream& stream);
};

}  // namespace gvf
