// The front's choice between the stored and a computed composite, and its band reads.

#include <algorithm>
#include <vector>

#include "format/library/cw_document.h"
#include "format/library/cw_galvorine_format.h"
#include "format/resources/image_resource_set.h"
#include "format/resources/version_info.h"
#include "format/streaming/fast_galvorine.h"
#include "pixels/routines/routine_table.h"
#include "pixels/routines/tables/shared_tables.h"

namespace gvf {
namespace {

bool IsExtreme(uint8_t sample) { return sample == 0 || sample == 255; }

// Whether a pixel is plain black or white, as all are in the placeholder that writers store when
// they leave the composite out.
bool IsBlank(ImageMode mode, std::span<const uint8_t> pixel) {
  // Samples come as ReadPlanes gives them, so 255 in CMYK is full ink: white is 0, 0, 0, 0 and
  // black is 0, 0, 0, 255. A black made of all four inks is not blank.
  constexpr uint8_t kNeutralChroma = 128;
  switch (mode) {
    case ImageMode::kCMYK:
      return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0 && IsExtreme(pixel[3]);
    case ImageMode::kLab:
      return IsExtreme(pixel[0]) && pixel[1] == kNeutralChroma && pixel[2] == kNeutralChroma;
    default:
      return IsExtreme(pixel[0]) && std::ranges::count(pixel, pixel[0]) == std::ssize(pixel);
  }
}

bool IsRowBlank(CWFastGalvorine& reader, const FileHeader& header, int32_t row) {
  const int32_t width = header.columns;
  const int32_t planes = std::max(header.StoredColorChannels(), 1);
  std::vector<uint8_t> samples(width * planes);
  reader.FillRequest(
      PlaneReadRequest(samples.data(), GRect(0, row, width, row + 1), width * planes, planes));

  std::vector<uint8_t> pixel(planes);
  for (int32_t x = 0; x < width; ++x) {
    // The row arrives plane after plane: at width 100, plane 2 of pixel 7 lies at 2 * 100 + 7 =
    // 207.
    for (int32_t plane = 0; plane < planes; ++plane) pixel[plane] = samples[plane * width + x];
    if (!IsBlank(header.mode, pixel)) return false;
  }
  return true;
}

bool AreSampleRowsBlank(CWFastGalvorine& reader, const FileHeader& header) {
  const int32_t half = header.rows / 2;
  const int32_t quarter = header.rows / 4;
  int32_t previous = -1;
  // 100 rows give 0, 25, 50 and 75. Small images repeat a row, as 3 rows give 0, 1, 1, 1;
  // `previous` keeps row 1 from being decoded again.
  for (const int32_t row : {0, half - quarter, half, half + quarter}) {
    if (row != previous && row + 1 < header.rows && !IsRowBlank(reader, header, row)) return false;
    previous = row;
  }
  return true;
}

// Makes straight colours of those in the request, which holds their transparency as the plane after
// them. `white` is the sample value of the matte.
void RemoveMatte(const PlaneReadRequest& request, int32_t transparencyPlane, uint8_t white) {
  // Matting mixed each colour with white, so its distance from white is divided by the alpha: a
  // sample of 215 with alpha 85 lies 40 from 255, 40 * 255 / 85 = 120, and the straight colour is
  // 255 - 120 = 135. Where alpha is 0 no colour can be recovered, and the sample stays.
  const uint8_t* table = DivisionTable();
  const int32_t width = request.area.Width();
  for (int32_t plane = request.firstPlane; plane < transparencyPlane; ++plane) {
    for (int32_t y = 0; y < request.area.Height(); ++y) {
      uint8_t* colors = request.PlaneStart(plane) + y * request.PlaneRowBytes();
      const uint8_t* alphas = request.PlaneStart(transparencyPlane) + y * request.PlaneRowBytes();
      for (int32_t x = 0; x < width; ++x) {
        // For a white of 0 or 255, exclusive-or gives the distance from it.
        if (alphas[x] != 0) colors[x] = white ^ Divide255(white ^ colors[x], alphas[x], table);
      }
    }
  }
}

}  // namespace

bool CWGalvorineFormat::IsAlwaysStored() const {
  return GetMode() == ImageMode::kBitmap || GetMode() == ImageMode::kIndexed;
}

void CWGalvorineFormat::ChooseComposite() {
  // Float samples need the document's toning.
  if (streamingReader_ || storedDepth_ >= 32 || !(fastComposite_ || IsAlwaysStored())) return;

  // Must exist before IsCompositeReal is asked, which may judge the image by rows read through it.
  streamingReader_ = std::make_unique<CWFastGalvorine>(stream_);
  try {
    streamingReader_->OpenForRead();
    if (!IsAlwaysStored() && !IsCompositeReal()) streamingReader_.reset();
  } catch (...) {
    // A reader left here after a failure would make IsCompositeComputed answer false, and a later
    // Open would keep it.
    streamingReader_.reset();
    throw;
  }
}

bool CWGalvorineFormat::IsCompositeReal() {
  if (!versionChecked_) {
    const auto info = VersionInfo::Read(ReadStoredResources());
    if (info) hasRealMergedData_ = info->hasRealMergedData;
    // Set even when no version info was found, so that the resources are not parsed again for it.
    versionChecked_ = true;
  }
  if (hasRealMergedData_.has_value()) return *hasRealMergedData_;
  if (!streamingReader_) return false;
  return IsAlwaysStored() || !AreSampleRowsBlank(*streamingReader_, header_);
}

void CWGalvorineFormat::ReadPlanes(const PlaneReadRequest& request, bool matted,
                                   AlphaHandling alphaHandling) {
  if (IsCompositeComputed()) {
    return ReadComputedPlanes(request, matted && alphaHandling != AlphaHandling::kAsSource);
  }
  streamingReader_->FillRequest(request);

  const int32_t colors = GetColorChannelCount();
  const bool wantsStraightColors = alphaHandling != AlphaHandling::kAsSource && !matted;
  // `columnBytes` is the number of planes asked for. In RGB, planes 0 to 3 give 0 + 4 > 3 and hold
  // the transparency; planes 0 to 2 do not, and their colours stay matted for want of an alpha.
  const bool holdsTransparency =
      mergedHasTransparency_ && request.firstPlane + request.columnBytes > colors;
  if (!wantsStraightColors || !holdsTransparency) return;

  const ImageMode mode = GetHostMode();
  // White is 255 in RGB and gray but 0 in CMYK, where samples count ink. Other modes are left as
  // stored.
  if (mode == ImageMode::kRGB || mode == ImageMode::kGray) RemoveMatte(request, colors, 255);
  if (mode == ImageMode::kCMYK) RemoveMatte(request, colors, 0);
}

void CWGalvorineFormat::ReadComputedPlanes(const PlaneReadRequest& request, bool matted) {
  const int32_t colors = GetColorChannelCount();
  const GRect& area = request.area;
  if (!request.Fits(GetRows(), GetColumns(), colors + 1, 8)) {
    throw CWException(CWError::kAssertionFailed);
  }
  if (area.IsEmpty()) return;

  // The compositor needs all planes, whichever are asked for.
  const int32_t endPlane = request.firstPlane + request.columnBytes;
  // A request for one RGB plane needs 4 - 1 = 3 spare planes, whose contents are dropped. They
  // share the request's row spacing, since CompositeInto takes a single `rowBytes`.
  const auto spare = std::make_unique_for_overwrite<uint8_t[]>((colors + 1 - request.columnBytes) *
                                                               request.PlaneSize());
  std::vector<uint8_t*> planes;
  for (int32_t plane = 0, spareCount = 0; plane <= colors; ++plane) {
    const bool isAsked = plane >= request.firstPlane && plane < endPlane;
    planes.push_back(isAsked ? request.PlaneStart(plane)
                             : spare.get() + spareCount++ * request.PlaneSize());
  }
  const ptrdiff_t rowBytes = request.PlaneRowBytes();
  OpenDocument().CompositeInto(area, planes, rowBytes, /*withTransparency=*/true, matted);

  // CompositeInto's CMYK has the opposite sense to the 255 as full ink that ReadPlanes promises.
  // Stopping at `colors` leaves the transparency plane as it is.
  if (GetMode() != ImageMode::kCMYK) return;
  for (int32_t plane = request.firstPlane; plane < std::min(endPlane, colors); ++plane) {
    kPixelRoutines.invertPlane(planes[plane], planes[plane], area.Height(), area.Width(), rowBytes,
                               rowBytes);
  }
}

void CWGalvorineFormat::ReadStoredPlanesOnce(const PlaneReadRequest& request) {
  if (!storedPlanesReader_) {
    // Kept only once it has opened, so a failure leaves the member null and the next call tries
    // again.
    auto reader = std::make_unique<CWFastGalvorine>(stream_);
    reader->OpenForRead();
    storedPlanesReader_ = std::move(reader);
  }
  storedPlanesReader_->FillRequest(request);
}

}  // namespace gvf
