/*
 * Makes the JPEG format for thumbnails and passes thumbnail requests on, with output and source
 * exchanged to suit MakeJPEGThumbnail; it keeps no state.
 */
#include "jpeg/format/jpeg_thumbnail_service.h"

#include "jpeg/format/jpeg_thumbnail.h"

namespace gvf {

std::unique_ptr<CFileFormat> JPEGThumbnailService::NewThumbnailFormat() const {
  return std::make_unique<CJPEGFormat>(JPEGThumbnailOptions());
}

CImage JPEGThumbnailService::MakeThumbnail(MemBlock& data, CImage& image, LProgressScope& progress,
                                           CFileFormat& jpeg) const {
  return MakeJPEGThumbnail(image, data, jpeg, progress);
}

}  // namespace gvf
