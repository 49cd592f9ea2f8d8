#pragma once

// The JPEG side's thumbnail maker, as the format library reaches it.

#include <memory>

#include "format/resources/thumbnail_service.h"
#include "jpeg/format/jpeg_format.h"

namespace gvf {

// Quality 60, baseline with optimised tables, no blur and no texts; the format writes a JFIF
// segment and its quality block.
struct JPEGThumbnailOptions : JPEGOptions {
  static constexpr int32_t kQuality = 60;
  static constexpr JPEGMetadataFlags kFlags{1, 0, 0, 0, 0, 0, 0};

  JPEGThumbnailOptions()
      : JPEGOptions(kQuality, false, true, 0, false, UnicodeString(), UnicodeString(),
                    UnicodeString(), kFlags) {}
};

class JPEGThumbnailService final : public ThumbnailService {
 public:
  std::unique_ptr<CFileFormat> NewThumbnailFormat() const override;
  // `jpeg` is a JPEG format over the thumbnail options.
  CImage MakeThumbnail(MemBlock& data, CImage& image, LProgressScope& progress,
                       CFileFormat& jpeg) const override;
};

// Hands the service in for its life; the core holds one while it runs.
class StJPEGThumbnailService {
 public:
  StJPEGThumbnailService() : handedIn_(service_) {}

 private:
  JPEGThumbnailService service_;
  StThumbnailService handedIn_;
};

}  // namespace gvf
