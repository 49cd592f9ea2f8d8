#pragma once

// The table of every blend, coverage and matte loop. Call through it:
//
//   kBlendLoops.blendNormalMasked8(src, dst, mask, rows, cols, srcRowBytes, dstRowBytes, ...);
//
// A name ends with the depth of the samples; a mask has the same depth unless the name says Mask8.
// The block loops named Plane8 are the drivers of the blend modes: they take shortcuts for constant
// colours and hand adjacent samples to a direct loop, and all else to the mode's Generic8 loop.
//
// The loops keep no state, allocate nothing and throw nothing. Only the dissolve masks need the
// core to be started, for its noise table.

#include <cstdint>

#include "pixels/blend/blend_loop_forms.h"
#include "pixels/blend/blend_loop_params.h"

namespace gvf {

// The order of the fields is published through Gestalt; the comments give the slot numbers.
struct BlendLoopTable {
  VersionQuery blendLoopTableVersion;               // 0
  ScaleLoop<uint8_t> scaleByConstant8;              // 1
  MaskedLoop<uint8_t> blendNormalMasked8;           // 2
  ColorLoop<uint8_t> blendNormalColorMasked8;       // 3
  RGBColorLoop<uint8_t> blendNormalColorMasked8x3;  // 4
  FourColorLoop blendNormalColorMasked8x4;          // 5
  MaskedBitLoop copyBitsMasked;                     // 6: where the mask is at least 128
  MaskedLoop<uint8_t> blendDarkenMasked8;           // 7
  ColorLoop<uint8_t> blendDarkenColorMasked8;       // 8
  MaskedBitLoop darkenBitsMasked;                   // 9: copies only set (black) bits

  MaskedLoop<uint8_t> blendLightenMasked8;           // 10
  ColorLoop<uint8_t> blendLightenColorMasked8;       // 11
  MaskedBitLoop lightenBitsMasked;                   // 12: copies only clear (white) bits
  RGBMaskedLoop<uint8_t> blendColorRGBMasked8;       // 13
  RGBColorLoop<uint8_t> blendColorRGBColorMasked8;   // 14
  RGBLoop<uint8_t> blendColorRGB8;                   // 15
  RGBMaskedLoop<uint8_t> blendHueRGBMasked8;         // 16
  RGBColorLoop<uint8_t> blendHueRGBColorMasked8;     // 17
  RGBLoop<uint8_t> blendHueRGB8;                     // 18
  RGBMaskedLoop<uint8_t> blendLuminosityRGBMasked8;  // 19

  RGBColorLoop<uint8_t> blendLuminosityRGBColorMasked8;  // 20
  RGBLoop<uint8_t> blendLuminosityRGB8;                  // 21
  MaskedLoop<uint8_t> blendMultiplyMasked8;              // 22
  ColorLoop<uint8_t> blendMultiplyColorMasked8;          // 23
  PlaneLoop<uint8_t> multiplyPlanes8;                    // 24
  MaskedLoop<uint8_t> blendScreenMasked8;                // 25
  ColorLoop<uint8_t> blendScreenColorMasked8;            // 26
  PlaneLoop<uint8_t> screenPlanes8;                      // 27
  PlaneLoop<uint8_t> maxPlanes8;                         // 28
  PlaneLoop<uint8_t> minPlanes8;                         // 29

  MaskedLoop<uint8_t> copyWhereMaskHigh8;         // 30: where the mask is at least 128
  ColorLoop<uint8_t> fillWhereMaskHigh8;          // 31: where the mask is at least 128
  DissolveLoop<uint8_t> dissolveMask8;            // 32
  ToneLoop<uint8_t> blendDodgeHMasked8;           // 33
  ToneLoop<uint8_t> blendBurnSMasked8;            // 34
  ToneLoop<uint8_t> blendDodgeMMasked8;           // 35
  ToneLoop<uint8_t> blendBurnMMasked8;            // 36
  LabMaskedLoop<uint8_t> blendHueLabMasked8;      // 37
  LabColorLoop<uint8_t> blendHueLabColorMasked8;  // 38
  LabLoop<uint8_t> blendHueLab8;                  // 39

