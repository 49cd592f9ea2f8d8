// RGB and gray spaces described by gammas and a few XYZ colours instead of by a profile.

#pragma once

#include <array>

namespace gvf {

class CColorProfile;

using XYZColor = std::array<double, 3>;

inline constexpr XYZColor kD65White = {0.9505, 1.0, 1.0891};

// The kind of display that a new calibration describes.
enum class CalibrationKind { kGamma22 = 0, kGamma18 = 1 };

// Both are laid out as the engine's records are.
struct CHKWRGBCal {
  explicit CHKWRGBCal(CalibrationKind kind = CalibrationKind::kGamma22);

  // Throws CHKWException.
  CColorProfile MakeProfile() const;

  bool operator==(const CHKWRGBCal&) const = default;

  // Of red, green and blue.
  std::array<double, 3> gamma;
  std::array<XYZColor, 3> primaries;
  XYZColor white = kD65White;
  XYZColor black{};
};

struct CHKWGrayCal {
  explicit CHKWGrayCal(CalibrationKind kind = CalibrationKind::kGamma22);

  // Throws CHKWException.
  CColorProfile MakeProfile() const;

  bool operator==(const CHKWGrayCal&) const = default;

  double gamma;
  XYZColor white = kD65White;
  XYZColor black{};
};

// A calibration as the run of doubles that the engine reads and writes.
template <class Calibration>
using CalibrationRecord = std::array<double, sizeof(Calibration) / sizeof(double)>;

}  // namespace gvf
