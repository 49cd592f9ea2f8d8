#include "filters/builtin/filter_catalogue.h"

#include <span>

namespace gvf {
namespace {

using DescriptionFactory = std::unique_ptr<TFilter> (*)();

// One entry for each built-in filter, in the order of the menus.
constexpr std::span<const DescriptionFactory> kCatalogue;

}  // namespace

void CreateBuiltInFilters(TFilterEnumerator& enumerator) {
  for (const DescriptionFactory make : kCatalogue) enumerator.AddFilter(make());
}

}  // namespace gvf
