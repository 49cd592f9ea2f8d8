#include "samples/edit/edit_session.h"

#include "document/image/image.h"
#include "document/layers/layer_name.h"
#include "document/layers/pixel_layer.h"
#include "format/document/galvorine_format.h"
#include "format/resources/document_resources.h"
#include "format/resources/thumbnail_service.h"
#include "foundation/image_mode.h"
#include "pixels/storage/tile/color_space.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "web/data/document_web_data.h"

namespace gvf::edit {

EditSession::EditSession(const std::vector<uint8_t>& fileBytes, LProgressScope& progress)
    : bytes_(NewMemBlockFromBytes(static_cast<uint32_t>(fileBytes.size()), fileBytes.data())),
      port_(bytes_),
      progress_(progress) {
  WebDataReading reading;
  if (IsJPEGFile(fileBytes)) {
    ReadJPEGFile(progress);
  } else {
    document_ = std::make_unique<CWDocument>(port_, resources_);
    document_->EnsureDocument(progress);
    const auto* layered =
        dynamic_cast<const Teluvar::GalvorineFormat*>(&document_->GetResourceAccess().GetFormat());
    reading.layerIDsMissing = layered && layered->HadMissingLayerID();
  }
  CImage& image = GetImage();
  ReadWebDataResources(resources_, webData_, image, reading);
  ReadDocumentStateResources(resources_, webData_, image);
  GetSlices().SetBounds(image.GetBounds());
}

bool EditSession::IsJPEGFile(const std::vector<uint8_t>& fileBytes) {
  return fileBytes.size() >= 3 && fileBytes[0] == 0xFF && fileBytes[1] == 0xD8 &&
         fileBytes[2] == 0xFF;
}

// One unnamed RGB layer, with the file's kept resources.
void EditSession::ReadJPEGFile(LProgressScope& progress) {
  SReadStream stream(port_);
  CJPEGFormat jpeg;
  jpeg.SetStreamAndReadHeader(stream);
  document_ = std::make_unique<CWDocument>(jpeg.GetColumns(), jpeg.GetRows(), resources_,
                                           ImageMode::kRGB, int16_t{8});
  jpeg.ReadImage(document_->GetImage(), progress);
  resources_ = jpeg.GetImageResources();
  if (jpeg.HasICCProfile()) jpegProfile_ = jpeg.GetICCProfile();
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

std::vector<uint8_t> EditSession::WriteJPEGFile(const JPEGOptions& options,
                                                LProgressScope& progress) {
  const CImage& image = GetImage();
  if (image.GetColorSpace()->GetImageMode() != ImageMode::kRGB)
    throw EditError("Only RGB documents can be written as JPEG files.");
  const GRect bounds = image.GetBounds();
  const size_t area = static_cast<size_t>(bounds.Area());
  std::vector<uint8_t> planes(area * 3);
  const std::vector<uint8_t*> starts{&planes[0], &planes[area], &planes[area * 2]};
  document_->CompositeInto(bounds, starts, bounds.Width(), false, true);

  CImage flat(bounds.Width(), bounds.Height());
  auto layer = std::make_unique<Teluvar::PixelLayer>(
      &flat, flat.GetColorSpace(), NextFreeLayerName(flat), bounds, 255, 255, flat.NewLayerID());
  for (int channel = 0; channel < 3; ++channel)
    layer->WriteTileRect(bounds, channel, starts[channel], bounds.Width(), 1);
  flat.AddLayer(std::move(layer));

  // The caption record goes with the file's other resources.
  WriteCaptionResource(webData_, resources_);
  CJPEGFormat jpeg(options);
  jpeg.SetImageResources(resources_);
  if (jpegProfile_.GetSize() != 0) jpeg.SetICCProfile(jpegProfile_);
  const MemBlock block = NewMemBlock();
  {
    MemBlockPort port(block, true);
    SWriteStream stream(port);
    jpeg.Write(flat, stream, progress);
    stream.Flush(true);
  }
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