  OpacityLoop<uint8_t> blendNormalOpacity8;             // 40: takes 255 minus the opacity
  PlaneLoop<uint8_t> differencePlanes8;                 // 41
  ScaledArithmeticLoop<uint8_t> addPlanesScaled8;       // 42
  ScaledArithmeticLoop<uint8_t> subtractPlanesScaled8;  // 43: dst - src
  PlaneLoop<uint8_t> xorPlanes8;                        // 44
  RGBMaskedLoop<uint8_t> blendSaturationRGBMasked8;     // 45
  LabMaskedLoop<uint8_t> mixSaturationLab8;             // 46
  MaskedLoop<uint8_t> blendOverlayMasked8;              // 47
  ColorLoop<uint8_t> blendOverlayColorMasked8;          // 48
  PlaneLoop<uint8_t> overlayPlanes8;                    // 49

  MaskedLoop<uint8_t> blendHardLightMasked8;      // 50
  ColorLoop<uint8_t> blendHardLightColorMasked8;  // 51
  PlaneLoop<uint8_t> hardLightPlanes8;            // 52
  CoverageLoop<uint8_t> uniteCoverage8;  // 53: union; the mask becomes its own share of that
  CoverageLoop<uint8_t> clearCoverage8;  // 54: the mask then marks the emptied pixels
  MaskedOpacityLoop<uint8_t> blendNormalMaskedOpacity8;  // 55
  OpacityLoop<uint8_t> blendMultiplyOpacity8;            // 56
  OpacityLoop<uint8_t> blendScreenOpacity8;              // 57
  OpacityLoop<uint8_t> blendOverlayOpacity8;             // 58
  OpacityLoop<uint8_t> blendHardLightOpacity8;           // 59

  RGBToneLoop<uint8_t> desaturateRGB8;            // 60
  RGBToneLoop<uint8_t> saturateRGB8;              // 61
  ToneLoop<uint8_t> desaturatePlaneMask8;         // 62
  LabToneLoop<uint8_t> saturateLab8;              // 63
  PlaneLoop<uint8_t> dividePlanes8;               // 64: dst / src
  MatteLoop<uint8_t> unpremultiplyBlack8;         // 65
  MatteLoop<uint8_t> unpremultiplyWhite8;         // 66
  MatteLoop<uint8_t> unpremultiplyGray8;          // 67
  MaskedLoop<uint8_t> blendSoftLightMasked8;      // 68
  ColorLoop<uint8_t> blendSoftLightColorMasked8;  // 69

  PlaneLoop<uint8_t> softLightPlanes8;              // 70
  OpacityLoop<uint8_t> blendSoftLightOpacity8;      // 71
  MaskedCoverageLoop<uint8_t> mergeUnderCoverage8;  // 72: the mask becomes src's share
  MaskedLoop<uint8_t> mixTowardSource8;             // 73: the mask keeps dst
  MatteLoop<uint8_t> premultiplyBlack8;             // 74
  MatteLoop<uint8_t> premultiplyWhite8;             // 75
  MatteLoop<uint8_t> premultiplyGray8;              // 76
  BlockLoop blendNormalPlane8;                      // 77
  BlockLoop blendMultiplyPlane8;                    // 78
  BlockLoop blendScreenPlane8;                      // 79

  BlockLoop blendOverlayPlane8;         // 80
  BlockLoop blendHardLightPlane8;       // 81
  BlockLoop blendSoftLightPlane8;       // 82
  BlockLoop blendDifferencePlane8;      // 83
  BlockLoop blendDarkenPlane8;          // 84
  BlockLoop blendLightenPlane8;         // 85
  BlockLoop blendDissolvePlane8;        // 86: thresholds the weight; dissolveMask8 makes the noise
  BlockLoop toneDodgeHighlightsPlane8;  // 87
  BlockLoop toneDodgeMidtonesPlane8;    // 88
  BlockLoop toneDodgeShadowsPlane8;     // 89

  BlockLoop toneBurnHighlightsPlane8;         // 90
  BlockLoop toneBurnMidtonesPlane8;           // 91
  BlockLoop toneBurnShadowsPlane8;            // 92
  BlockLoop blendSaturatePlane8;              // 93: hard light of dst with itself
  BlockLoop blendDesaturatePlane8;            // 94: toward 128
  PlaneLoop<uint8_t> setOpaqueWhereZero8;     // 95: dst is 255 where src is 0
  CoverageLoop<uint8_t> mergeCoverage8;       // 96: union; the mask becomes the share that it added
  MultiplyMasksLoop<uint8_t> multiplyMasks8;  // 97
  RangeLoop<uint8_t, uint8_t> blendIfCurve8;  // 98
  GrayRangeLoop<uint8_t, uint8_t> blendIfGrayCurve8;  // 99

