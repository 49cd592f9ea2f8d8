/*
 * Tones rows of float samples by one of three routes, chosen from the options: a plain copy when
 * they change nothing, a power curve for the exposure method, and a fixed compression for the
 * other methods. The ConvertFloatRows overloads differ in layout: single samples, pixels of four
 * floats, and separate planes. The latter two work through luminance and take their weights from
 * the caller, who can get them from GetLuminanceWeights beforehand.
 */
#include "style/toning/float_toning.h"

#include <cmath>

#include "color/engine/color_profile.h"
#include "pixels/neighborhood/toning/tone_rows.h"
#include "pixels/routines/routine_table.h"

namespace gvf {
namespace {

bool UsesPowerCurve(const ToningOptions& options) {
  return options.method == ToningMethod::kExposureAndGamma;
}

// Stops become a multiplier: an exposure of -1 gives 0.5, and 2 gives 4. The power is computed in
// double and narrowed on return.
float ExposureFactor(const ToningOptions& options) { return std::pow(2.0, options.exposure); }

void CopyFloats(const float* source, float* destination, int32_t rows, int32_t floatsPerRow,
                ptrdiff_t sourceRowBytes, ptrdiff_t destinationRowBytes) {
  // Rows toned in place already hold the result, so an identity costs nothing there.
  if (source == destination) return;
  kPixelRoutines.copyPlane(source, destination, rows, floatsPerRow * sizeof(float), sourceRowBytes,
                           destinationRowBytes);
}

}  // namespace

LuminanceWeights GetLuminanceWeights(ImageMode mode, const CColorProfile& profile) {
  // Other modes return before the colour engine is touched, so they can be asked for without one.
  if (mode != ImageMode::kRGB) return {0.3f, 0.59f, 0.11f};

  CHKWRGBCal calibration;
  // An empty profile is not asked for a calibration, and one without RGB primaries, such as a gray
  // profile, takes the same fallback.
  if (profile.IsEmpty() || !profile.GetRGBCal(calibration)) {
    CColorProfile::FromCode(kHKWStandardRGBCode).GetRGBCal(calibration);
  }
  // Luminance is the Y of a primary's XYZ, hence index 1.
  constexpr size_t kY = 1;
  LuminanceWeights weights;
  for (size_t i = 0; i < weights.size(); ++i) weights[i] = calibration.primaries[i][kY];
  return weights;
}

void ConvertFloatRows(const float* source, float* destination, int32_t rows, int32_t columns,
                      ptrdiff_t sourceRowBytes, ptrdiff_t destinationRowBytes,
                      const ToningOptions& options) {
  if (options.IsIdentity()) {
    CopyFloats(source, destination, rows, columns, sourceRowBytes, destinationRowBytes);
  } else if (UsesPowerCurve(options)) {
    neighborhood::TonePowerRow(source, destination, rows, columns, sourceRowBytes,
                               destinationRowBytes, ExposureFactor(options), options.gamma);
  } else {
    neighborhood::ToneCompressRow(source, destination, rows, columns, sourceRowBytes,
                                  destinationRowBytes);
  }
}

void ConvertFloatRows(const float* source, float* destination, int32_t rows, int32_t columns,
                      ptrdiff_t sourceRowBytes, ptrdiff_t destinationRowBytes,
                      const ToningOptions& options, const LuminanceWeights& weights) {
  const auto [red, green, blue] = weights;
  if (options.IsIdentity()) {
    // Columns are pixels here but floats in CopyFloats: 2 columns make 8 floats, or 32 bytes.
    CopyFloats(source, destination, rows, columns * neighborhood::kFloatsPerPixel, sourceRowBytes,
               destinationRowBytes);
  } else if (UsesPowerCurve(options)) {
    neighborhood::TonePowerLuminanceRow(source, destination, rows, columns, sourceRowBytes,
                                        destinationRowBytes, red, green, blue,
                                        ExposureFactor(options), options.gamma);
  } else {
    neighborhood::ToneCompressLuminanceRow(source, destination, rows, columns, sourceRowBytes,
                                           destinationRowBytes, red, green, blue);
  }
}

void ConvertFloatRows(const std::array<float*, 3>& planes, int32_t rows, int32_t columns,
                      ptrdiff_t rowBytes, const ToningOptions& options,
                      const LuminanceWeights& weights) {
  if (options.IsIdentity()) return;
  const auto [red, green, blue] = weights;
  if (UsesPowerCurve(options)) {
    neighborhood::PowerLuminancePlanar(planes[0], planes[1], planes[2], rows, columns, rowBytes,
                                       red, green, blue, ExposureFactor(options), options.gamma);
  } else {
    neighborhood::CompressLuminancePlanar(planes[0], planes[1], planes[2], rows, columns, rowBytes,
                                          red, green, blue);
  }
}

}  // namespace gvf
