/*
 * Makes pages filled with one value and keeps a table of the few that the whole process shares.
 * The initializers fill and empty the table, and FindSharedPage looks values up in between.
 */
#include "pixels/storage/grid/constant_pages.h"

#include <algorithm>
#include <array>
#include <memory>

#include "foundation/errors/exceptions.h"

namespace gvf {
namespace {

// `count` is in pixels. The write lock is a temporary that lasts until the fill is done and is
// released before the page is returned.
template <class Pixel>
CVMPage MakeFilledPage(Pixel value, int32_t count) {
  CVMPage page(count * sizeof(Pixel));
  std::fill_n(reinterpret_cast<Pixel*>(StPageWriteLock(page).Data()), count, value);
  return page;
}

template <class Pixel, size_t kCount>
struct SharedPages {
  std::array<Pixel, kCount> values;
  std::array<std::unique_ptr<CVMPage>, kCount> pages{};

  // Builds all pages aside first, so an allocation that throws leaves the table as it was.
  void Make() {
    decltype(pages) made;
    for (size_t i = 0; i < kCount; ++i) {
      made[i] = std::make_unique<CVMPage>(MakeConstantPage(values[i]));
    }
    pages = std::move(made);
  }

  // Pointers that Find gave out are invalid after this.
  void Free() { pages = {}; }

  const CVMPage* Find(Pixel value) const {
    const auto found = std::find(values.begin(), values.end(), value);
    if (found == values.end()) return nullptr;
    // A page has the same index as its value. A listed value without a page throws here, so null
    // keeps its one meaning, a value that is not listed.
    const CVMPage* page = pages[found - values.begin()].get();
    RequireNonNull(page);
    return page;
  }
};

constinit SharedPages<uint8_t, 2> channelPages{{255, 0}};
constinit SharedPages<NativeQuad, 4> quadPages{
    {NativeQuad::FromRGB(255, 255, 255, 0), NativeQuad::FromRGB(255, 255, 255, 255),
     NativeQuad::FromRGB(0, 0, 0, 0), NativeQuad::FromRGB(0, 0, 0, 255)}};

}  // namespace

CVMPage MakeConstantPage(uint8_t value, GPoint size) {
  return MakeFilledPage(value, size.x * size.y);
}
CVMPage MakeConstantPage(NativeQuad value) { return MakeFilledPage(value, kTileSize * kTileSize); }

const CVMPage* FindSharedPage(uint8_t value) { return channelPages.Find(value); }
const CVMPage* FindSharedPage(NativeQuad value) { return quadPages.Find(value); }

void Teluvar::StConstChannelsInitializer::Initialize() { channelPages.Make(); }
void Teluvar::StConstChannelsInitializer::Terminate() { channelPages.Free(); }

void StConstNativeQuadTilesInitializer::Initialize() { quadPages.Make(); }
void StConstNativeQuadTilesInitializer::Terminate() { quadPages.Free(); }

}  // namespace gvf
