/*
 * Holds the table of built-in filters and walks it once per call, making each description afresh
 * and giving it to the enumerator. The order of the table is the order in which the enumerator
 * receives them.
 */
#include "filters/builtin/filter_catalogue.h"

#include "filters/builtin/builtin_filter_factories.h"
#include "filters/builtin/simple_filters.h"

namespace gvf {
namespace {

using DescriptionFactory = std::unique_ptr<TFilter> (*)();

// The lower half, 0x15, gives pre-fill 2 and post code 2: when the transparency is filtered too,
// the colours are blurred over black, which is then taken out. The upper half, 3, bleeds the
// colours instead.
constexpr int32_t kBlurModeFlags = 0x30015;
constexpr int32_t kSharpenModeFlags = 0x30003;

// One entry for each built-in filter, in the order of the menus.
constexpr DescriptionFactory kCatalogue[] = {
    [] {
      // A lambda without captures converts to the table's plain function pointer, so a filter that
      // needs arguments can stand beside the named factories.
      return MakeSimpleBuiltInFilter("Blur", "Blur", kKindBlur, "blurEvent", 1, kBlurModeFlags);
    },
    [] {
      return MakeSimpleBuiltInFilter("Blur", "Blur More", kKindBlurMore, "blurMore", 1,
                                     kBlurModeFlags);
    },
    NewGaussianBlurFilter,
    NewFragmentFilter,
    NewUnsharpMaskFilter,
    [] {
      return MakeSimpleBuiltInFilter("Sharpen", "Sharpen", kKindSharpen, "sharpen", 1,
                                     kSharpenModeFlags);
    },
    [] {
      return MakeSimpleBuiltInFilter("Sharpen", "Sharpen More", kKindSharpenMore, "sharpenMore", 1,
                                     kSharpenModeFlags);
    },
    [] {
      return MakeSimpleBuiltInFilter("Pixelate", "Facet", kKindFacet, "facet", 2,
                                     kSharpenModeFlags);
    },
    NewSharpenEdgesFilter,
    NewDespeckleFilter,
    NewFindEdgesFilter,
    NewEmbossFilter,
    NewTraceContourFilter,
    NewMosaicFilter,
    NewAddNoiseFilter,
    NewDiffuseFilter,
    NewMotionBlurFilter,
    NewDeDustFilter,
    NewHighPassFilter,
    NewCustomFilter,
    NewMedianFilter,
    [] { return NewMinOrMaxFilter(true); },
    [] { return NewMinOrMaxFilter(false); },
    NewOffsetFilter,
};

}  // namespace

void CreateBuiltInFilters(TFilterEnumerator& enumerator) {
  for (const DescriptionFactory make : kCatalogue) enumerator.AddFilter(make());
}

}  // namespace gvf
