#pragma once

#include <cstdint>

namespace gvf {

// How a source colour is combined with the colour beneath it. The numbers are the document model's
// own; files store a four-character key or a descriptor name in their place. A value may lie
// outside this list: an unknown descriptor name reads as kUnknown.
enum class BlendMode : int32_t {
  kUnknown = 0,

  kNormal = 12000,
  kDarken = 12001,
  kLighten = 12002,
  kHue = 12003,
  kSaturation = 12004,
  kColor = 12005,
  kLuminosity = 12006,
  kMultiply = 12007,
  kScreen = 12008,
  kDissolve = 12009,

  // The toning tools. They change the destination by the weight and ignore the source colour.
  kDodgeShadows = 12010,
  kDodgeMidtones = 12011,
  kDodgeHighlights = 12012,
  kBurnShadows = 12013,
  kBurnMidtones = 12014,
  kBurnHighlights = 12015,

  kClear = 12016,
  kOverlay = 12017,
  kHardLight = 12018,
  kSoftLight = 12019,
  kDesaturate = 12020,
  kSaturate = 12021,

  // Replaces colour and transparency under the mask. Internal to compositing: no layer has it.
  kMaskedCopy = 12022,

  kDifference = 12023,
  kExclusion = 12024,
  kColorDodge = 12025,
  kColorBurn = 12026,
  kBehind = 12028,

  // For groups only: the members blend straight into what lies beneath the group.
  kPassThrough = 12032,

  kLinearBurn = 12033,
  kLinearDodge = 12034,
  kLinearLight = 12035,
  kVividLight = 12036,
  kPinLight = 12037,
  kHardMix = 12038,
};

}  // namespace gvf
