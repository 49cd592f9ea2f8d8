// Calibrations: RGB and gray spaces described by gammas and a few colours instead of by a profile.

#pragma once

#include <lcms2.h>

#include "host/color_engine/profile.h"

namespace gvf::host {

// Both records cross the interface as plain arrays of doubles.
struct RGBCalibration {
  double gamma[3];
  cmsCIEXYZ primaries[3];
  cmsCIEXYZ white;
  cmsCIEXYZ black;
};

struct GrayCalibration {
  double gamma;
  cmsCIEXYZ white;
  cmsCIEXYZ black;
};

ProfileBytes MakeCalibratedProfile(const RGBCalibration& calibration);
ProfileBytes MakeCalibratedProfile(const GrayCalibration& calibration);

// Read a calibration from the curve and colorant tags, so its colours are relative to D50. They
// answer whether the gammas describe the curves exactly, and fail with "bPro" for a profile of
// another kind.
bool ExtractCalibration(Profile& profile, RGBCalibration& calibration);
bool ExtractCalibration(Profile& profile, GrayCalibration& calibration);

}  // namespace gvf::host
