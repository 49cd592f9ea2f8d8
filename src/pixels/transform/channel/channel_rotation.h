#pragma once

// Rotating the pixels of one 8-bit channel by any angle about a point: quarter turns move pixels
// exactly, and a remainder of at most 45 degrees either way is done as three shears (rows,
// columns, rows), each a one-dimensional pass by nearest neighbours or four-tap cubic sampling.
// Uncovered pixels take a fill value, and the channel's bounds grow to hold the result. Positive
// angles turn clockwise on screen (x right, y down).

#include <array>
#include <cstdint>

#include "foundation/geometry/affine_matrix.h"
#include "foundation/geometry/double_point.h"
#include "foundation/geometry/point.h"
#include "foundation/geometry/rect.h"
#include "pixels/storage/array/channel_proc.h"

namespace gvf {

class LProgressScope;
class TiledChannel;

// Phases of the shear table: 1/32 of a sample.
inline constexpr int32_t kShearPhaseCount = 32;

// The cubic weights of a shear at phase i / 32; each sums to 16384.
const std::array<int16_t, 4>& ShearPhase(int32_t phase);

// The angle brought into [0, 360); one that is not finite gives 0.
double NormalizeAngle360(double degrees);

// Rotates (x, y) about the centre (both as (v, h) = (y, x)) by the angle in degrees.
DoublePoint RotatePointAboutD(DoublePoint point, DoublePoint centre, double degrees);
GPoint RotatePointAbout(GPoint point, GPoint centre, double degrees);
// The slope of (0, 100) rotated about the origin; 0 when it turns vertical.
double RotationSlope(double degrees);
// Inverts in place, unless the determinant is within 0.0001 of 0.
void InvertAffine(AffineMatrix& matrix);

void RotateChannel90(TiledChannel& channel, uint8_t fill, LProgressScope& progress);
void RotateChannel180(TiledChannel& channel, uint8_t fill, LProgressScope& progress);
void RotateChannel270(TiledChannel& channel, uint8_t fill, LProgressScope& progress);

// A horizontal (vertical) shear: the matrix moves each row (column) along itself.
void ShearChannelRows(TiledChannel& channel, const AffineMatrix& matrix, bool interpolate,
                      uint8_t fill, LProgressScope& progress);
void ShearChannelColumns(TiledChannel& channel, const AffineMatrix& matrix, bool interpolate,
                         uint8_t fill, LProgressScope& progress);

// Maps each row (column) onto the span between two straight edges, given on the moving axis at
// the first row and one row past the last.
void StretchChannelRows(TiledChannel& channel, double lowStart, double highStart, double lowEnd,
                        double highEnd, bool interpolate, uint8_t fill, LProgressScope& progress);
void StretchChannelColumns(TiledChannel& channel, double lowStart, double highStart, double lowEnd,
                           double highEnd, bool interpolate, uint8_t fill,
                           LProgressScope& progress);
void StretchChannelRowsEntry(TiledChannel& channel, double lowStart, double highStart,
                             double lowEnd, double highEnd, bool interpolate, uint8_t fill,
                             LProgressScope& progress);
void StretchChannelColumnsEntry(TiledChannel& channel, double lowStart, double highStart,
                                double lowEnd, double highEnd, bool interpolate, uint8_t fill,
                                LProgressScope& progress);

// Rotates the channel in place about `centre`.
void RotateChannel(TiledChannel& channel, GPoint centre, double degrees, bool interpolate,
                   uint8_t fill, LProgressScope& progress);
void RotateChannelEntry(TiledChannel& channel, GPoint centre, double degrees, bool interpolate,
                        uint8_t fill, LProgressScope& progress);

namespace Teluvar {
using RotateChannelProc = TChannelProc3<RotateChannel, GPoint, double, bool>;
}

}  // namespace gvf
