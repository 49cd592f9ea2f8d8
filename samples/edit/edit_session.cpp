#include "samples/edit/edit_session.h"

#include "document/image/image.h"
#include "format/document/galvorine_format.h"
#include "format/resources/document_resources.h"
#include "format/resources/thumbnail_service.h"
#include "foundation/image_mode.h"
#include "pixels/storage/tile/color_space.h"
#include "web/data/document_web_data.h"

namespace gvf::edit {

EditSession::EditSession(const std::vector<uint8_t>& fileBytes, LProgressScope& progress)
    : bytes_(NewMemBlockFromBytes(static_cast<uint32_t>(fileBytes.size()), fileBytes.data())),
      port_(bytes_),
      document_(std::make_unique<CWDocument>(port_, resources_)),
      progress_(progress) {
  document_->EnsureDocument(progress);
  CImage& image = GetImage();
  const auto* layered =
      dynamic_cast<const Teluvar::GalvorineFormat*>(&document_->GetResourceAccess().GetFormat());
  WebDataReading reading;
  reading.layerIDsMissing = layered && layered->HadMissingLayerID();
  ReadWebDataResources(resources_, webData_, image, reading);
  ReadDocumentStateResources(resources_, webData_, image);
  GetSlices().SetBounds(image.GetBounds());
}

std::vector<uint8_t> EditSession::WriteLayeredFile(LProgressScope& progress) {
  CImage& image = GetImage();
  WriteWebDataResources(image, webData_, resources_);
  if (const ThumbnailService* service = GetThumbnailService()) {
    const std::unique_ptr<CFileFormat> jpeg = service->NewThumbnailFormat();
    LProgressScope thumbnailProgress;
    WriteThumbnailResource(image, /*withThumbnail=*/true, resources_, *jpeg, thumbnailProgress);
  }
  const MemBlock block = NewMemBlock();
  MemBlockPort port(block, true);
  document_->WriteDocument(progress, port);
  const StConstMemBlockLock lock(block);
  return {lock.Bytes().begin(), lock.Bytes().end()};
}

EditSession::Composite EditSession::MakeComposite() {
  const CImage& image = GetImage();
  const GRect bounds = image.GetBounds();
  const ImageMode mode = image.GetColorSpace()->GetImageMode();
  const bool gray = mode == ImageMode::kGray;
  if (mode != ImageMode::kRGB && !gray) {
    throw EditError("Only RGB and gray documents can be shown as sRGB pictures.");
  }
  const int32_t colors = gray ? 1 : 3;
  const size_t area = static_cast<size_t>(bounds.Area());
  std::vector<uint8_t> planes(area * static_cast<size_t>(colors + 1));
  std::vector<uint8_t*> starts;
  for (int32_t plane = 0; plane <= colors; ++plane) starts.push_back(&planes[area * plane]);
  document_->CompositeInto(bounds, starts, bounds.Width(), true, false);

  Composite composite{bounds.Width(), bounds.Height(), std::vector<uint8_t>(area * 4)};
  for (size_t pixel = 0; pixel < area; ++pixel) {
    uint8_t* out = &composite.rgba[pixel * 4];
    for (int32_t channel = 0; channel < 3; ++channel) {
      out[channel] = starts[gray ? 0 : channel][pixel];
    }
    out[3] = starts[colors][pixel];
  }
  return composite;
}

}  // namespace gvf::edit
