/*
 * Holds the compositing switches in one object shared by the whole process, which the getters read
 * and the setters change.
 */
#include "pixels/blend/composite_options.h"

namespace gvf {
namespace {

// These defaults are also what a reset restores.
struct CompositeOptions {
  bool layerMasks = true;
  bool vectorMasks = true;
  bool opacity = true;
  bool opacityWithFill = true;
  // Kept as given, so a value of 2 reads back as 2.
  uint8_t effectsAndFills = 1;
};

// Initialised at compile time, so code that runs during static initialisation already sees the
// defaults.
constinit CompositeOptions options;

}  // namespace

bool GetCompositeLayerMasks() { return options.layerMasks; }
void SetCompositeLayerMasks(bool on) { options.layerMasks = on; }

bool GetCompositeVectorMasks() { return options.vectorMasks; }
void SetCompositeVectorMasks(bool on) { options.vectorMasks = on; }

bool GetCompositeOpacity() { return options.opacity; }
void SetCompositeOpacity(bool on) { options.opacity = on; }

bool GetCompositeOpacityWithFill() { return options.opacityWithFill; }
void SetCompositeOpacityWithFill(bool on) { options.opacityWithFill = on; }

uint8_t GetCompositeOptionByte() { return options.effectsAndFills; }
void SetCompositeOptionByte(uint8_t value) { options.effectsAndFills = value; }

void ResetCompositeOptions() { options = {}; }

}  // namespace gvf
