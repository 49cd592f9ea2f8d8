#pragma once

#include <cstdint>

#include "paths/planar_map/base/growable_vector.h"
#include "paths/planar_map/mesh/curve.h"

namespace gvf::planar {

// A curve that waits for the build. Consecutive curves of which each starts where the one before
// ends form a chain; chains are traced whole, in a random order.
struct ReductionRecord {
  Curve* curve = nullptr;  // Null once the build has taken it.
  int32_t chain = 0;
  int32_t key = 0;   // The chain's random number.
  int32_t rank = 0;  // Within the chain.
};

using ReductionList = Vector<ReductionRecord>;

// Restarts the numbering of chains.
void kpmrdcrst();

inline ReductionList* kpmrdccre() { return vtrcre<ReductionRecord>(); }

// `previous` may be null.
void kpmrdcini(ReductionRecord* record, Curve* curve, const ReductionRecord* previous);
void kpmrdcins(ReductionList* list, Curve* curve);

ReductionRecord* kpmrdcndx(const ReductionList* list, int32_t index);

inline Curve* kpmrdccrv(const ReductionRecord* d) { return KPM_GIVEN(d, "kpmrdccrv", "d")->curve; }
inline void kpmrdccrvset(ReductionRecord* d, Curve* curve) {
  KPM_GIVEN(d, "kpmrdccrvset", "d")->curve = curve;
}

// Whether the curve continues a chain.
inline bool kpmrdcchn(const ReductionRecord* d) { return KPM_GIVEN(d, "kpmrdcchn", "d")->rank > 0; }

// Sort a list that is not empty: by the curves' first points; into the order of tracing.
void kpmrdcsrt(ReductionList* list);
void kpmrdcran(ReductionList* list);

}  // namespace gvf::planar
