/*
 * Creates, counts and frees curves, and turns cubics into points when they have to be read. A
 * polyline carries its points behind its record, whereas a cubic starts with its control points
 * and is flattened by a kpmcrvacq that finds no points. Flattenings are chained in one cache; when
 * it is full, those without an acquired piece are dropped, to be made again on the next
 * acquisition. A non-empty acquisition must therefore be matched by kpmcrvrel, or the points stay
 * pinned. The cache and the serial counter are shared by the whole process and have no lock.
 */
#include "paths/planar_map/mesh/curve.h"

#include <algorithm>
#include <utility>

#include "paths/planar_map/base/allocator.h"

namespace gvf::planar {
namespace {

constexpr int32_t kLeastCacheBytes = 32768;
constexpr int32_t kBytesPerCachedPoint = sizeof(GPoint) + sizeof(uint16_t);

// One more would give more segments than KPLMAX.
constexpr int32_t kMaxCubicDepth = 15;

// Rounding can carry a flattened point this far out of the control points' diagonal box.
constexpr GPoint kDiagonalSlack(4, 4);

struct CubicCurve : Curve {
  Cubic controls;
  int32_t depth = 0;
  bool isDestroyPending = false;    // The cache frees the record along with the flattening.
  uint16_t* stepIndices = nullptr;  // The step of the parameter that gave each point.
  CubicCurve* nextCached = nullptr;
};

struct FlatteningCache {
  CubicCurve* newest = nullptr;
  int32_t pointCount = 0;
  int32_t pointLimit = kLeastCacheBytes;
};

FlatteningCache cache;
int32_t lastSerial = 0;

const CubicCurve& AsCubic(const Curve* curve) { return static_cast<const CubicCurve&>(*curve); }

size_t PointBytes(int32_t segmentCount) { return (segmentCount + 1) * sizeof(GPoint); }

// The allocator has no blocks as small as a single index.
size_t IndexCount(int32_t segmentCount) { return std::max(segmentCount + 1, 2); }

void kpmcrvbnd(Polyline points, int32_t min, int32_t max) {
  for (const GPoint point : points) {
    KPM_REQUIRE(kplboxin({{min, min}, {max, max}}, point), "kpmcrv::kpmcrvbnd",
                "min <= p[i].x && p[i].x <= max && min <= p[i].y && p[i].y <= max");
  }
}

// Arc chains are sorted by serial number, so it must be unique among living curves.
Curve* Labelled(Curve* curve, int32_t group, int32_t label) {
  curve->group = group;
  curve->label = label;
  curve->serial = ++lastSerial;
  return curve;
}

// A cubic that is too deep for forward differences is cut into equal parts that are not.
void GeneratePoints(const CubicCurve& curve, GPoint* points) {
  const int32_t partDepth = std::min(curve.depth, KPLBC3DEPTH1);
  // A depth 2 above the limit gives 4 parts. Neighbouring parts share a point: the last of one is
  // written again as the first of the next.
  const int32_t partCount = 1 << (curve.depth - partDepth);
  const size_t partSegments = size_t{1} << partDepth;
  for (int32_t part = 0; part < partCount; ++part) {
    ForwardDifferences state =
        kplbc3set(partDepth, kplbc3rep1(curve.controls, part, partCount, part + 1, partCount));
    kplbc3stp(state, {points + part * partSegments, partSegments + 1});
  }
}

void MakeRoomInCache() {
  if (cache.pointCount >= cache.pointLimit) kpmcrvfre();
}

// Room is made before the curve is linked, so its new flattening cannot be dropped here. The limit
// is tested before the points are added, so the total may pass it by one flattening. If acquired
// pieces keep the cache full, this fails.
void kpmcrvbc3cchins(CubicCurve& curve, int32_t pointCount) {
  MakeRoomInCache();
  KPM_REQUIRE(cache.pointCount < cache.pointLimit, "kpmcrv::kpmcrvbc3cchins",
              "kpmcrvbc3cchsiz < kpmcrvbc3cchmax");
  curve.nextCached = std::exchange(cache.newest, &curve);
  cache.pointCount += pointCount;
}

void Flatten(CubicCurve& curve) {
  KPM_REQUIRE(curve.acquiredPieces == 0, "kpmcrv::kpmcrvbc3acq", "c->crv.l == 0");
  const int32_t stepCount = 1 << curve.depth;
  size_t pointCount = stepCount + 1;
  size_t indexCount = IndexCount(stepCount);
  GPoint* points = nullptr;
  uint16_t* indices = nullptr;
  // The counts are captured by reference because the arrays may shrink below and must be freed by
  // their current length.
  Cleanup discard([&] {
    DeleteArray(points, pointCount);
    DeleteArray(indices, indexCount);
  });

  points = NewArray<GPoint>(pointCount);
  indices = NewArray<uint16_t>(indexCount);
  GeneratePoints(curve, points);
  // Neighbouring steps can give the same point. Repeats are removed in place, and `indices` keeps
  // the step of each point that stays.
  const int32_t segmentCount = kpldup({points, pointCount}, points, indices);
  if (segmentCount != stepCount) {
    points = ResizeArray(points, pointCount, segmentCount + 1);
    pointCount = segmentCount + 1;
    indices = ResizeArray(indices, indexCount, IndexCount(segmentCount));
    indexCount = IndexCount(segmentCount);
  }
  KPM_REQUIRE(points[0] == curve.controls[0] && points[segmentCount] == curve.controls[3],
              "kpmcrv::kpmcrvbc3acq",
              "kplpnteq(&c->p[0], &c->b[0]) && kplpnteq(&c->p[c->crv.n], &c->b[3])");
  kpmcrvbc3cchins(curve, segmentCount + 1);

  // The curve gets the arrays once nothing more can fail, so a failure leaves it unflattened and
  // outside the cache.
  discard.Dismiss();
  curve.points = points;
  curve.stepIndices = indices;
  curve.segmentCount = segmentCount;
}

}  // namespace

Curve* kpmcrvkplcre(Polyline points, int32_t group, int32_t label, int32_t min, int32_t max) {
  KPM_REQUIRE(points.size() > 1 && points.size() <= KPLMAX + 1 && group >= 0 && label >= 0,
              "kpmcrvkplcre", "p && 0 < n && n <= KPLMAX && g >= 0 && gc >= 0");
  kpmcrvbnd(points, min, max);

  // Counted ahead to size the record: points A, A, B, B, C give 2 segments and room for 3 points.
  // kpmcrvdes works out the size again from `segmentCount`, so the two counts must agree.
  int32_t segmentCount = 0;
  for (size_t index = 1; index < points.size(); ++index) {
    segmentCount += points[index] != points[index - 1];
  }
  Curve* const curve = NewRecord<Curve>(PointBytes(segmentCount));
  curve->points = reinterpret_cast<GPoint*>(curve + 1);
  curve->segmentCount = kpldup(points, curve->points, nullptr);
  return Labelled(curve, group, label);
}

Curve* kpmcrvbc3cre(const Cubic& controls, int32_t flatness, int32_t group, int32_t label,
                    int32_t min, int32_t max) {
  KPM_REQUIRE(1 <= flatness && flatness <= KPLPNTMAXCD && group >= 0 && label >= 0, "kpmcrvbc3cre",
              "b && 1 <= f && f <= KPLPNTMAXCD && g >= 0 && gc >= 0");
  kpmcrvbnd(controls, min, max);
  const int32_t depth = kplbc3dph(controls, flatness);
  KPM_REQUIRE(depth <= kMaxCubicDepth, "kpmcrvbc3cre", "(1 << d) <= KPLMAX");

  CubicCurve* const curve = NewRecord<CubicCurve>();
  curve->type = CurveType::kCubic;
  curve->controls = controls;
  curve->depth = depth;
  return Labelled(curve, group, label);
}

void kpmcrvdes(Curve* curve) {
  KPM_REQUIRE(curve && curve->arcCount == 0, "kpmcrvdes", "c && c->a == 0");
  // Cleared so that kpmcrvfre will not pass over a cubic that waits to be destroyed. Such a cubic
  // is still linked in the cache, and its record goes when kpmcrvfre drops the flattening.
  curve->acquiredPieces = 0;
  if (curve->type == CurveType::kPolyline) {
    DeleteRecord(curve, PointBytes(curve->segmentCount));
  } else if (auto* const cubic = static_cast<CubicCurve*>(curve); cubic->points) {
    cubic->isDestroyPending = true;
  } else {
    DeleteRecord(cubic);
  }
}

void DestroyIfUnused(Curve* curve) {
  if (curve->arcCount == 0 && curve->holdCount == 0) kpmcrvdes(curve);
}

MonotonePiece kpmmonkplset(const GPoint* points, int32_t first, int32_t last) {
  KPM_REQUIRE(points && 0 <= first && first < last && last <= KPLMAX + 1, "kpmmonkplset",
              "m && p && 0 <= i && i < j && j <= KPLMAX + 1");
  return {points, first, last};
}

MonotonePiece kpmcrvacq(Curve* curve, int32_t first, int32_t last) {
  KPM_REQUIRE(curve && 0 <= first && first < last, "kpmcrvacq",
              "c && p && 0 <= p->i && p->i < p->j");
  if (curve->type == CurveType::kCubic) {
    if (!curve->points) Flatten(static_cast<CubicCurve&>(*curve));
    KPM_REQUIRE(first <= curve->segmentCount, "kpmcrv::kpmcrvbc3acq", "(uint32) p->i <= c->crv.n");
  }
  KPM_REQUIRE(first <= curve->segmentCount, "kpmcrv::kpmcrvkplacq", "(uint32) p->i <= c->crv.n");
  // For a cubic this has to follow the flattening, since `segmentCount` is 0 before the first one.
  if (first == curve->segmentCount) return {nullptr, first, 0};

  ++curve->acquiredPieces;
  // A `last` within the curve is taken as given, with no check that the stretch is monotone. One
  // beyond the end, such as kWhileMonotone, is replaced: with `first` 2 and a monotone run of 3
  // segments, the piece ends at 5.
  const MonotonePiece rest = {curve->points + first, first, curve->segmentCount};
  return rest.Part(first, last <= rest.last ? last : first + kplmon(rest.Points()));
}

void kpmcrvrel(Curve* curve) {
  KPM_REQUIRE(curve && curve->acquiredPieces > 0, "kpmcrvrel", "c && p && c->l > 0");
  --curve->acquiredPieces;
}

// A cubic answers from control points 0 and 3 without being flattened; Flatten checks that the
// flattened ends equal them.
GPoint kpmcrvpnt(const Curve* curve, int32_t end) {
  KPM_REQUIRE(curve && (end == 0 || end == 1), "kpmcrvpnt", "c && p && 0 <= t && t <= 1");
  if (curve->type == CurveType::kCubic) return AsCubic(curve).controls[end * 3];
  return curve->points[end * curve->segmentCount];
}

// A cubic that is not in the cache gets a bound of its whole control polygon, whatever `first` and
// `last` are, so the same call can give a wider result once the flattening is dropped. Otherwise
// the two end points are enough, but only because the piece is monotone.
Octagon kpmcrvbox(const Curve* curve, int32_t first, int32_t last) {
  KPM_REQUIRE(curve && 0 <= first && first < last, "kpmcrvbox", "c && b && 0 <= i && i < j");
  if (curve->type == CurveType::kCubic) {
    if (!curve->points) {
      const auto& [start, control1, control2, end] = AsCubic(curve).controls;
      const Box diagonals = kpldiapnt2uni(start, end, kpldiapnt2(control1, control2));
      return {kplboxpnt2uni(start, end, kplboxpnt2(control1, control2)),
              {diagonals.min - kDiagonalSlack, diagonals.max + kDiagonalSlack}};
    }
    KPM_REQUIRE(last <= curve->segmentCount, "kpmcrv::kpmcrvbc3box", "(uint32) j <= c->crv.n");
  }
  KPM_REQUIRE(last <= curve->segmentCount, "kpmcrv::kpmcrvkplbox", "(uint32) j <= c->crv.n");
  return Octagon::Around(curve->points[first], curve->points[last]);
}

// The piece is acquired and released at once for the sake of the count, which remains when the
// flattening is dropped.
int32_t kpmcrvlen(Curve* curve) {
  if (KPM_GIVEN(curve, "kpmcrvlen", "c")->segmentCount == 0) {
    const AcquiredPiece flattened(curve, 0, 1);
  }
  return curve->segmentCount;
}

// If steps 1 and 2 of 4 gave the same point, 3 segments remain and segment 2 starts at step 3. The
// rest of the position is kept as it is.
PolylineValue kpmcrvbc3dup(const Curve* curve, PolylineValue position) {
  KPM_REQUIRE(curve && curve->type == CurveType::kCubic &&
                  position.segment <= curve->segmentCount && AsCubic(curve).stepIndices,
              "kpmcrvbc3dup", "c && q && q->i <= c->crv.n && c->r");
  position.segment = AsCubic(curve).stepIndices[position.segment];
  return position;
}

const Cubic& kpmcrvbc3b(const Curve* curve) {
  return AsCubic(KPM_GIVEN(curve, "kpmcrvbc3b", "c")).controls;
}

int32_t kpmcrvbc3d(const Curve* curve) {
  return AsCubic(KPM_GIVEN(curve, "kpmcrvbc3d", "c")).depth;
}

Curve* kpmcrvarcins(Curve* curve, const Arc* arc) {
  KPM_REQUIRE(curve && arc && curve->arcCount >= 0, "kpmcrvarcins", "c && a && c->a >= 0");
  ++curve->arcCount;
  return curve;
}

// Reaching 0 does not destroy the curve; that is left to DestroyIfUnused.
Curve* kpmcrvarcdel(Curve* curve, const Arc* arc) {
  KPM_REQUIRE(curve && arc && curve->arcCount > 0, "kpmcrvarcdel", "c && a && c->a > 0");
  --curve->arcCount;
  return curve;
}

// Must not run while curves are alive, as their serial numbers would be given out again. It resets
// the variables and frees nothing, which is the work of kpmcrvfre.
void kpmcrvini() {
  cache = {};
  lastSerial = 0;
}

void kpmcrvcchset(int32_t bytes) {
  cache.pointLimit = std::max(bytes, kLeastCacheBytes) / kBytesPerCachedPoint;
  MakeRoomInCache();
}

void kpmcrvfre() {
  // `link` is the pointer that leads to the current curve, either the cache's head or the field of
  // a curve that was kept, so a curve can be taken out without a search for its predecessor.
  for (CubicCurve** link = &cache.newest; CubicCurve* const curve = *link;) {
    if (curve->acquiredPieces > 0) {
      link = &curve->nextCached;
      continue;
    }
    KPM_REQUIRE(curve->points, "kpmcrvfre", "c->p");
    *link = std::exchange(curve->nextCached, nullptr);
    cache.pointCount -= curve->segmentCount + 1;
    DeleteArray(std::exchange(curve->points, nullptr), curve->segmentCount + 1);
    DeleteArray(std::exchange(curve->stepIndices, nullptr), IndexCount(curve->segmentCount));
    if (curve->isDestroyPending) DeleteRecord(curve);
  }
}

}  // namespace gvf::planar
