// The built-in filters as the registry sees them: an adapter that answers for one description by
// turning an image into a filter record, running the description's command over it and storing
// the filtered channels, and the core component that registers one adapter per description.

#pragma once

#include <functional>
#include <memory>

#include "filters/builtin/filter_command.h"
#include "filters/builtin/filter_description.h"
#include "filters/builtin/filter_registry.h"
#include "foundation/startup/initializer.h"

namespace gvf {

// Handed each description that a catalogue creates.
class TFilterEnumerator {
 public:
  virtual ~TFilterEnumerator() = default;
  virtual void AddFilter(std::unique_ptr<TFilter> description) = 0;
};

class BuiltInFilter : public Teluvar::Filter {
 public:
  explicit BuiltInFilter(std::unique_ptr<TFilter> description);

  void Apply(const TActionDescriptor& parameters, const GRect& sourceArea,
             const Teluvar::ImageTileArray& source, const GRect& destinationArea,
             Teluvar::ImageTileArray& destination, bool editTransparency, TiledChannel* selection,
             const SharedColor& foreground, const SharedColor& background, const GRect& reference,
             GRect& changedArea, LProgressScope* parent) override;
  // False for an empty area or an image without a visible pixel, before the description is asked.
  bool CanApply(const GRect& area, const Teluvar::ImageTileArray& pixels, bool editTransparency,
                TiledChannel* selection, const GRect& reference) override;
  void Reserved(int32_t /*first*/, int32_t /*second*/) override {}
  void GetDefaultDescriptor(TActionDescriptor& out) override;
  bool ModeFourMaskBit() override;
  ActionKey& GetKey(ActionKey& out) override { return description_->GetKey(out); }
  UnicodeString& GetName(UnicodeString& out) override { return description_->GetName(out); }
  bool AppliesToLabColor() override { return description_->GetLabColorFlag(); }

  const TFilter& Description() const { return *description_; }

 private:
  std::unique_ptr<TFilter> description_;
};

// The record of one apply: every colour channel a target, the planes copies of the image's.
FilterRecord MakeFilterRecord(const GRect& area, const GRect& reference,
                              const Teluvar::ImageTileArray& pixels, bool editTransparency,
                              TiledChannel* selection, const SharedColor& foreground,
                              const SharedColor& background);

// Wraps each description in an adapter and registers it; one refused for its name is deleted.
class BuiltinFilterAdder : public TFilterEnumerator {
 public:
  void AddFilter(std::unique_ptr<TFilter> description) override;
};

// Creates descriptions and hands each to the enumerator.
using FilterCatalogue = std::function<void(TFilterEnumerator&)>;

// Registers the catalogue's filters at every core start; the registry's own initializer, made
// before it, deletes them at the stop.
class BuiltinFilterAdderInit : public SInitializer {
 public:
  explicit BuiltinFilterAdderInit(FilterCatalogue catalogue);
  void Initialize() override;
  void Terminate() override {}

 private:
  FilterCatalogue catalogue_;
};

}  // namespace gvf
