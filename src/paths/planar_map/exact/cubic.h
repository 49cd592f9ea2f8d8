#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "paths/planar_map/exact/polyline_value.h"

// Cubic Bezier curves with integer control points. At depth k a cubic is flattened into 2^k
// segments, by equal steps of its parameter.
namespace gvf::planar {

using Cubic = std::array<GPoint, 4>;

// The greatest depth at which forward differences are exact.
inline constexpr int32_t KPLBC3DEPTH1 = 10;

// The depth at which the flattening stays within `flatness` of the curve.
int32_t kplbc3dph(const Cubic& cubic, int32_t flatness);

// For x and for y: the value and its three differences, with 32 fraction bits. They wrap.
struct ForwardDifferences {
  std::array<uint64_t, 4> x;
  std::array<uint64_t, 4> y;
};

ForwardDifferences kplbc3set(int32_t depth, const Cubic& cubic);

// Writes the next points, each the exact value of the cubic, rounded.
void kplbc3stp(ForwardDifferences& state, std::span<GPoint> points);

// The halves before and after the middle of the parameter range.
std::array<Cubic, 2> kplbc3hlf(const Cubic& cubic);

// The piece between two positions on the 2^depth steps of the parameter; it may run backward.
Cubic kplbc3sub(const Cubic& cubic, int32_t depth, const PolylineValue& from,
                const PolylineValue& to);

// The piece between two fractions of the parameter range.
Cubic kplbc3rep1(const Cubic& cubic, int32_t fromNumerator, int32_t fromDenominator,
                 int32_t toNumerator, int32_t toDenominator);

}  // namespace gvf::planar
