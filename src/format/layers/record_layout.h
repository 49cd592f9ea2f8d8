// What the reader and the writer of layer records agree on.
//
//   record      bounds, channel count, an ID and a length for each channel, blend key, opacity,
//               clipping, flags, a filler byte, the length of the extra data
//   extra data  mask data, blending ranges, the name padded to a multiple of 4, tagged blocks
//   mask data   a length, then as much as that covers of: bounds, default colour, flags, and for a
//               real user mask flags, default colour, bounds
//   block       signature, key, length, data

#pragma once

#include <cstdint>

#include "foundation/bytes/four_cc.h"

namespace gvf::record_layout {

// A record without its channel list and its extra data, and one entry of that list.
inline constexpr int64_t kFixedSize = 34;
inline constexpr int64_t kChannelEntrySize = 6;
inline constexpr int64_t kBlockHeaderSize = 12;
inline constexpr int32_t kMaxNameLength = 255;

// The flags of a record.
inline constexpr uint8_t kTransparencyLocked = 0x01;
inline constexpr uint8_t kHidden = 0x02;
inline constexpr uint8_t kKnowsPixelsFlag = 0x08;
inline constexpr uint8_t kNoPixels = 0x10;
inline constexpr uint8_t kRecordByte = 0x20;

// The flags of a mask.
inline constexpr uint8_t kMaskUnlinked = 0x01;
inline constexpr uint8_t kMaskDisabled = 0x02;
inline constexpr uint8_t kMaskInverted = 0x04;
inline constexpr uint8_t kMaskRendered = 0x08;

// The version of the editor that a layer needs, in tenths.
inline constexpr int32_t kOldestVersion = 50;
inline constexpr int32_t kBlendOptionsVersion = 60;
inline constexpr int32_t kGlobalMasksVersion = 70;

// The keys of the blocks.
inline constexpr uint32_t kEffects = FourCC("lfx2");
inline constexpr uint32_t kLegacyEffects = FourCC("lrFX");
inline constexpr uint32_t kVectorMask = FourCC("vmsk");
inline constexpr uint32_t kSharedPixels = FourCC("shVE");
inline constexpr uint32_t kUnicodeName = FourCC("luni");
inline constexpr uint32_t kLayerID = FourCC("lyid");
inline constexpr uint32_t kNameTag = FourCC("lnsr");
inline constexpr uint32_t kRestrictions = FourCC("brst");
inline constexpr uint32_t kProtection = FourCC("lspf");
inline constexpr uint32_t kLegacyProtection = FourCC("lshp");
inline constexpr uint32_t kFillOpacity = FourCC("iOpa");
inline constexpr uint32_t kBlendClipped = FourCC("clbl");
inline constexpr uint32_t kBlendInterior = FourCC("infx");
inline constexpr uint32_t kKnockout = FourCC("knko");
inline constexpr uint32_t kTransparencyShapes = FourCC("tsly");
inline constexpr uint32_t kLayerMaskGlobal = FourCC("lmgm");
inline constexpr uint32_t kVectorMaskGlobal = FourCC("vmgm");
inline constexpr uint32_t kReferencePoint = FourCC("fxrp");
inline constexpr uint32_t kVersion = FourCC("lyvr");
inline constexpr uint32_t kPlacedContent = FourCC("PlLd");
inline constexpr uint32_t kForeignEffects = FourCC("ffxi");

// Within the shared-pixels block: a version, a count, and for each item a key and a flag.
inline constexpr int32_t kSharedPixelsVersion = 1;
inline constexpr int64_t kSharedItemSize = 5;
inline constexpr uint32_t kSharedColors = FourCC("shtD");
inline constexpr uint32_t kSharedMask = FourCC("usrM");

}  // namespace gvf::record_layout
