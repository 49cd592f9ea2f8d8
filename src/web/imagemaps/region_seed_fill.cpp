/*
 * Clears each pixel that the fill visits, which keeps it from being visited again, and widens the
 * bounds from their empty start to take it in.
 */
#include "web/imagemaps/region_seed_fill.h"

#include <algorithm>

#include "web/imagemaps/windowed_channel.h"

namespace gvf {

void ImageMapSeedFillData::Visit(int32_t x, int32_t y) {
  channel_->SetPixel({x, y}, 0);
  left = std::min(left, x);
  top = std::min(top, y);
  right = std::max(right, x);
  bottom = std::max(bottom, y);
}

bool ImageMapSeedFillData::IsInside(int32_t x, int32_t y) const {
  return channel_->GetPixel({x, y}) != 0;
}

void SeedFillRegion(GPoint seed, const GRect& limit, ImageMapSeedFillData& data) {
  SeedFill(seed, limit, data);
}

}  // namespace gvf
