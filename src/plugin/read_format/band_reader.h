#pragma once

#include <memory>
#include <optional>

#include "host/sdk/image_read_format.h"
#include "plugin/read_format/my_scope.h"
#include "plugin/read_format/plane_layout.h"

namespace gvf {

// Serves the host's band requests, one plane at a time. Most planes go from the file straight into
// the host's buffer. Colours that depend on the transparency, or are computed with it, are read
// together and kept until the host has fetched them all.
class BandReader {
 public:
  // Both must outlive the reader.
  BandReader(TXQ::GVFFormat& format, const PlaneLayout& layout)
      : format_(format), layout_(layout) {}

  // Whether the plane exists, the band lies inside the image, and its rows fit the buffer's.
  bool IsValid(const BandRequest& band) const;

  // For a valid request. False, with the host's code set, when there is no memory for the band.
  bool Read(const BandRequest& band, const MyScope& scope);

 private:
  bool GoesThroughCache(int32_t plane) const;
  void ReadDirectly(const BandRequest& band);
  bool ReadThroughCache(const BandRequest& band, const MyScope& scope);
  bool ReserveCache(size_t size);
  void RemoveMatte(size_t planeSize, const MyScope& scope);

  TXQ::GVFFormat& format_;
  const PlaneLayout& layout_;

  // The composite planes one after the other, their rows unpadded.
  std::unique_ptr<uint8_t[]> cache_;
  size_t cacheCapacity_ = 0;
  std::optional<GRect> cachedArea_;  // None unless the cache is complete.
};

}  // namespace gvf
