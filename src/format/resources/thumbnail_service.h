// What the format library needs of the JPEG side to store and read a document's thumbnail. The
// JPEG code sits above the format library, so the core hands its service in at start.

#pragma once

#include <memory>

#include "document/image/image.h"
#include "streams/memory/mem_block.h"

namespace gvf {

class CFileFormat;
class LProgressScope;

class ThumbnailService {
 public:
  ThumbnailService() = default;
  ThumbnailService(const ThumbnailService&) = delete;
  ThumbnailService& operator=(const ThumbnailService&) = delete;
  virtual ~ThumbnailService() = default;

  // A JPEG file format over the thumbnail options: quality 60, baseline, optimised tables, no
  // blur, no metadata.
  virtual std::unique_ptr<CFileFormat> NewThumbnailFormat() const = 0;

  // Encodes a JPEG thumbnail of the image's composite, through `jpeg`, into `data`: the whole
  // payload of a thumbnail resource. Answers the picture that was encoded.
  virtual CImage MakeThumbnail(MemBlock& data, CImage& image, LProgressScope& progress,
                               CFileFormat& jpeg) const = 0;
};

// The service the core has handed in, or null when none has been.
const ThumbnailService* GetThumbnailService();

// Hands a service in for as long as this object lives; the service must outlive it.
class StThumbnailService {
 public:
  explicit StThumbnailService(const ThumbnailService& service);
  ~StThumbnailService();
  StThumbnailService(const StThumbnailService&) = delete;
  StThumbnailService& operator=(const StThumbnailService&) = delete;

 private:
  const ThumbnailService* previous_;
};

}  // namespace gvf
