/*
 * Turns descriptors into layer-specific settings by asking registered handlers in turn, and offers
 * null-tolerant helpers for writing and comparing such settings. Handlers share one list for the
 * whole program, and its order decides who answers when several could. Settings kept as a bare
 * descriptor bypass that list and are cloned and written back whole.
 */
#include "document/settings/layer_specific_settings.h"

#include <algorithm>
#include <vector>

namespace gvf {
namespace Teluvar {
namespace {

// Built on the first call, so a handler registered during static initialisation finds the list
// ready. It holds bare pointers, so a handler must be unregistered before it is destroyed.
std::vector<const LayerSpecificSettings::Handler*>& Handlers() {
  static std::vector<const LayerSpecificSettings::Handler*> handlers;
  return handlers;
}

}  // namespace

void LayerSpecificSettings::RegisterHandler(const Handler& handler) {
  Handlers().push_back(&handler);
}

void LayerSpecificSettings::UnregisterHandler(const Handler& handler) {
  const auto entry = std::ranges::find(Handlers(), &handler);
  if (entry != Handlers().end()) Handlers().erase(entry);
}

std::unique_ptr<LayerSpecificSettings> LayerSpecificSettings::CreateFromDescriptor(
    const TActionDescriptor& descriptor, const LayerSpecificSettings* current) {
  for (const Handler* handler : Handlers()) {
    if (auto settings = handler->Create(descriptor, current)) return settings;
  }
  return nullptr;
}

TActionDescriptor LayerSpecificSettings::WriteLayerSpecificDifference(
    const LayerSpecificSettings* settings, const LayerSpecificSettings* reference) {
  TActionDescriptor descriptor;
  if (settings) settings->WriteDescriptor(descriptor, reference);
  return descriptor;
}

bool LayerSpecificSettings::Compare(const LayerSpecificSettings* settings,
                                    const LayerSpecificSettings* other) {
  // Two nulls are equal, while a lone null equals settings that report themselves as none.
  if (!settings) return !other || other->IsEqualToNone();
  return other ? settings->CompareWith(*other) : settings->IsEqualToNone();
}

}  // namespace Teluvar

std::unique_ptr<Teluvar::LayerSpecificSettings> DictLayerSpecificSettings::Clone() const {
  return std::make_unique<DictLayerSpecificSettings>(descriptor_);
}

bool DictLayerSpecificSettings::WriteDescriptor(TActionDescriptor& descriptor,
                                                const LayerSpecificSettings*) const {
  descriptor = descriptor_;
  return true;
}

}  // namespace gvf