  GrayKRangeLoop<uint8_t, uint8_t> blendIfGrayKCurve8;            // 100
  BlockLoop blendTable8;                                          // 101
  InvertibleStridedLoop multiplyMaskStrided8;                     // 102
  StridedLoop<uint8_t> divideByMask8;                             // 103: src is the mask
  StridedLoop<uint8_t> divideByMaskGray8;                         // 104: src is the mask
  StridedLoop<uint8_t> divideByMaskWhite8;                        // 105: src is the mask
  FillWhereZeroLoop<uint8_t> fillWhereZero8;                      // 106
  RangeUnderLoop<uint8_t, uint8_t> blendIfCurveUnder8;            // 107
  GrayRangeUnderLoop<uint8_t, uint8_t> blendIfGrayCurveUnder8;    // 108
  GrayKRangeUnderLoop<uint8_t, uint8_t> blendIfGrayKCurveUnder8;  // 109

  BlockLoop blendExclusion8;                   // 110
  BlockLoop blendColorDodge8;                  // 111
  BlockLoop blendColorBurn8;                   // 112
  BlockLoop blendAwayFromInverse8;             // 113: moves dst away from 255 - src
  MaskedLoop<uint16_t, uint8_t> maskedLerp16;  // 114: the mask keeps dst
  CombineLoop<uint8_t> softIntersect8;         // 115: between the minimum and the product
  BlockLoop blendNormal16Mask8;                // 116
  BlockLoop blendLighten16Mask8;               // 117
  BlockLoop blendDarken16Mask8;                // 118
  BlockLoop blendDifference16Mask8;            // 119

  BlockLoop blendMultiply16Mask8;                     // 120
  BlockLoop blendScreen16Mask8;                       // 121
  BlockLoop blendHardLight16Mask8;                    // 122
  BlockLoop blendOverlay16Mask8;                      // 123
  BlockLoop blendThreshold16Mask8;                    // 124: src where the weight is at least half
  BlockLoop blendNormalLinear8;                       // 125
  BlockLoop blendNormalLinear16Mask8;                 // 126
  MergeTransparencyLoop<uint8_t> mergeTransparency8;  // 127
  BlockLoop blendLinearDodge8;                        // 128
  BlockLoop blendLinearBurn8;                         // 129

  BlockLoop blendLinearLight8;        // 130
  BlockLoop blendOffsetAdd8;          // 131: adds src - 128; for Lab a and b
  BlockLoop blendLinearDodge16Mask8;  // 132
  BlockLoop blendLinearBurn16Mask8;   // 133
  BlockLoop blendLinearLight16Mask8;  // 134
  BlockLoop blendOffsetAdd16Mask8;    // 135
  BlockLoop blendVividLight8;         // 136
  BlockLoop blendPinLight8;           // 137
  BlockLoop blendPinLight16Mask8;     // 138
  PlaneLoop<uint8_t> steepSumClamp8;  // 139: 4 dst - 3 (full - src)

  BlockLoop blendNormalGeneric8;      // 140
  BlockLoop blendMultiplyGeneric8;    // 141
  BlockLoop blendScreenGeneric8;      // 142
  BlockLoop blendOverlayGeneric8;     // 143
  BlockLoop blendHardLightGeneric8;   // 144
  BlockLoop blendSoftLightGeneric8;   // 145
  BlockLoop blendDifferenceGeneric8;  // 146
  BlockLoop blendDarkenGeneric8;      // 147
  BlockLoop blendLightenGeneric8;     // 148
  BlockLoop blendDissolveGeneric8;    // 149

  BlockLoop toneDodgeHighlightsGeneric8;  // 150
  BlockLoop toneDodgeMidtonesGeneric8;    // 151
  BlockLoop toneBurnMidtonesGeneric8;     // 152
  BlockLoop toneBurnShadowsGeneric8;      // 153
  BlockLoop blendDesaturateGeneric8;      // 154
  BlockLoop blendHardMix8;                // 155
  BlockLoop blendColorDodge16Mask8;       // 156
  BlockLoop blendColorBurn16Mask8;        // 157
  BlockLoop blendExclusion16Mask8;        // 158
  BlockLoop blendVividLight16Mask8;       // 159

  BlockLoop blendHardMix16Mask8;           // 160
  BlockLoop blendSoftLight16Mask8;         // 161
  AddSubtractSetter setAddSubtractParams;  // 162
  BlockLoop blendAddSubtract16Mask8;       // 163
  BlockLoop blendNormal16;                 // 164
  BlockLoop blendLighten16;                // 165
  BlockLoop blendDarken16;                 // 166
  BlockLoop blendDifference16;             // 167
  BlockLoop blendMultiply16;               // 168
  BlockLoop blendScreen16;                 // 169

