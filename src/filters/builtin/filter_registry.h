// The directory of the filters that the core offers, by name. It lives from a core start to the
// next stop: the stop deletes every filter it holds, so that the next start registers a fresh set.

#pragma once

#include <cstdint>
#include <memory>

#include "foundation/geometry/rect.h"
#include "foundation/startup/initializer.h"
#include "foundation/text/unicode_string.h"
#include "streams/descriptors/action_key.h"

namespace gvf {

class LProgressScope;
class SharedColor;
class TActionDescriptor;
class TiledChannel;

namespace Teluvar {

class ImageTileArray;

// A filter that a caller may apply to the pixels of an image.
class Filter {
 public:
  Filter() = default;
  virtual ~Filter() = default;
  Filter(const Filter&) = delete;
  Filter& operator=(const Filter&) = delete;

  // Filters `sourceArea` of `source` with `parameters` and stores the result in `destinationArea`
  // of `destination`, scaled when the two differ in size. `changedArea` receives what the filter
  // may have changed. A failure leaves `destination` as it was.
  virtual void Apply(const TActionDescriptor& parameters, const GRect& sourceArea,
                     const ImageTileArray& source, const GRect& destinationArea,
                     ImageTileArray& destination, bool editTransparency, TiledChannel* selection,
                     const SharedColor& foreground, const SharedColor& background,
                     const GRect& reference, GRect& changedArea, LProgressScope* parent) = 0;
  virtual bool CanApply(const GRect& area, const ImageTileArray& pixels, bool editTransparency,
                        TiledChannel* selection, const GRect& reference) = 0;
  virtual void Reserved(int32_t first, int32_t second) = 0;
  // An empty descriptor of the filter's class, holding the filter's default parameters.
  virtual void GetDefaultDescriptor(TActionDescriptor& out) = 0;
  // Whether, with the transparency filtered, an empty transparency is let through.
  virtual bool ModeFourMaskBit() = 0;
  // The class of the filter's parameter descriptors.
  virtual ActionKey& GetKey(ActionKey& out) = 0;
  // The name under which the filter is registered.
  virtual UnicodeString& GetName(UnicodeString& out) = 0;
  virtual bool AppliesToLabColor() = 0;
};

// Told of each registered filter, in name order.
class FilterVisitor {
 public:
  virtual ~FilterVisitor() = default;
  virtual void Visit(Filter& filter) = 0;
};

// The first filter registered under a name stays: a later one is refused, and deleted, and the
// answer is false.
bool RegisterFilter(std::unique_ptr<Filter> filter);
// Removes the entry under the filter's name, whichever filter it holds, and hands that back.
std::unique_ptr<Filter> UnregisterFilter(Filter& filter);
// Null when there is none.
Filter* FindFilterByName(const UnicodeString& name);
// The first filter in name order whose key is `key`; never one whose key is null.
Filter* FindFilterByKey(ActionKey key);
void ForEachFilter(FilterVisitor& visitor);
size_t CountFilters();

// Ties the registry to the core: a stop deletes every registered filter and empties it.
class FilterInit : public SInitializer {
 public:
  FilterInit() : SInitializer(0) {}
  void Initialize() override {}
  void Terminate() override;
};

}  // namespace Teluvar
}  // namespace gvf
