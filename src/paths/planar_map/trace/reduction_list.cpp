/*
 * Numbers curves into chains as they are appended, and sorts the list in two ways. A new record is
 * compared only with the one before it, so curves must be added in path order and before either
 * sort. Sorting by first point serves the location sweep; sorting by key puts whole chains into a
 * random order.
 */
#include "paths/planar_map/trace/reduction_list.h"

#include <compare>
#include <tuple>

#include "paths/planar_map/base/random_sort.h"

namespace gvf::planar {
namespace {

int32_t lastChain = 0;

int kpmrdcpntcmp(const ReductionRecord& first, const ReductionRecord& second) {
  return ComparePoints(kpmcrvpnt(first.curve, 0), kpmcrvpnt(second.curve, 0));
}

// Chain comes before rank, so two chains that draw the same key are not interleaved.
std::strong_ordering kpmrdcrancmp(const ReductionRecord& first, const ReductionRecord& second) {
  return std::tie(first.key, first.chain, first.rank) <=>
         std::tie(second.key, second.chain, second.rank);
}

}  // namespace

void kpmrdcrst() { lastChain = 0; }

void kpmrdcini(ReductionRecord* record, Curve* curve, const ReductionRecord* previous) {
  KPM_REQUIRE(record && curve, "kpmrdcini", "d0 && c0");
  kpmcrvedgset(curve, nullptr);
  // Added after a reset, curves A to B, B to C and D to E get chain and rank 1/0, 1/1 and 2/0.
  if (previous && kpmcrvpnt(curve, 0) == kpmcrvpnt(previous->curve, 1)) {
    *record = {curve, previous->chain, previous->key, previous->rank + 1};
  } else {
    *record = {curve, ++lastChain, -rand1(), 0};
  }
}

void kpmrdcins(ReductionList* list, Curve* curve) {
  KPM_REQUIRE(list && curve, "kpmrdcins", "v && c");
  // The length grows first because kpmrdcndx accepts only indices below it.
  const int32_t index = vtrlenset(list, list->length + 1) - 1;
  kpmrdcini(kpmrdcndx(list, index), curve, index > 0 ? kpmrdcndx(list, index - 1) : nullptr);
}

ReductionRecord* kpmrdcndx(const ReductionList* list, int32_t index) {
  KPM_REQUIRE(list && 0 <= index && index < list->length, "kpmrdcndx",
              "v && 0 <= i && i < vtrlen(v)");
  return vtrv(list) + index;
}

void kpmrdcsrt(ReductionList* list) {
  KPM_REQUIRE(list && list->length > 0, "kpmrdcsrt", "r && vtrlen(r) > 0");
  qsort1(list->Elements(), kpmrdcpntcmp);
}

void kpmrdcran(ReductionList* list) {
  KPM_REQUIRE(list && list->length > 0, "kpmrdcran", "r && vtrlen(r) > 0");
  qsort1(list->Elements(), kpmrdcrancmp);
}

}  // namespace gvf::planar
