/*
 * Describes RGB and gray spaces by a gamma of 2.2 or 1.8, with matching primaries for RGB, and has
 * the engine build a profile from those numbers. MakeProfile reads the structure itself as the
 * engine's record, so the order of the members matters as much as their values.
 */
#include "color/engine/calibration.h"

#include <bit>

#include "color/engine/color_profile.h"
#include "color/engine/engine_suite.h"

namespace gvf {
namespace {

constexpr std::array<XYZColor, 3> kGamma18Primaries = {
    {{0.4497, 0.2446, 0.0252}, {0.3163, 0.672, 0.1412}, {0.1845, 0.0833, 0.9227}}};
constexpr std::array<XYZColor, 3> kGamma22Primaries = {
    {{0.4124, 0.2126, 0.0193}, {0.3576, 0.7152, 0.1192}, {0.1805, 0.0722, 0.9505}}};

double GammaOf(CalibrationKind kind) { return kind == CalibrationKind::kGamma18 ? 1.8 : 2.2; }

template <class Calibration, class Slot>
CColorProfile MakeCalibratedProfile(const Calibration& calibration, Slot slot) {
  // The members must be doubles throughout: RGB gives 3 + 9 + 3 + 3 = 18 of them, gray 1 + 3 + 3 =
  // 7.
  const auto record = std::bit_cast<CalibrationRecord<Calibration>>(calibration);
  return hkw::AsColorProfile([&] { return hkw::Make<CColorProfile>(slot, record.data(), 0, 0); });
}

}  // namespace

CHKWRGBCal::CHKWRGBCal(CalibrationKind kind)
    : gamma{GammaOf(kind), GammaOf(kind), GammaOf(kind)},
      primaries(kind == CalibrationKind::kGamma18 ? kGamma18Primaries : kGamma22Primaries) {}

CColorProfile CHKWRGBCal::MakeProfile() const {
  return MakeCalibratedProfile(*this, hkw::kMakeCalRGB);
}

CHKWGrayCal::CHKWGrayCal(CalibrationKind kind) : gamma(GammaOf(kind)) {}

CColorProfile CHKWGrayCal::MakeProfile() const {
  return MakeCalibratedProfile(*this, hkw::kMakeCalGray);
}

}  // namespace gvf
