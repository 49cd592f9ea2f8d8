#pragma once

// The tone curves behind soft light and the dodge and burn modes.

#include <array>
#include <cstdint>

#include "pixels/routines/sample_math.h"

namespace gvf {

// What soft light makes of a value `x` of at most a quarter under white. Above that it takes the
// square root.
constexpr double SoftLightOfShadow(double x) { return ((16 * x - 12) * x + 4) * x; }

// The most that soft light and dodging the midtones raise each level.
inline constexpr std::array<uint8_t, 256> kSoftLightLiftCurve = [] {
  std::array<uint8_t, 256> curve = {};
  int32_t root = 0;  // The square root of 255 * level, rounded.
  for (int32_t level = 0; level < 256; ++level) {
    while (root * (root + 1) < 255 * level) ++root;
    const double x = level / 255.0;
    curve[level] =
        x <= 0.25 ? static_cast<int32_t>(255 * (SoftLightOfShadow(x) - x) + 0.5) : root - level;
  }
  return curve;
}();

// The most that soft light and burning the midtones lower each level.
inline constexpr std::array<uint8_t, 256> kMidtoneCurve = [] {
  std::array<uint8_t, 256> curve = {};
  for (int32_t level = 0; level < 256; ++level) curve[level] = Mul255(level, 255 - level);
  return curve;
}();

// The gain for each weight when dodging highlights or burning shadows; 32768 is a gain of 1. It is
// close to 32768 * 510 / (510 - weight), but no rounding of that gives these values.
inline constexpr std::array<uint16_t, 256> kDodgeGainTable = {
    32768, 32832, 32897, 32962, 33027, 33092, 33158, 33224, 33290, 33357, 33423, 33490, 33558,
    33625, 33693, 33761, 33829, 33898, 33967, 34036, 34105, 34175, 34245, 34316, 34386, 34457,
    34528, 34600, 34672, 34744, 34816, 34889, 34962, 35035, 35109, 35182, 35257, 35331, 35406,
    35481, 35557, 35633, 35709, 35785, 35862, 35939, 36016, 36094, 36172, 36251, 36330, 36409,
    36488, 36568, 36648, 36729, 36810, 36891, 36973, 37055, 37137, 37220, 37303, 37386, 37470,
    37554, 37639, 37724, 37809, 37895, 37981, 38068, 38154, 38242, 38329, 38418, 38506, 38595,
    38684, 38774, 38864, 38955, 39046, 39137, 39229, 39321, 39414, 39507, 39601, 39695, 39790,
    39885, 39980, 40076, 40172, 40269, 40366, 40464, 40562, 40661, 40760, 40860, 40960, 41060,
    41162, 41263, 41365, 41468, 41571, 41675, 41779, 41884, 41989, 42095, 42201, 42308, 42415,
    42523, 42632, 42741, 42850, 42960, 43071, 43182, 43294, 43407, 43520, 43633, 43748, 43862,
    43978, 44094, 44211, 44328, 44446, 44564, 44683, 44803, 44924, 45045, 45166, 45289, 45412,
    45536, 45660, 45785, 45911, 46037, 46165, 46292, 46421, 46550, 46680, 46811, 46943, 47075,
    47208, 47342, 47476, 47611, 47747, 47884, 48022, 48160, 48299, 48439, 48580, 48722, 48864,
    49007, 49152, 49297, 49442, 49589, 49737, 49885, 50035, 50185, 50336, 50488, 50641, 50795,
    50950, 51106, 51262, 51420, 51579, 51738, 51899, 52061, 52224, 52387, 52552, 52718, 52885,
    53052, 53221, 53391, 53563, 53735, 53908, 54083, 54258, 54435, 54613, 54792, 54972, 55153,
    55336, 55520, 55705, 55891, 56079, 56268, 56458, 56649, 56842, 57036, 57231, 57428, 57626,
    57825, 58026, 58228, 58432, 58637, 58843, 59051, 59261, 59471, 59684, 59898, 60113, 60330,
    60549, 60769, 60991, 61214, 61439, 61666, 61894, 62124, 62356, 62590, 62825, 63062, 63301,
    63542, 63784, 64028, 64275, 64523, 64773, 65025, 65279, 65535,
};

}  // namespace gvf
