/*
 * Holds the filters in one map ordered by name, which owns them. Registering moves a filter in,
 * unregistering moves it out to the caller, and lookups lend plain pointers that stay owned by the
 * map.
 */
#include "filters/builtin/filter_registry.h"

#include <map>
#include <utility>

namespace gvf::Teluvar {
namespace {

// Names order by the bytes of their UTF-8 forms.
struct ByUTF8Bytes {
  bool operator()(const UnicodeString& a, const UnicodeString& b) const {
    return a.UTF8View() < b.UTF8View();
  }
};

using FilterMap = std::map<UnicodeString, std::unique_ptr<Filter>, ByUTF8Bytes>;

FilterMap& Registry() {
  // A function-local static is built on first use, so registration does not depend on the order of
  // static initialisation.
  static FilterMap registry;
  return registry;
}

UnicodeString NameOf(Filter& filter) {
  UnicodeString name;
  filter.GetName(name);
  return name;
}

}  // namespace

bool RegisterFilter(std::unique_ptr<Filter> filter) {
  if (!filter) return false;
  // When the name is taken, try_emplace leaves its argument unmoved, so the refused filter is
  // deleted with the parameter.
  return Registry().try_emplace(NameOf(*filter), std::move(filter)).second;
}

std::unique_ptr<Filter> UnregisterFilter(Filter& filter) {
  FilterMap& registry = Registry();
  const auto entry = registry.find(NameOf(filter));
  if (entry == registry.end()) return nullptr;
  // The pointer leaves the node first; erasing the entry with it inside would delete the filter
  // being handed back.
  std::unique_ptr<Filter> removed = std::move(entry->second);
  registry.erase(entry);
  return removed;
}

Filter* FindFilterByName(const UnicodeString& name) {
  const FilterMap& registry = Registry();
  const auto entry = registry.find(name);
  return entry == registry.end() ? nullptr : entry->second.get();
}

Filter* FindFilterByKey(ActionKey key) {
  if (key.IsNull()) return nullptr;
  for (const auto& [name, filter] : Registry()) {
    ActionKey own;
    if (filter->GetKey(own) == key) return filter.get();
  }
  return nullptr;
}

void ForEachFilter(FilterVisitor& visitor) {
  for (const auto& [name, filter] : Registry()) visitor.Visit(*filter);
}

size_t CountFilters() { return Registry().size(); }

void FilterInit::Terminate() {
  // Deleting in name order, before the map lets go of the nodes.
  FilterMap& registry = Registry();
  for (auto& [name, filter] : registry) filter.reset();
  registry.clear();
}

}  // namespace gvf::Teluvar
