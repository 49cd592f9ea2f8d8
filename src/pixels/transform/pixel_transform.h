#pragma once

// The document's pixel transforms: each owns one engine transform and speaks the document's
// geometry (GRect, points of doubles), transforming one channel, or a layer's colour channels and
// transparency, in place.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/geometry/affine_matrix.h"
#include "foundation/geometry/double_point.h"
#include "foundation/geometry/rect.h"
#include "pixels/transform/engine/pixel_transforms.h"

namespace gvf {

class LProgressScope;
class PlaneSet;
class TiledChannel;

namespace Teluvar {

class ImageTileArray;

// Plane slots of a transformed tile array: colour channel i in slot i, the transparency here.
inline constexpr int32_t kTransparencySlot = 57;
inline constexpr int32_t kUnusedMaskSlot = 56;
// The value of the one pixel that an empty layer or channel becomes.
inline constexpr uint8_t kEmptyColor = 128;

// A geometric mapping of a document's plane, such as a rotation, a scaling or a distortion.
class PixelTransform {
 public:
  PixelTransform(const PixelTransform& other);
  PixelTransform& operator=(const PixelTransform& other);
  virtual ~PixelTransform();

  // False for a distortion that cannot be carried out.
  virtual bool IsValid() const { return true; }

  GRect MapBounds(const GRect& rect) const;
  // ShapeTooBig, before any work, when pixels within `bounds` would map onto a larger plane than
  // a transform writes, or when a distortion's corners reach too far to be planned at all; the
  // transformations below check this themselves.
  void RequireWithinLimits(const GRect& bounds) const;
  DoublePoint MapPoint(DoublePoint point) const;
  // Nothing when the mapping is not affine.
  std::optional<AffineMatrix> GetAffineMatrix() const;
  bool GetAffineFlags(bool& affine, bool& untwisted) const;

  // The channel is replaced by its transformed self; only once the transformation completed.
  void TransformChannel(TiledChannel& channel, int32_t kind, bool replicateEdges, uint8_t fill,
                        LProgressScope& progress) const;
  // Every colour channel and the transparency are replaced by their transformed selves.
  void TransformTileArray(ImageTileArray& array, int32_t kind, uint8_t fill,
                          LProgressScope& progress) const;

  const engine::PixelTransform* GetEngine() const { return engine_.get(); }

 protected:
  explicit PixelTransform(std::unique_ptr<engine::PixelTransform> engine);

  // TransformationNotSupported for a distortion that could not be planned (ShapeTooBig for one
  // whose corners reach too far).
  void RequireValid() const;
  // The kind given to the engine: 0, 1, 3 and 4 as they are, any other as bicubic.
  void SetEngineInterpolation(int32_t kind) const;

  std::unique_ptr<engine::PixelTransform> engine_;
};

class PixelRotation final : public PixelTransform {
 public:
  // The angle in degrees, about the middle of the rect.
  PixelRotation(const GRect& rect, double degrees);
};

class ScalingTransform final : public PixelTransform {
 public:
  ScalingTransform(const GRect& source, const GRect& destination);
};

class PixelFlip final : public PixelTransform {
 public:
  PixelFlip(const GRect& rect, bool horizontally, bool vertically);
};

// Onto four corners (v, h): the images of the rect's top-left, top-right, bottom-right and
// bottom-left. A planning choice other than 0, 1 or 2 counts as 0.
class DistortTransform final : public PixelTransform {
 public:
  DistortTransform(const GRect& rect, const std::array<DoublePoint, 4>& corners, int32_t planning);
  // The free transform: scales, then angles in degrees, about the rect's centre.
  DistortTransform(const GRect& rect, double horizontalScale, double verticalScale, double angle,
                   double horizontalSkew, double verticalSkew);

  bool IsValid() const override;
};

}  // namespace Teluvar

// The 1 by 1 rect at the middle of `rect`, halves truncated toward zero.
GRect CentrePixelRect(const GRect& rect);

// Slot i a plane holding a copy of colour channel i; slot 57 the transparency, if any.
void LoadPlaneSet(const Teluvar::ImageTileArray& array, PlaneSet& set);

// Free-transform values: two scales, then angles in degrees.
struct FreeTransformValues {
  double horizontalScale = 1;
  double verticalScale = 1;
  double angle = 0;
  double horizontalSkew = 0;
  double verticalSkew = 0;
  double translateX = 0;
  double translateY = 0;
};

// x' = x + y tan(horizontal), y' = x tan(vertical) + y.
AffineMatrix SkewMatrix(double horizontalDegrees, double verticalDegrees);
// Scale, then skew, then rotation, then translation.
AffineMatrix FreeTransformMatrix(const FreeTransformValues& values);
// Adds to the translation what keeps the centre (x, y) in place.
void CentreFreeTransform(FreeTransformValues& values, double centreX, double centreY);
// The rect's corners top-left, top-right, bottom-right, bottom-left, transformed about its centre.
std::array<DoublePoint, 4> FreeTransformQuad(const GRect& rect, double horizontalScale,
                                             double verticalScale, double angle,
                                             double horizontalSkew, double verticalSkew);

}  // namespace gvf
