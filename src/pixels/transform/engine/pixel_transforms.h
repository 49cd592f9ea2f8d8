#pragma once

// The engine's pixel transforms: one geometric change of an 8-bit plane each (a flip, a rotation
// by any angle, a scaling between two rectangles), which maps points and bounds, may report its
// affine matrix, and applies itself from a source plane to a destination plane through the
// drivers. Geometry is vertical first.

#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/geometry/affine_matrix.h"
#include "foundation/geometry/double_point.h"
#include "foundation/geometry/double_rect.h"
#include "foundation/geometry/rect.h"

namespace gvf {

class PixelPlaneRef;

namespace engine {

// What GetKind answers.
enum class TransformKind : int32_t {
  kDistort = 2,
  kFlip = 3,
  kRotation = 4,
  kScaling = 5,
};

class PixelTransform {
 public:
  explicit PixelTransform(bool contentBounded)
      : contentBounded_(contentBounded), resamples_(contentBounded) {}
  virtual ~PixelTransform() = default;

  // The matrix applied to the point (x horizontal, y vertical); the point itself without one.
  virtual DoublePoint MapPoint(DoublePoint point) const;
  virtual VRect MapBounds(const VRect& rect) const = 0;
  // `fill` (0..255) is written where no source sample lands and read outside the source; with
  // `replicate` the edge samples repeat instead.
  virtual void Apply(const PixelPlaneRef& destination, const PixelPlaneRef& source, int16_t fill,
                     bool replicate) const = 0;
  virtual std::optional<AffineMatrix> GetAffineMatrix() const = 0;
  // Both flags say whether there is a matrix; a distortion answers its own. Returns the second.
  virtual bool GetAffineFlags(bool& affine, bool& untwisted) const;
  virtual TransformKind GetKind() const = 0;
  virtual std::unique_ptr<PixelTransform> Clone() const = 0;
  // Refuses, before any work, pixels whose bounds map to `mapped` when that makes a plane larger
  // than the drivers write (ShapeTooBig). A flip writes what it reads, and a rotation's bounds
  // refuse for themselves, so only a scaling and a distortion check.
  virtual void RequireWithinLimits(const VRect& /*mapped*/) const {}

  // True when the kind changed.
  bool SetInterpolation(uint16_t kind);
  uint16_t GetInterpolation() const { return interpolation_; }
  // The document side transforms only a layer's non-transparent bounds.
  bool IsContentBounded() const { return contentBounded_; }
  // Pixels move by fractions of a sample, so partial coverage arises.
  bool Resamples() const { return resamples_; }
  uint16_t GetDistortionMode() const { return distortionMode_; }
  // Colour channels repeat their edges instead of taking a fill colour.
  bool ExtendsColorEdges() const { return extendColorEdges_; }

 protected:
  PixelTransform(const PixelTransform&) = default;
  PixelTransform& operator=(const PixelTransform&) = default;

  // The edge value of the drivers.
  static int16_t EdgeValue(int16_t fill, bool replicate);

  bool contentBounded_;
  bool resamples_;
  uint16_t interpolation_ = 1;
  uint16_t distortionMode_ = 0;
  bool extendColorEdges_ = false;
};

class PixelFlip final : public PixelTransform {
 public:
  PixelFlip(const VRect& rect, bool horizontally, bool vertically);

  VRect MapBounds(const VRect& rect) const override;
  void Apply(const PixelPlaneRef& destination, const PixelPlaneRef& source, int16_t fill,
             bool replicate) const override;
  std::optional<AffineMatrix> GetAffineMatrix() const override;
  TransformKind GetKind() const override { return TransformKind::kFlip; }
  std::unique_ptr<PixelTransform> Clone() const override;

 private:
  VRect rect_;
  bool horizontally_;
  bool vertically_;
};

class ScalingTransform final : public PixelTransform {
 public:
  // SourceEmpty for a source without width or height.
  ScalingTransform(const VRect& source, const VRect& destination);

  VRect MapBounds(const VRect& rect) const override;
  // The rectangle mapped in doubles, without rounding.
  DoubleRect MapExact(const VRect& rect) const;
  void Apply(const PixelPlaneRef& destination, const PixelPlaneRef& source, int16_t fill,
             bool replicate) const override;
  std::optional<AffineMatrix> GetAffineMatrix() const override;
  TransformKind GetKind() const override { return TransformKind::kScaling; }
  std::unique_ptr<PixelTransform> Clone() const override;
  void RequireWithinLimits(const VRect& mapped) const override;

 private:
  VRect source_;
  VRect destination_;
};

class PixelRotation final : public PixelTransform {
 public:
  // About the middle of `rect`; the angle in hundredths of a degree, kept unreduced; the aspect
  // is the horizontal stretch of a pixel.
  PixelRotation(const DoubleRect& rect, int32_t angle, double aspect = 1.0);

  VRect MapBounds(const VRect& rect) const override;
  void Apply(const PixelPlaneRef& destination, const PixelPlaneRef& source, int16_t fill,
             bool replicate) const override;
  std::optional<AffineMatrix> GetAffineMatrix() const override;
  TransformKind GetKind() const override { return TransformKind::kRotation; }
  std::unique_ptr<PixelTransform> Clone() const override;

  int32_t GetAngle() const { return angle_; }

 private:
  DoublePoint Centre() const;

  DoubleRect rect_;
  int32_t angle_;
  double aspect_;
};

}  // namespace engine
}  // namespace gvf
