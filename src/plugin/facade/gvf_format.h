#pragma once

#include <optional>
#include <vector>

#include "document/layers/layer_name.h"
#include "document/settings/layer_settings.h"
#include "format/library/cw_galvorine_format.h"

namespace gvf::TXQ {

// The one door through which the plug-in reaches a document: those operations of the format
// library's front that it may use, described there. Failures pass through unchanged.
class GVFFormat final : private CWGalvorineFormat {
  using Front = CWGalvorineFormat;

 public:
  using Front::Front;

  // --- The image
  using Front::GetBitsPerSample;
  using Front::GetBytesPerPixel;
  using Front::GetChannelCount;
  using Front::GetColorChannelCount;
  using Front::GetColumns;
  using Front::GetExtraChannelCount;
  using Front::GetHeaderSummary;
  using Front::GetHorizontalResolution;
  using Front::GetHostMode;
  using Front::GetMode;
  using Front::GetPlaneCount;
  using Front::GetRows;
  using Front::GetStoredDepth;
  using Front::GetVerticalResolution;
  using Front::HasLayers;
  using Front::MergedHasTransparency;

  // --- The composite
  using Front::IsCompositeComputed;
  using Front::ReadPlanes;
  using Front::ReadStoredPlanesOnce;

  enum class CompositingMode : int32_t { kComputed = 1, kStored = 2 };
  CompositingMode GetCompositingMode() const {
    return IsCompositeComputed() ? CompositingMode::kComputed : CompositingMode::kStored;
  }
  void SetUseStoredComposite(bool use) { SetFastComposite(use); }
  bool CanUseStoredComposite() { return IsStoredCompositeReal(); }

  // --- Resources
  using Front::EnumerateResources;
  using Front::GetDuotoneAltColors;
  using Front::GetICCProfileSize;
  using Front::GetResourceSize;
  using Front::GetSpotAltColors;
  using Front::ReadICCProfile;
  using Front::ReadResource;

  // Empty when there is none.
  std::vector<uint8_t> GetResourceBytes(ResourceID id);
  bool HasSpotAlternateColours() const { return GetSpotAltColors().IsLoaded(); }

  // The file's stream, standing at the colour-mode data, which must have `size` bytes or more.
  SReadStream& GetDuotoneData(uint32_t size);

  // --- Layers
  using Front::EnsureDocument;
  using Front::GetBlendMode;
  using Front::GetEnclosingGroupID;
  using Front::GetLayerCount;
  using Front::GetLayerDepth;
  using Front::GetLayerIDAt;
  using Front::GetLayerKind;
  using Front::GetLayerName;
  using Front::GetLayerNameByID;
  using Front::GetLayerPosition;
  using Front::GetOpacity;
  using Front::GetSectionType;
  using Front::HasActiveEffects;
  using Front::HasLayerMask;
  using Front::HasVectorMask;
  using Front::IsAdjustmentLayer;
  using Front::IsClipped;
  using Front::IsFillLayer;
  using Front::IsInGroup;
  using Front::IsLayerEmpty;
  using Front::IsLayerMaskEnabled;
  using Front::IsLayerMaskLinked;
  using Front::IsLayerVisibleAt;
  using Front::IsSectionDivider;
  using Front::IsVectorMaskEnabled;
  using Front::IsVisible;
  using Front::SetBlendMode;
  using Front::SetLayerMaskEnabled;
  using Front::SetLayerMaskLinked;
  using Front::SetOpacity;
  using Front::SetVectorMaskEnabled;
  using Front::SetVisible;

  // --- Comps
  using Front::ApplyComp;
  using Front::ApplyCompVisibility;
  using Front::GetCompComment;
  using Front::GetCompCount;
  using Front::GetCompID;
  using Front::GetCompName;
  using Front::GetLastAppliedComp;

  // All that a comp can change in the loaded document, so that it can be put back.
  struct LayerStates {
    std::vector<LayerSettings> settings;  // By position.
    // Given other settings, a background becomes an ordinary layer and loses its name.
    std::optional<LayerName> backgroundName;
  };
  LayerStates SaveLayerStates();
  void RestoreLayerStates(const LayerStates& states);

  // --- Extra channels
  using Front::FindChannelIndex;
  using Front::GetChannelInfo;
  using Front::GetChannelName;
  using Front::GetDocChannelCount;
  using Front::NewChannelID;
  using Front::ReadChannelPixels;
  using Front::RemoveChannel;
  using Front::SetChannelInfo;
  using Front::SetChannelName;
  using Front::WriteChannelPixels;

  // --- Writing
  using Front::AddLayer;
  using Front::BeginGroup;
  using Front::BeginLayerPixels;
  using Front::BeginMergedImage;
  using Front::BeginWrite;
  using Front::EndGroup;
  using Front::EndLayer;
  using Front::EndMergedImage;
  using Front::ReadNextPlanes;
  using Front::SelectLayerPlaneWriter;
  using Front::SelectMergedPlaneWriter;
  using Front::WriteDocument;
  using Front::WriteDocumentTo;
};

}  // namespace gvf::TXQ