  BlockLoop blendHardLight16;     // 170
  BlockLoop blendOverlay16;       // 171
  BlockLoop blendThreshold16;     // 172: src where the weight is at least half
  BlockLoop blendNormalLinear16;  // 173
  BlockLoop blendLinearDodge16;   // 174
  BlockLoop blendLinearBurn16;    // 175
  BlockLoop blendLinearLight16;   // 176
  BlockLoop blendOffsetAdd16;     // 177
  BlockLoop blendPinLight16;      // 178
  BlockLoop blendColorDodge16;    // 179

  BlockLoop blendColorBurn16;       // 180
  BlockLoop blendExclusion16;       // 181
  BlockLoop blendVividLight16;      // 182
  BlockLoop blendHardMix16;         // 183
  BlockLoop blendSoftLight16;       // 184
  BlockLoop blendAddSubtract16;     // 185
  BlockLoop toneDodgeHighlights16;  // 186
  BlockLoop toneDodgeMidtones16;    // 187
  BlockLoop toneDodgeShadows16;     // 188
  BlockLoop toneBurnHighlights16;   // 189

  BlockLoop toneBurnMidtones16;            // 190
  BlockLoop toneBurnShadows16;             // 191
  CoverageLoop<uint16_t> uniteCoverage16;  // 192: union; the mask becomes its own share of that
  CoverageLoop<uint16_t> clearCoverage16;  // 193: the mask then marks the emptied pixels
  ScaleLoop<uint16_t> scaleByConstant16;   // 194
  PlaneLoop<uint16_t> multiplyPlanes16;    // 195
  MultiplyMasksLoop<uint16_t> multiplyMasks16;        // 196
  PlaneLoop<uint16_t> minPlanes16;                    // 197
  MaskedCoverageLoop<uint16_t> mergeUnderCoverage16;  // 198: the mask becomes src's share
  CoverageLoop<uint16_t> mergeCoverage16;  // 199: union; the mask becomes the share that it added

  RGBMaskedLoop<uint16_t> blendColorRGBMasked16;           // 200
  RGBColorLoop<uint16_t> blendColorRGBColorMasked16;       // 201
  RGBLoop<uint16_t> blendColorRGB16;                       // 202
  RGBMaskedLoop<uint16_t> blendHueRGBMasked16;             // 203
  RGBColorLoop<uint16_t> blendHueRGBColorMasked16;         // 204
  RGBLoop<uint16_t> blendHueRGB16;                         // 205
  RGBMaskedLoop<uint16_t> blendLuminosityRGBMasked16;      // 206
  RGBColorLoop<uint16_t> blendLuminosityRGBColorMasked16;  // 207
  RGBLoop<uint16_t> blendLuminosityRGB16;                  // 208
  RGBMaskedLoop<uint16_t> blendSaturationRGBMasked16;      // 209

  LabMaskedLoop<uint16_t> mixSaturationLab16;       // 210
  LabMaskedLoop<uint16_t> blendHueLabMasked16;      // 211
  LabColorLoop<uint16_t> blendHueLabColorMasked16;  // 212
  LabLoop<uint16_t> blendHueLab16;                  // 213
  RGBToneLoop<uint16_t> saturateRGB16;              // 214
  RGBToneLoop<uint16_t> desaturateRGB16;            // 215
  LabToneLoop<uint16_t> saturateLab16;              // 216
  MatteLoop<uint16_t> unpremultiplyBlack16;         // 217
  MatteLoop<uint16_t> unpremultiplyGray16;          // 218
  MatteLoop<uint16_t> unpremultiplyWhite16;         // 219

  MatteLoop<uint16_t> premultiplyBlack16;               // 220
  MatteLoop<uint16_t> premultiplyGray16;                // 221
  MatteLoop<uint16_t> premultiplyWhite16;               // 222
  FillWhereZeroLoop<uint16_t> fillWhereZero16;          // 223
  CombineLoop<uint16_t> softIntersect16;                // 224: between the minimum and the product
  MergeTransparencyLoop<uint16_t> mergeTransparency16;  // 225
  ThresholdLoop<uint8_t> threshold8;                    // 226
  ThresholdLoop<uint16_t> threshold16;                  // 227
  RangeLoop<uint16_t, int16_t> blendIfRange16;          // 228
  GrayRangeLoop<uint16_t, int16_t> blendIfGrayRange16;  // 229

