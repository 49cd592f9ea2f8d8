/*
 * Describes an open document to the host through tags and the host's optional interfaces. Figures,
 * colour profile, visible layer names and metadata go over whether or not only a preview is
 * wanted. Between them comes either the thumbnail or the full set, which runs from resources to
 * extra planes to inks. A host object without the interface for layers or inks simply does not get
 * them.
 */
#include "plugin/attributes/image_attributes.h"

#include "host/sdk/gv_resources.h"
#include "host/sdk/layer_list.h"
#include "plugin/attributes/extra_planes.h"
#include "plugin/attributes/host_inks.h"
#include "plugin/attributes/host_resources.h"
#include "plugin/attributes/tags.h"

namespace gvf {
namespace {

// Whatever is not named here counts as gray, bitmap included.
ImageColorModel ColorModelOf(ImageMode hostMode) {
  switch (hostMode) {
    case ImageMode::kRGB:
      return ImageColorModel::kRGB;
    case ImageMode::kCMYK:
      return ImageColorModel::kCMYK;
    case ImageMode::kLab:
      return ImageColorModel::kLab;
    default:
      return ImageColorModel::kGray;
  }
}

void SetFigures(const TXQ::GVFFormat& format, const PlaneLayout& layout,
                IImageAttributes& attributes) {
  SetNumberTag(attributes, ImageTag::kWidth, format.GetColumns());
  SetNumberTag(attributes, ImageTag::kHeight, format.GetRows());
  SetNumberTag(attributes, ImageTag::kPlaneCount, layout.GetPlaneCount());
  SetNumberTag(attributes, ImageTag::kBitsPerPlane, format.GetBitsPerSample());
  // A float document is always computed, whatever the user chose.
  if (format.IsCompositeComputed() && format.GetStoredDepth() != 32) {
    // Set only to say no: when the stored composite is used, the tag is absent rather than true.
    SetFlagTag(attributes, ImageTag::kCompositeIsStored, false, /*transient=*/true);
  }
  const ImageMode mode = format.GetHostMode();
  if (mode == ImageMode::kBitmap) SetFlagTag(attributes, ImageTag::kSetBitIsBlack, true);
  SetNumberTag(attributes, ImageTag::kColorModel, ColorModelOf(mode));
  SetNumberTag(attributes, ImageTag::kResolutionUnit, kResolutionPerInch);
  SetNumberTag(attributes, ImageTag::kHorizontalResolution, format.GetHorizontalResolution());
  SetNumberTag(attributes, ImageTag::kVerticalResolution, format.GetVerticalResolution());
}

// Visible layers named Sky and Sea give the 8 bytes Sky, zero, Sea, zero and a count of 2. With
// none visible the count is still set, to 0, but the names tag is not.
void SetVisibleLayerNames(IImageAttributes& attributes) {
  const InterfacePtr<ILayerList> list(&attributes);
  if (!list) return;
  std::string names;
  int32_t count = 0;
  for (int32_t entry = 0; entry < list->GetEntryCount(); ++entry) {
    if (list->GetPlacedState(entry) != LayerEntryState::kVisible) continue;
    AppendName(names, list->GetEntry(entry).name.GetBytes());
    ++count;
  }
  SetArrayTag(attributes, ImageTag::kVisibleLayerNames, names);
  SetNumberTag(attributes, ImageTag::kVisibleLayerCount, count);
}

void HandOverInks(TXQ::GVFFormat& format, IImageAttributes& attributes) {
  const InterfacePtr<IDuotoneInks> host(&attributes);
  if (!host) return;
  for (const HostInk& ink : HostInksOf(DuotoneInfo::Of(format), format.GetDuotoneAltColors())) {
    host->AddInk(ink);
  }
}

// False means that there was no thumbnail, and the caller then hands over the full set.
bool HandOverThumbnail(TXQ::GVFFormat& format, IImageAttributes& attributes) {
  const std::vector<uint8_t> block = BuildThumbnailBlock(format);
  if (!block.empty()) ConvertGVResourcesToQVTags(block, attributes);
  return !block.empty();
}

void HandOverResources(TXQ::GVFFormat& format, IImageAttributes& attributes) {
  TXQ::TXQResourceSizer sizer(format);
  // Has to come before the getter is made, whose buffer takes its size from the sizer on
  // construction.
  sizer.Measure();
  TXQ::TXQResourceGetter getter(sizer, format);
  getter.Collect();
  ConvertGVResourcesToQVTags(getter.GetBlock(), attributes);
}

void HandOverInFull(TXQ::GVFFormat& format, const PlaneLayout& layout,
                    IImageAttributes& attributes) {
  // Goes first because the names of the extra planes are taken from the resources handed over
  // here.
  HandOverResources(format, attributes);
  if (layout.GetPlaneCount() > layout.GetColorPlanes()) {
    ExportExtraPlanes(format, layout, attributes);
  }
  if (format.GetMode() == ImageMode::kDuotone) HandOverInks(format, attributes);
}

}  // namespace

void DescribeImage(TXQ::GVFFormat& format, const PlaneLayout& layout, bool previewOnly,
                   IImageAttributes& attributes) {
  SetFigures(format, layout, attributes);
  SetArrayTag(attributes, ImageTag::kColorProfile,
              format.GetResourceBytes(ResourceID::kICCProfile));
  if (format.HasLayers()) SetVisibleLayerNames(attributes);
  // The thumbnail is tried only for a preview, and a preview without one gets everything.
  if (!previewOnly || !HandOverThumbnail(format, attributes)) {
    HandOverInFull(format, layout, attributes);
  }
  SetArrayTag(attributes, ImageTag::kMetadata, format.GetResourceBytes(ResourceID::kMetadata));
}

}  // namespace gvf
