// Settings that only one kind of layer has, yet that travel with its LayerSettings into animation
// frames, comps and difference descriptors.

#pragma once

#include <memory>

#include "streams/descriptors/action_descriptor.h"

namespace gvf {
namespace Teluvar {

class LayerSpecificSettings {
 public:
  // Recognises the descriptors of one kind of settings.
  class Handler {
   public:
    // Null for a descriptor of another kind. `current`, which may be null, is what the descriptor
    // is a difference from.
    virtual std::unique_ptr<LayerSpecificSettings> Create(
        const TActionDescriptor& descriptor, const LayerSpecificSettings* current) const = 0;

   protected:
    ~Handler() = default;
  };

  virtual ~LayerSpecificSettings() = default;

  virtual std::unique_ptr<LayerSpecificSettings> Clone() const = 0;
  virtual bool IsEqual(const LayerSpecificSettings& other) const = 0;

  // Becomes the state at `fraction` of the way from `first` to `second`. One of them may be null.
  virtual void MakeInBetween(const LayerSpecificSettings* first,
                             const LayerSpecificSettings* second, double fraction) = 0;

  // Whether having these settings is the same as having none.
  virtual bool IsEqualToNone() const { return false; }
  virtual bool CompareWith(const LayerSpecificSettings& other) const { return IsEqual(other); }

  // Stores what differs from `reference`, which may be null, and answers whether it stored
  // anything.
  virtual bool WriteDescriptor(TActionDescriptor& descriptor,
                               const LayerSpecificSettings* reference) const = 0;

  // The registry does not own its handlers. Unregistering an unknown one does nothing.
  static void RegisterHandler(const Handler& handler);
  static void UnregisterHandler(const Handler& handler);

  // What the first handler that recognises the descriptor makes of it; null when none does.
  static std::unique_ptr<LayerSpecificSettings> CreateFromDescriptor(
      const TActionDescriptor& descriptor, const LayerSpecificSettings* current);

  // Empty when `settings` is null.
  static TActionDescriptor WriteLayerSpecificDifference(const LayerSpecificSettings* settings,
                                                        const LayerSpecificSettings* reference);

  // Whether the two are equal. Null stands for no settings.
  static bool Compare(const LayerSpecificSettings* settings, const LayerSpecificSettings* other);
};

}  // namespace Teluvar

// Keeps a descriptor that no handler recognises, so that it is written back as it came. As its
// meaning is unknown it equals nothing, not even itself.
class DictLayerSpecificSettings final : public Teluvar::LayerSpecificSettings {
 public:
  explicit DictLayerSpecificSettings(const TActionDescriptor& descriptor)
      : descriptor_(descriptor) {}

  std::unique_ptr<LayerSpecificSettings> Clone() const override;
  bool IsEqual(const LayerSpecificSettings&) const override { return false; }
  void MakeInBetween(const LayerSpecificSettings*, const LayerSpecificSettings*, double) override {}
  bool WriteDescriptor(TActionDescriptor& descriptor,
                       const LayerSpecificSettings* reference) const override;

 private:
  TActionDescriptor descriptor_;
};

}  // namespace gvf
