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
  Bands(const GRect& area, RowWalks walks) : area_(area), walks_(walks) {}

  // False when a band that `area` needs cannot be kept. An area across several bands is copied out
  // of each in turn, and only the rows that no band holds are drawn. Beyond the columns of the
  // path's bounds a drawing holds the value of outside, so only the columns within them are looked
  // for in the bands: work that reads the mask with margins of its own shares the bands drawn for
  // narrower ones.
  bool Render(const GVPathRef& path, uint8_t* pixels, const GRect& area, ptrdiff_t rowBytes) {
    VRect bounds;
    bool inverted = false;
    path->GetMappedBounds(RectMapping(), bounds, inverted);
    const GRect reach = SwapRectAxes(bounds);
    GRect rest = area;
    rest.left = std::clamp(reach.left, area.left, area.right);
    rest.right = std::clamp(reach.right, rest.left, area.right);
    const auto before = static_cast<size_t>(rest.left - area.left);
    const auto bytes = static_cast<size_t>(rest.Width());
    const auto after = static_cast<size_t>(area.right - rest.right);
    const uint8_t outside = inverted ? 255 : 0;
    if (reach.IsEmpty() || rest.IsEmpty()) {
      for (int32_t row = area.top; row < area.bottom; ++row, pixels += rowBytes) {
        std::memset(pixels, outside, static_cast<size_t>(area.Width()));
      }
      return true;
    }
    while (!rest.IsEmpty()) {
      const Band* band = Find(path.get(), rest);
      if (!band) {
        GRect missing = rest;
        missing.bottom = NextBandTop(path.get(), rest);
        band = Draw(path, missing, area);
      }
      if (!band) return false;
      const int32_t rows = std::min(band->rect.bottom, rest.bottom) - rest.top;
      const int32_t width = band->rect.Width();
      const uint8_t* from = band->pixels.get() + ptrdiff_t{rest.top - band->rect.top} * width +
                            (rest.left - band->rect.left);
      for (int32_t row = 0; row < rows; ++row, from += width, pixels += rowBytes) {
        std::memset(pixels, outside, before);
        std::memcpy(pixels + before, from, bytes);
        std::memset(pixels + before + bytes, outside, after);
      }
      rest.top += rows;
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

  // Among the bands that begin nearest above the area's top, one that holds the area's top row, and
  // the whole area where one does. Missing a band costs a drawing of it.
  const Band* Find(const GVPath* path, const GRect& area) {
    const GRect topRow(area.left, area.top, area.right, area.top + 1);
    Band* found = nullptr;
    auto at = bands_.upper_bound({path, area.top});
    for (int32_t tried = 0; tried < kNearestBands && at != bands_.begin(); ++tried) {
      --at;
      if (at->first.first != path) break;
      Band& band = at->second;
      if (!band.rect.Encloses(topRow)) continue;
      if (!found || band.rect.bottom > found->rect.bottom) found = &band;
      if (band.rect.Encloses(area)) break;
    }
    if (found) found->lastUse = ++clock_;
    return found;
  }

  // The top of the first band below the area's top row that spans its columns, or else the area's
  // bottom.
  int32_t NextBandTop(const GVPath* path, const GRect& area) const {
    for (auto at = bands_.upper_bound({path, area.top});
         at != bands_.end() && at->first.first == path && at->first.second < area.bottom; ++at) {
      const GRect& rect = at->second.rect;
      if (rect.left <= area.left && area.right <= rect.right) return rect.top;
    }
    return area.bottom;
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

  // The rows of `area` that are missing from the bands of `request`.
  const Band* Draw(const GVPathRef& path, const GRect& area, const GRect& request) {
    const GRect rect = BandFor(*path, area);
    if (walks_ == RowWalks::kOnce) DropBandsLeftBehind(path.get(), request);
    if (!MakeRoom(rect)) return nullptr;
    Pixels pixels = TakeSpare(rect.Area());
    path->RenderBuffer(pixels.get(), SwapRectAxes(rect), rect.Width(), RectMapping(), true);
    bytes_ += rect.Area();
    const auto at = bands_.emplace(std::pair(path.get(), rect.top),
                                   Band{path, rect, std::move(pixels), ++clock_});
    return &at->second;
  }

  // A walk down the rows comes back up by a band at most: work that goes by blocks of tiles draws
  // the rows of a block's top tiles before those of its lower ones, and then the next block's. The
  // bands that the request is read from stay.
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
  RowWalks walks_;
  BandMap bands_;
  int64_t bytes_ = 0;  // Those of the kept bands, not of the spare.
  Pixels spare_;
  int64_t spareBytes_ = 0;
  uint64_t clock_ = 0;
};

thread_local StPathBands::Bands* StPathBands::open_ = nullptr;

StPathBands::StPathBands(const GRect& area, RowWalks walks) {
  if (open_) return;
  bands_ = std::make_unique<Bands>(area, walks);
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
