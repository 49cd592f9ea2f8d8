#include "paths/planar_map/trace/location_pass.h"

#include "paths/planar_map/mesh/edits.h"

namespace gvf::planar {
namespace {

using Run = std::span<const ReductionRecord>;

GPoint StartOf(const ReductionRecord& record) { return kpmcrvpnt(record.curve, 0); }

// Cuts the frame at one end (0 or 1) of a construction curve.
void CutFrame(HalfEdge* side, const std::array<GPoint, 3>& points, int32_t end, bool mark) {
  const MonotonePiece half = kpmmonkplset(&points[end], end, end + 1);
  kpmcpxcut(side, {nullptr, {}, &half, kplpvlset(end, end)}, mark);
}

// The construction curves of points with one x share their two ends. `bottom` lies in the rightmost
// face so far; so does the half-edge that is returned.
HalfEdge* kpmiptcacre(Run run, BinGrid* bins, HalfEdge* bottom, bool mark) {
  KPM_REQUIRE(!run.empty(), "kpmiptcacre", "i <= j");
  HalfEdge* const top = kpmedgf(kpmedgf(bottom));
  HalfEdge* upward = nullptr;
  for (const ReductionRecord& record : run) {
    // The trace will get there by itself. A construction curve made this early would be crossed by
    // every edge of the chain that passes above or below the point on the way.
    if (kpmrdcchn(&record)) continue;

    if (!upward || kpmedgpnt(upward) != StartOf(record)) {
      const std::array<GPoint, 3> points = kpmiptcakplcre(StartOf(record));
      HalfEdge* const downward = kpmcpxchncre(
          mark, 0, 0, {.first = ArcType::kLowerHalf, .last = ArcType::kUpperHalf}, points);
      if (!upward) {
        Cleanup discard([downward] { kpmcpxchndes(downward); });
        CutFrame(bottom, points, 0, mark);
        CutFrame(top, points, 1, mark);
        discard.Dismiss();
      }
      upward = kpmedgv(downward);
      kpmedgsplfv(downward, upward);  // Opens the chain.
      kpmedgsplfv(bottom, downward);
      kpmedgsplfv(top, upward);
      KPM_REQUIRE(downward == kpmedgfv(kpmedgf(bottom)), "kpmiptcacre",
                  "ae0 == KPMEDGFV(KPMEDGF(e0))");
      kplbinins(bins, downward);
      bottom = downward;
    }
    kpmcrvedgset(record.curve, upward);
  }
  return upward ? kpmedgf(bottom) : bottom;
}

}  // namespace

std::array<GPoint, 3> kpmiptcakplcre(GPoint point) {
  return {GPoint(point.x + 1, -KPLPNTMAXCD), point, GPoint(point.x - 1, KPLPNTMAXCD)};
}

void kpmiptcre(const ReductionList* list, BinGrid* bins, HalfEdge* bottom, bool mark) {
  KPM_REQUIRE(vtrlen(list) > 0 && bottom, "kpmiptcre", "n > 0 && e");
  for (Run rest = list->Elements(); !rest.empty();) {
    size_t count = 1;
    while (count < rest.size() && StartOf(rest[count]).x == StartOf(rest[0]).x) ++count;
    bottom = kpmiptcacre(rest.first(count), bins, bottom, mark);
    rest = rest.subspan(count);
  }
}

}  // namespace gvf::planar
