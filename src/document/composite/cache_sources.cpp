/*
 * Decides whether a layer list's composite is worth caching, and takes its bounds from the first
 * layer's document.
 */
#include "document/composite/cache_sources.h"

#include "document/image/image.h"

namespace gvf::Teluvar {
namespace {

constexpr int64_t kMaxCachedBytes = 400'000'000 - 1;

}  // namespace

bool LayerCompositeSource::ShouldCache() const {
  const CImage* image = layers_.empty() ? nullptr : layers_.front()->GetImage();
  if (!image || compositor_.IsSingleSimpleLayer()) return false;
  // Dividing the limit leaves no product of area and channels to overflow.
  return image->GetBounds().Area() <= kMaxCachedBytes / image->GetChannelCountWithTransparency();
}

GRect LayerCompositeSource::GetBounds() const {
  return layers_.empty() ? GRect() : layers_.front()->GetDocumentBounds();
}

}  // namespace gvf::Teluvar
