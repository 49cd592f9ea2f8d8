#include "pixels/blend/composite_options.h"

namespace gvf {
namespace {

struct CompositeOptions {
  bool layerMasks = true;
  bool vectorMasks = true;
  bool opacity = true;
  bool opacityWithFill = true;
  uint8_t effectsAndFills = 1;
};

constinit CompositeOptions options;

}  // namespace

bool GetCompositeOptionBit0() { return options.layerMasks; }
void SetCompositeOptionBit0(bool on) { options.layerMasks = on; }

bool GetCompositeOptionBit1() { return options.vectorMasks; }
void SetCompositeOptionBit1(bool on) { options.vectorMasks = on; }

bool GetCompositeOptionBit2() { return options.opacity; }
void SetCompositeOptionBit2(bool on) { options.opacity = on; }

bool GetCompositeOptionBit3() { return options.opacityWithFill; }
void SetCompositeOptionBit3(bool on) { options.opacityWithFill = on; }

uint8_t GetCompositeOptionByte() { return options.effectsAndFills; }
void SetCompositeOptionByte(uint8_t value) { options.effectsAndFills = value; }

void ResetCompositeOptions() { options = {}; }

}  // namespace gvf
