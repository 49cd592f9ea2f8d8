/*
 * Takes curves in two ways, depending on the map's mode. In ranked mode Insert only collects them,
 * and kpminc then sorts, locates and traces them all and switches the mode; in incremental mode
 * Insert traces a curve at once, starting from the half-edge that Locate finds. A traced curve is
 * kept alive by its arcs, or by the map's arclessCurves list if it has none, and kpmdes releases
 * both sorts. After tracing or deletion the bins are built anew, since Locate starts from them.
 */
#include "paths/planar_map/planar_map.h"

#include <array>

#include "paths/planar_map/base/random_sort.h"
#include "paths/planar_map/query/visible_traversal.h"
#include "paths/planar_map/trace/location_pass.h"
#include "paths/planar_map/trace/trace.h"
#include "paths/planar_map/trace/trace_step.h"

namespace gvf::planar {
namespace {

// Five points for four sides: the last repeats the first to close the frame.
constexpr std::array<GPoint, 5> kFrame = {{{-KPLPNTMAXCD, -KPLPNTMAXCD},
                                           {KPLPNTMAXCD, -KPLPNTMAXCD},
                                           {KPLPNTMAXCD, KPLPNTMAXCD},
                                           {-KPLPNTMAXCD, KPLPNTMAXCD},
                                           {-KPLPNTMAXCD, -KPLPNTMAXCD}}};

bool IsIncremental(const PlanarMap* map) { return kpmmod(map) == MapMode::kIncremental; }

// A curve that no arc keeps alive is held by its map instead.
void KeepIfArcless(PlanarMap* map, Curve* curve) {
  if (kpmcrvarcs(curve) > 0) return;
  // The extra hold keeps the curve until kpmdes walks the list.
  ++curve->holdCount;
  curve->nextArcless = std::exchange(map->arclessCurves, curve);
}

HalfEdge* Locate(PlanarMap* map, GPoint point) {
  return kpmtrcloc(kplbinfin(map->bins, point), point, map->mark);
}

Curve* Insert(PlanarMap* map, Curve* curve, const char* groupMessage) {
  Cleanup discard([curve] { kpmcrvdes(curve); });
  if (curve->group == kpminfg) abort1(FailureCode::kBrokenCondition, groupMessage);
  const int32_t segmentCount = kpmcrvlen(curve);

  if (IsIncremental(map)) {
    // Tracing may give the curve arcs, after which it can no longer be destroyed outright, so the
    // hold takes over from `discard`.
    discard.Dismiss();
    const CurveHold hold(curve);
    kpmtrcins(map, curve, Locate(map, kpmcrvpnt(curve, 0)));
    kplbinrebld(map->bins);
    KeepIfArcless(map, curve);
  } else {
    kpmrdcins(map->collected, curve);
    // Only a successful append hands the curve over; until then a failure destroys it.
    discard.Dismiss();
  }
  ++map->curveCount;
  // Adding and later subtracting with wrap-around gives back the old total even if the sum
  // overflowed.
  map->segmentCount = WrappingAdd(map->segmentCount, segmentCount);
  return curve;
}

void kpmincrdc(PlanarMap* map, std::span<ReductionRecord> records) {
  KPM_REQUIRE(!records.empty(), "kpm::kpmincrdc", "r && n > 0");
  HalfEdge* arriving = nullptr;
  for (ReductionRecord& record : records) {
    Curve* const curve = kpmrdccrv(&record);
    const CurveHold hold(curve);
    // The record lets go once the hold has the curve, so that kpmdes does not meet it there again
    // after a failure.
    kpmrdccrvset(&record, nullptr);
    // A curve that the location pass has passed over starts where the one before it ended.
    if (kpmcrvedg(curve)) arriving = kpmedgfinv(kpmcrvedg(curve));
    arriving = kpmtrcrin(map, curve, arriving);
    KeepIfArcless(map, curve);
  }
}

}  // namespace

void kpmini() {
  kpmrdcrst();
  kpmcpxini();
  kpmtrcini();
  kpmcrvini();
}

void kpmfin() {
  kpmcpxfin();
  kpmtrcfin();
  kpmcrvfre();
}

void StartPlanarMapLibrary() {
  alloc1ini(nullptr);
  seed1(1);
  kpmini();
}

void EndPlanarMapLibrary() {
  kpmfin();
  purge1();
}

PlanarMap* kpmcre(int32_t cacheBytes, int32_t flatness, ProgressHook progress) {
  KPM_REQUIRE(cacheBytes >= 0 && 1 <= flatness && flatness <= KPMPNTMAXCD, "kpmcre",
              "cch >= 0 && 1 <= flt && flt <= KPMPNTMAXCD");
  // Owned from the start, so a failure further down runs kpmdes, which skips the parts that are
  // still null.
  MapPtr map(NewRecord<PlanarMap>());
  kpmcrvcchset(cacheBytes);
  map->flatness = flatness;
  map->progress = progress;
  map->startEdge = kpmcpxchncre(map->mark, kpminfg, 0, {}, kFrame);
  map->collected = kpmrdccre();
  map->bins = kplbincre(map->startEdge, {kpmedgpnt, kpmedgbinget, kpmedgbinset});
  return map.release();
}

int32_t kpmdes(PlanarMap* map) {
  if (map->collected) {
    for (const ReductionRecord& record : map->collected->Elements()) {
      if (record.curve) DestroyIfUnused(record.curve);
    }
    vtrdes(map->collected);
  }
  if (map->startEdge) kpmtvsbasdes(map);
  if (map->bins) kplbindes(map->bins);
  while (Curve* const curve = map->arclessCurves) {
    // The link is read before the curve that holds it is destroyed.
    map->arclessCurves = curve->nextArcless;
    kpmcrvdes(curve);
  }
  DeleteRecord(map);
  return 0;
}

Curve* kpminskpl(PlanarMap* map, Polyline points, int32_t group, int32_t label) {
  return Insert(map, kpmcrvkplcre(points, group, label, KPMPNTMINCD, KPMPNTMAXCD),
                KPM_MESSAGE("kpminskpl", "(g == 0 || g > kpminfg) && gc >= 0"));
}

Curve* kpminsbc3(PlanarMap* map, const Cubic& controls, int32_t group, int32_t label) {
  return Insert(map, kpmcrvbc3cre(controls, map->flatness, group, label, KPMPNTMINCD, KPMPNTMAXCD),
                KPM_MESSAGE("kpminsbc3", "(g == 0 || g > kpminfg) && gc >= 0"));
}

PlanarMap* kpminc(PlanarMap* map) {
  KPM_REQUIRE(!IsIncremental(map), "kpminc", "m->mod == kpmranmod");
  if (vtrlen(map->collected) > 0) {
    kpmrdcsrt(map->collected);
    // Locates the curves before tracing, because kpmincrdc asks each one for the half-edge to
    // start from.
    kpmiptcre(map->collected, map->bins, kpmedgfv(map->startEdge), map->mark);
    kpmrdcran(map->collected);
    kpmincrdc(map, map->collected->Elements());
    kplbinbld(map->bins);
  }
  // Cleared before it is freed, so kpmdes cannot free it twice.
  vtrdes(std::exchange(map->collected, nullptr));
  map->mode = MapMode::kIncremental;
  return map;
}

HalfEdge* kpmloc(PlanarMap* map, GPoint point) {
  constexpr Box kRange = {{KPMPNTMINCD, KPMPNTMINCD}, {KPMPNTMAXCD, KPMPNTMAXCD}};
  KPM_REQUIRE(IsIncremental(map) && kplboxin(kRange, point), "kpmloc",
              "m->mod == kpmincmod && p && KPMPNTMINCD <= p->x && p->x <= KPMPNTMAXCD && "
              "KPMPNTMINCD <= p->y && p->y <= KPMPNTMAXCD");
  return kpmtvsloc(map, Locate(map, point), point);
}

bool kpmers(PlanarMap* map, HalfEdge* edge, bool isErased) {
  KPM_REQUIRE(IsIncremental(map) && edge, "kpmers", "m->mod == kpmincmod && e");
  // Erasing changes where chains end, so the whole chain is found first.
  ScopedVector<HalfEdge*> chain;
  const auto collect = [&chain](HalfEdge* link) { Append(chain, link); };
  HalfEdge* const otherSide = kpmedgrfl(edge);
  collect(edge);
  // The walk returns null for a loop, which it has then covered completely. An open chain also
  // needs the walk the other way.
  if (WalkChainBack(otherSide, collect)) WalkChainBack(kpmedgrfl(otherSide), collect);
  for (HalfEdge* const link : chain.Elements()) SetEdgeErased(link, isErased);
  return isErased;
}

int32_t kpmdelcrv(PlanarMap* map, Curve* curve) {
  KPM_REQUIRE(IsIncremental(map) && curve, "kpmdelcrv", "m->mod == kpmincmod && c");
  if (kpmcrvarcs(curve) == 0) return 0;
  --map->curveCount;
  // The length is read while the curve still exists, as kpmtrcdel destroys it.
  map->segmentCount = WrappingAdd(map->segmentCount, -kpmcrvlen(curve));
  kpmtrcdel(curve, map->mark, map->bins);
  kplbinrebld(map->bins);
  return 0;
}

}  // namespace gvf::planar
