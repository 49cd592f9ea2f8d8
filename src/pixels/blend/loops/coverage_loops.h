#pragma once

// The coverage arithmetic around a blend. Each loop updates the destination's coverage and leaves
// weights with which the colour planes are then mixed, so that colours need never be premultiplied.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "pixels/blend/arithmetic/depths.h"
#include "pixels/blend/loops/plane_walk.h"
#include "pixels/routines/environment/environment.h"

namespace gvf::blend {

// For a source that lies over the destination.
template <class T, class D = DepthOf<T>>
void UniteCoverage(T* mask, T* coverage, int32_t rows, int32_t cols, ptrdiff_t maskRowBytes,
                   ptrdiff_t coverageRowBytes) {
  const auto unite = [](T& added, T& present) {
    const T total = Union<D>(added, present);
    added = D::Quotient(added, total);
    present = total;
  };
  ForEachPixel(rows, cols, unite, Plane(mask, maskRowBytes), Plane(coverage, coverageRowBytes));
}

// For a source that shows only where the destination is not.
template <class T, class D = DepthOf<T>>
void MergeCoverage(T* mask, T* coverage, int32_t rows, int32_t cols, ptrdiff_t maskRowBytes,
                   ptrdiff_t coverageRowBytes) {
  kCoreSuite.idleRelay();
  const auto merge = [](T& added, T& present) {
    const T total = Union<D>(added, present);
    added = D::Quotient(total - present, total);
    present = total;
  };
  ForEachPixel(rows, cols, merge, Plane(mask, maskRowBytes), Plane(coverage, coverageRowBytes));
}

// A pixel counts as emptied if it lost its last coverage now, or lies under a full mask.
template <class T, class D = DepthOf<T>>
void ClearCoverage(T* mask, T* coverage, int32_t rows, int32_t cols, ptrdiff_t maskRowBytes,
                   ptrdiff_t coverageRowBytes) {
  const auto clear = [](T& removed, T& present) {
    const T rest = D::Mul(D::kFull - removed, present);
    const bool emptied = (removed == D::kFull) | ((rest == 0) & (present != 0));
    removed = emptied ? D::kFull : 0;
    present = rest;
  };
  ForEachPixel(rows, cols, clear, Plane(mask, maskRowBytes), Plane(coverage, coverageRowBytes));
}

// For a source that replaces the destination under the mask. A full mask stays full, so that the
// colour is copied even where the source is transparent.
template <class T, class D = DepthOf<T>>
void MergeUnderCoverage(const T* src, T* dst, T* mask, int32_t rows, int32_t cols,
                        ptrdiff_t srcRowBytes, ptrdiff_t dstRowBytes, ptrdiff_t maskRowBytes) {
  kCoreSuite.idleRelay();
  const auto merge = [](T source, T& present, T& weight) {
    const T brought = D::Mul(weight, source);
    const T total = brought + D::Mul(D::kFull - weight, present);
    const T least = weight == D::kFull ? D::kFull : 0;
    weight = std::max(least, D::Quotient(brought, total));
    present = total;
  };
  ForEachPixel(rows, cols, merge, Plane(src, srcRowBytes), Plane(dst, dstRowBytes),
               Plane(mask, maskRowBytes));
}

template <class T, class D = DepthOf<T>>
void MergeTransparency(T* planeA, const T* planeB, T* weightsA, T* weightsB, int32_t rows,
                       int32_t cols, ptrdiff_t aRowBytes, ptrdiff_t bRowBytes,
                       ptrdiff_t weightRowBytes, bool* flagA, bool* flagB) {
  for (int32_t y = 0; y < rows; ++y) {
    T* rowA = RowAt(planeA, y, aRowBytes);
    const T* rowB = RowAt(planeB, y, bRowBytes);
    T* weightA = RowAt(weightsA, y, weightRowBytes);
    T* weightB = RowAt(weightsB, y, weightRowBytes);
    for (int32_t x = 0; x < cols; ++x) {
      const T a = rowA[x];
      const T b = rowB[x];
      rowA[x] = std::max(a, b);
      weightA[x] = a < b ? D::Quotient(a, b) : D::kFull;
      weightB[x] = b < a ? D::Quotient(b, a) : D::kFull;
      if (a != b) *(a < b ? flagA : flagB) = true;
    }
  }
}

}  // namespace gvf::blend
