// Filters choose the layers on which a walk over the stack acts.

#pragma once

#include <cstdint>

#include "document/image/layer_state.h"
#include "document/layers/layer.h"

namespace gvf {

class CLayerFilterProc {
 public:
  virtual ~CLayerFilterProc() = default;

  virtual bool Matches(const CLayer& layer, int32_t position) const = 0;
  // A filter that says so need not be asked about each layer.
  virtual bool MatchesEverything() const { return false; }
  virtual bool ReservedFlag() const { return false; }
  // Whether a composite of the chosen layers is to neutralise every group, chosen or not.
  virtual bool NeutralizesGroups() const { return false; }
};

class CIncludeAll final : public CLayerFilterProc {
 public:
  bool Matches(const CLayer&, int32_t) const override { return true; }
  bool MatchesEverything() const override { return true; }
};

// `layers` must outlive the filter.
class CIncludeSelected final : public CLayerFilterProc {
 public:
  explicit CIncludeSelected(const LayerState& layers) : layers_(layers) {}

  bool Matches(const CLayer& layer, int32_t) const override {
    return layers_.Contains(layer.GetID());
  }

 private:
  const LayerState& layers_;
};

}  // namespace gvf
