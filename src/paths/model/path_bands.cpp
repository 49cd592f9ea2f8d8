#include "paths/model/path_bands.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "paths/model/path.h"

namespace gvf {
namespace {

// More bands than this would cost more to look through than they save.
constexpr size_t kMaxBands = 4096;
// A path's bands that a tile is looked for in: the band of its own rows, or of rows around them.
constexpr int32_t kNearestBands = 4;

bool RowsOverlap(const GRect& a, const GRect& b) { return a.top < b.bottom && b.top < a.bottom; }

}  // namespace

class StPathBands::Bands {
 public:
  explicit Bands(const GRect& area) : area_(area) {}

  // False when the band that `area` needs cannot be kept.
  bool Render(const GVPathRef& path, uint8_t* pixels, const GRect& area, ptrdiff_t rowBytes) {
    const Band* band = Find(path.get(), area);
    if (!band) band = Draw(path, area);
    if (!band) return false;
    const int32_t width = band->rect.Width();
    const uint8_t* from = band->pixels.get() + ptrdiff_t{area.top - band->rect.top} * width +
                          (area.left - band->rect.left);
    for (int32_t row = 0; row < area.Height(); ++row, from += width, pixels += rowBytes) {
      std::memcpy(pixels, from, area.Width());
    }
    return true;
  }

 private:
  using Pixels = std::unique_ptr<uint8_t[]>;

  struct Band {
    GVPathRef path;  // Keeps the key's address from passing to another path.
    GRect rect;
    Pixels pixels;
    uint64_t lastUse = 0;
  };
  // By path and top row.
  using BandMap = std::multimap<std::pair<const GVPath*, int32_t>, Band>;

  // Among the bands that begin nearest above the area's top. Missing a band costs a drawing of it.
  const Band* Find(const GVPath* path, const GRect& area) {
    auto at = bands_.upper_bound({path, area.top});
    for (int32_t tried = 0; tried < kNearestBands && at != bands_.begin(); ++tried) {
      --at;
      if (at->first.first != path) break;
      if (!at->second.rect.Encloses(area)) continue;
      at->second.lastUse = ++clock_;
      return &at->second;
    }
    return nullptr;
  }

  // The rows of `area` across the scope's area, where the path can cover anything there.
  GRect BandFor(const GVPath& path, const GRect& area) const {
    VRect bounds;
    bool inverted = false;
    path.GetMappedBounds(RectMapping(), bounds, inverted);
    const GRect reach = area_ & SwapRectAxes(bounds);
    if (reach.IsEmpty()) return area;
    return GRect::FromEdges(std::min(area.left, reach.left), area.top,
                            std::max(area.right, reach.right), area.bottom);
  }

  const Band* Draw(const GVPathRef& path, const GRect& area) {
    const GRect rect = BandFor(*path, area);
    DropBandsLeftBehind(path.get(), rect);
    if (!MakeRoom(rect)) return nullptr;
    Pixels pixels = TakeSpare(rect.Area());
    path->RenderBuffer(pixels.get(), SwapRectAxes(rect), rect.Width(), RectMapping(), true);
    bytes_ += rect.Area();
    const auto at = bands_.emplace(std::pair(path.get(), rect.top),
                                   Band{path, rect, std::move(pixels), ++clock_});
    return &at->second;
  }

  // A walk down the rows comes back up by a band at most: work that goes by blocks of tiles draws
  // the rows of a block's top tiles before those of its lower ones, and then the next block's.
  void DropBandsLeftBehind(const GVPath* path, const GRect& rect) {
    const int64_t above = int64_t{rect.top} - rect.Height();
    auto at = bands_.lower_bound({path, INT32_MIN});
    while (at != bands_.end() && at->first.first == path && at->first.second < above) {
      at = at->second.rect.bottom <= above ? Erase(at) : std::next(at);
    }
  }

  // Bands of other rows give way, those used longest ago first; those of the rows that are being
  // drawn stay, or the paths that share these rows would drive each other out at every tile.
  bool MakeRoom(const GRect& rect) {
    const int64_t bytes = rect.Area();
    if (bytes > kMaxBandBytes) return false;
    const auto fits = [&] { return bands_.size() < kMaxBands && bytes_ + bytes <= kMaxBandBytes; };
    if (fits()) return true;
    std::vector<BandMap::iterator> others;
    for (auto at = bands_.begin(); at != bands_.end(); ++at) {
      if (!RowsOverlap(at->second.rect, rect)) others.push_back(at);
    }
    std::sort(others.begin(), others.end(),
              [](const auto& a, const auto& b) { return a->second.lastUse < b->second.lastUse; });
    for (auto at = others.begin(); at != others.end() && !fits(); ++at) Erase(*at);
    return fits();
  }

  // The rows that follow a band mostly need as many bytes: fresh memory would cost its pages again.
  Pixels TakeSpare(int64_t bytes) {
    const int64_t spareBytes = std::exchange(spareBytes_, 0);
    Pixels spare = std::move(spare_);
    return spareBytes < bytes ? std::make_unique_for_overwrite<uint8_t[]>(bytes) : std::move(spare);
  }

  BandMap::iterator Erase(BandMap::iterator at) {
    const int64_t bytes = at->second.rect.Area();
    bytes_ -= bytes;
    if (bytes > spareBytes_) {
      spare_ = std::move(at->second.pixels);
      spareBytes_ = bytes;
    }
    return bands_.erase(at);
  }

  GRect area_;
  BandMap bands_;
  int64_t bytes_ = 0;  // Those of the kept bands, not of the spare.
  Pixels spare_;
  int64_t spareBytes_ = 0;
  uint64_t clock_ = 0;
};

thread_local StPathBands::Bands* StPathBands::open_ = nullptr;

StPathBands::StPathBands(const GRect& area) {
  if (open_) return;
  bands_ = std::make_unique<Bands>(area);
  open_ = bands_.get();
}

StPathBands::~StPathBands() {
  if (bands_) open_ = nullptr;
}

void RenderPathCoverage(const GVPathRef& path, uint8_t* pixels, const GRect& area,
                        ptrdiff_t rowBytes) {
  if (area.IsEmpty()) return;
  if (StPathBands::open_ && StPathBands::open_->Render(path, pixels, area, rowBytes)) return;
  path->RenderBuffer(pixels, SwapRectAxes(area), rowBytes, RectMapping(), true);
}

}  // namespace gvf
