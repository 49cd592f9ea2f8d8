/*
 * Keeps one map from image mode and depth to a shared colour space, and searches it with
 * fallbacks. The core spaces enter together for the first user and leave together with the last.
 * The map holds plain pointers and owns nothing, so a space must outlive its entry. Neither the
 * map nor the counter has a lock, so callers must keep their calls from overlapping.
 */
#include "color/spaces/registry.h"

#include <array>
#include <map>
#include <utility>

#include "color/spaces/cmyk_color_space.h"
#include "color/spaces/gray_color_space.h"
#include "color/spaces/lab_color_space.h"
#include "foundation/errors/exceptions.h"

namespace gvf {
namespace {

using Teluvar::ColorSpace;

constexpr int16_t kCoreDepth = 8;

auto& Registry() {
  static std::map<std::pair<ImageMode, int16_t>, const ColorSpace*> registry;
  return registry;
}

// The seven registrations always come and go together, so one counter serves them all.
int32_t coreUseCount = 0;

// Indexed shares the RGB space and duotone the gray one, so a space that was found may report
// another mode than the one asked for.
std::array<std::pair<ImageMode, const ColorSpace*>, 7> CoreSpaces() {
  return {{{ImageMode::kRGB, Teluvar::RGBColorSpace::Instance()},
           {ImageMode::kCMYK, Teluvar::CMYKColorSpace::Instance()},
           {ImageMode::kLab, Teluvar::LabColorSpace::Instance()},
           {ImageMode::kGray, Teluvar::GrayColorSpace::Instance()},
           {ImageMode::kIndexed, Teluvar::RGBColorSpace::Instance()},
           {ImageMode::kDuotone, Teluvar::GrayColorSpace::Instance()},
           {ImageMode::kMultichannel, MultichannelColorSpace::Instance()}}};
}

}  // namespace

void RegisterColorSpace(ImageMode mode, int16_t depth, const ColorSpace* space) {
  RequireNonNull(space);
  Registry()[{mode, depth}] = space;
}

void UnregisterColorSpace(ImageMode mode, int16_t depth, const ColorSpace* space) {
  const auto found = Registry().find({mode, depth});
  if (found != Registry().end() && found->second == space) Registry().erase(found);
}

const ColorSpace* FindColorSpace(ImageMode mode, int16_t depth) {
  if (const auto found = Registry().find({mode, depth}); found != Registry().end())
    return found->second;
  // The chain of fallbacks ends: gray at 16 tries gray at 8, then RGB at 8, and then throws.
  if (depth == 16 || depth == 32) return FindColorSpace(mode, kCoreDepth);
  if (mode == ImageMode::kGray) return FindColorSpace(ImageMode::kRGB, depth);
  ThrowOperationFailed(
      "$$$/Err/Tesselwick/GalvorineFormat/BadColorMode=This file contains an unsupported color "
      "mode.");
}

void RegisterCoreColorSpaces() {
  if (coreUseCount == 0) {
    for (const auto& [mode, space] : CoreSpaces()) RegisterColorSpace(mode, kCoreDepth, space);
  }
  // Counted last, so that a registration that throws leaves the count at 0 and the next call tries
  // again.
  ++coreUseCount;
}

void UnregisterCoreColorSpaces() {
  // A surplus call stops at 0. From a count of 2, the first call just lowers it to 1 and the
  // second removes the spaces.
  if (coreUseCount == 0 || --coreUseCount > 0) return;
  const auto spaces = CoreSpaces();
  for (auto entry = spaces.rbegin(); entry != spaces.rend(); ++entry) {
    UnregisterColorSpace(entry->first, kCoreDepth, entry->second);
  }
}

}  // namespace gvf