  GrayKRangeLoop<uint16_t, int16_t> blendIfGrayKRange16;            // 230
  RangeUnderLoop<uint16_t, int16_t> blendIfRangeUnder16;            // 231
  GrayRangeUnderLoop<uint16_t, int16_t> blendIfGrayRangeUnder16;    // 232
  GrayKRangeUnderLoop<uint16_t, int16_t> blendIfGrayKRangeUnder16;  // 233
  PlaneLoop<uint16_t> steepSumClamp16;                              // 234: 4 dst - 3 (full - src)
  DissolveLoop<uint16_t> dissolveMask16;                            // 235
  MaskedLoop<uint16_t> blendNormalMasked16;                         // 236
  RGBColorLoop<uint8_t> blendSaturationRGBColorMasked8;             // 237
  RGBColorLoop<uint16_t> blendSaturationRGBColorMasked16;           // 238
  PosterizeLoop posterize16;                                        // 239

  ColorLoop<uint16_t> blendNormalColorMasked16;    // 240
  LabColorLoop<uint8_t> mixSaturationColorLab8;    // 241
  LabColorLoop<uint16_t> mixSaturationColorLab16;  // 242
  ToneLoop<uint16_t> desaturatePlaneMask16;        // 243
  BlockLoop blendDesaturate16;                     // 244
  BlockLoop blendSaturate16;                       // 245
  PlaneLoop<uint16_t> maxPlanes16;                 // 246
  MattePixelsLoop<uint8_t> matteWhiteXRGB8;        // 247
  MattePixelsLoop<uint8_t> matteWhiteXLab8;        // 248
  MatteRowLoop<uint8_t> matteWhiteQuad8;           // 249: four samples a pixel

  MatteRowLoop<uint8_t> matteWhitePlane8;                  // 250
  StridedLoop<uint8_t> scaleMaskByPlaneStrided8;           // 251
  MatteIntoRowLoop matteWhiteInterleaved8;                 // 252
  MatteIntoRowLoop matteBlackInterleaved8;                 // 253
  MatteIntoRowLoop matteGrayInterleaved8;                  // 254
  ScaleChannelsLoop scaleChannels16;                       // 255
  MaskedOpacityLoop<uint16_t> blendNormalMaskedOpacity16;  // 256
  OpacityLoop<uint16_t> blendMultiplyOpacity16;            // 257
  OpacityLoop<uint16_t> blendScreenOpacity16;              // 258
  PlaneLoop<uint16_t> screenPlanes16;                      // 259

  MaskedLoop<uint16_t> blendMultiplyMasked16;             // 260
  MaskedLoop<uint16_t> blendScreenMasked16;               // 261
  ScaledArithmeticLoop<uint16_t> subtractPlanesScaled16;  // 262: dst - src
  MattePixelsLoop<uint16_t> matteWhiteXRGB16;             // 263
  MattePixelsLoop<uint16_t> matteWhiteXLab16;             // 264
  MatteRowLoop<uint16_t> matteWhiteQuad16;                // 265: four samples a pixel
  MatteRowLoop<uint16_t> matteWhitePlane16;               // 266
  StridedLoop<uint16_t> scaleMask16ByPlaneStrided8;       // 267
  MattePixelsLoop<float> matteWhiteXRGBFloat;             // 268
  MatteRowLoop<float> matteWhitePlaneFloat;               // 269

  StridedLoop<float> multiplyPlaneFloatByMask8;  // 270
  MatteLoop<float> premultiplyBlackFloat;        // 271
  MaskedLoop<float, uint8_t> maskedLerpFloat;    // 272: the mask keeps dst
  FloatBlockLoop blendNormalFloat;               // 273
  ScaleLoop<float> scaleByConstantFloat;         // 274
  FloatBlockLoop blendMultiplyFloat;             // 275
  FloatBlockLoop blendDifferenceFloat;           // 276
  FloatBlockLoop blendLightenFloat;              // 277
  FloatBlockLoop blendDarkenFloat;               // 278
  FloatBlockLoop blendLinearDodgeFloat;          // 279

  MultiplyMasksLoop<float> multiplyMasksFloat;  // 280
  ThresholdLoop<float> thresholdFloat;          // 281
  MatrixLoop transformThreeFloat;               // 282
};

extern const BlendLoopTable kBlendLoops;

}  // namespace gvf
