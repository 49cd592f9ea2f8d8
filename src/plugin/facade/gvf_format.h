#pragma once

#include <vector>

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

  // --- Writing
  using Front::AddStreamedLayer;
  using Front::BeginLayerPixels;
  using Front::BeginMergedImage;
  using Front::BeginStreamedWrite;
  using Front::EndLayer;
  using Front::EndMergedImage;
  using Front::ReadNextPlanes;
  using Front::SelectLayerPlaneWriter;
  using Front::SelectMergedPlaneWriter;
};

}  // namespace gvf::TXQ
