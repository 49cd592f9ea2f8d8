/*
 * Each function walks a colour plane and its transparency plane side by side and overwrites each
 * colour with the result of one operation on the pair. ApplyToPlane does the walking; the
 * arithmetic is a lambda here or a Premultiply from the blend templates.
 */
#include "plugin/facade/mattes.h"

#include <algorithm>

#include "pixels/blend/arithmetic/mattes.h"
#include "pixels/routines/tables/shared_tables.h"

namespace gvf::TXQ {
namespace {

constexpr uint8_t kWhite = 255;

template <class Operation>
void ApplyToPlane(uint8_t* plane, const uint8_t* transparency, size_t count, Operation operation) {
  std::transform(plane, plane + count, transparency, plane, operation);
}

}  // namespace

void SubtractWhiteMatte(uint8_t* plane, const uint8_t* transparency, size_t count) {
  ApplyToPlane(plane, transparency, count, [](uint8_t color, uint8_t alpha) -> uint8_t {
    // The share of white that shows through. At alpha 155 it is 100, so a colour of 200 becomes
    // 100; one below 100 is raised to it first and gives 0 instead of wrapping round.
    const uint8_t matte = kWhite - alpha;
    return std::max(color, matte) - matte;
  });
}

void RemoveWhiteMatte(uint8_t* plane, const uint8_t* transparency, size_t count) {
  ApplyToPlane(plane, transparency, count, [table = DivisionTable()](uint8_t color, uint8_t alpha) {
    // Only the distance from white is scaled up, so white stays white at any alpha. Alpha 0 is
    // caught first because it cannot be a divisor.
    return alpha == 0 ? kWhite : kWhite - Divide255(kWhite - color, alpha, table);
  });
}

void RemoveBlackMatte(uint8_t* plane, const uint8_t* transparency, size_t count) {
  ApplyToPlane(plane, transparency, count, [table = DivisionTable()](uint8_t color, uint8_t alpha) {
    return alpha == 0 ? kWhite : Divide255(color, alpha, table);
  });
}

void ApplyWhiteMatte(uint8_t* plane, const uint8_t* transparency, size_t count) {
  ApplyToPlane(plane, transparency, count, blend::WhiteMatte<uint8_t>::Premultiply);
}

void ApplyBlackMatte(uint8_t* plane, const uint8_t* transparency, size_t count) {
  ApplyToPlane(plane, transparency, count, blend::BlackMatte<uint8_t>::Premultiply);
}

}  // namespace gvf::TXQ
