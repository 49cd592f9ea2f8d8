#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "foundation/math/fixed.h"
#include "foundation/text/unicode_string.h"
#include "pixels/routines/tables/shared_tables.h"
#include "style/contours/curve_spline.h"

namespace gvf {

class SReadStream;
class SWriteStream;

struct ContourPoint {
  int32_t input = 0;
  int32_t output = 0;
  bool smooth = true;  // A corner otherwise.

  bool operator==(const ContourPoint&) const = default;
};

// A named shaping curve over 0..255, given by control points in order of rising input: the falloff
// of an effect, a curve of the curves adjustment, a toning curve. It is a plain value.
class Contour {
 public:
  static constexpr int32_t kMinPoints = 2;
  static constexpr int32_t kMaxPoints = CurveSpline::kMaxPoints;
  static constexpr int32_t kLinearPreset = 1;
  static constexpr int32_t kPresetCount = 5;

  // The identity, without a name.
  Contour() { SetIdentity(); }
  explicit Contour(int32_t preset) { SetPreset(preset); }
  explicit Contour(std::span<const ContourPoint> points) { SetPoints(points); }

  static constexpr bool IsValidCount(int64_t count) {
    return count >= kMinPoints && count <= kMaxPoints;
  }

  std::span<const ContourPoint> GetPoints() const { return std::span(points_).first(count_); }
  int32_t CountPoints() const { return count_; }
  // A count that is not valid throws the assertion exception.
  void SetPoints(std::span<const ContourPoint> points);

  const UnicodeString& GetName() const { return name_; }
  void SetName(const UnicodeString& name) { name_ = name; }

  // The line from (0, 0) to (255, 255). Setting it keeps the name; testing ignores the corners.
  void SetIdentity();
  bool IsIdentity() const;

  void SetAllSmooth();
  bool IsAllSmooth() const;

  // Points and corners count, names do not.
  bool SameCurve(const Contour& other) const;
  bool operator==(const Contour& other) const { return SameCurve(other); }

  // --- New shapes. These drop the name.

  void SetLinear() { SetPreset(kLinearPreset); }
  // An unknown number gives the linear preset.
  void SetPreset(int32_t preset);
  // A straight rise of slope 1 + percent / 100 that levels off at 255.
  void SetFromIntensity(Fixed percent);
  // Resamples the curve with `extra` more points, up to kMaxPoints in all.
  void AddPoints(int32_t extra);

  // 0 for a curve that is no preset.
  int16_t GetPresetNumber() const;

  // Blends point by point. Note the direction: `other` at t = 0 and this contour at t = 1. Equal
  // curves give `other` with its name; any other result has none.
  Contour Interpolate(const Contour& other, double t) const;

  // --- Evaluation

  // Appends the points, scaled; the spline is not prepared.
  void ToSpline(CurveSpline& spline, double xScale = 1, double yScale = 1) const;

  // The output for each input, over 0..255 or over 0..65535.
  void BuildTable(ByteTable& table) const;
  void BuildTable(WordTable& table) const;
  void BuildTable8(ByteTable& table) const { BuildTable(table); }

  // --- The plain form: a count, then each point's output and input, all in 16 bits

  int32_t GetBinarySize() const { return 2 + 4 * count_; }
  void WriteBinary(SWriteStream& stream) const;
  // All points read as smooth and the name stays. A count or value out of range throws the "unknown
  // format" failure and changes nothing.
  void ReadBinary(SReadStream& stream);

 private:
  CurveSpline PreparedSpline() const;

  std::array<ContourPoint, kMaxPoints> points_;
  int32_t count_ = 0;
  UnicodeString name_;
};

}  // namespace gvf
