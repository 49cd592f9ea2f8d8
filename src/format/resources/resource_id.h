#pragma once

#include <cstdint>

#include "style/blend_keys.h"  // kEditorSignature, which all of these carry.

namespace gvf {

// What an image resource holds. Any other number may occur in a file as well.
enum class ResourceID : int16_t {
  kResolution = 1005,
  kChannelNames = 1006,
  kChannelDisplayInfo = 1007,
  kTargetLayer = 1024,
  kLayerGroups = 1026,
  kCaptionRecord = 1028,
  kOriginalThumbnail = 1031,
  kGuides = 1032,
  kOldThumbnail = 1033,
  kThumbnail = 1036,
  kGlobalAngle = 1037,
  kICCProfile = 1039,
  kUntaggedFlag = 1041,
  kEffectsVisible = 1042,
  kUnicodeChannelNames = 1045,
  kColorTableCount = 1046,
  kTransparentIndex = 1047,
  kGlobalAltitude = 1049,
  kSlices = 1050,
  kChannelIDs = 1053,
  kURLList = 1054,
  kHTMLSnippets = 1056,
  kVersionInfo = 1057,
  kEXIFData = 1058,
  kMetadata = 1060,
  kLayerComps = 1065,
  kDuotoneAltColors = 1066,
  kSpotAltColors = 1067,
  kSelectedLayers = 1069,
  kLayerGroupsEnabled = 1072,
  kFirstPath = 2000,
  kLastPath = 2998,
  kClippingPathName = 2999,
  kFirstPlugin = 4000,
  kLastPlugin = 4999,
};

}  // namespace gvf
