/*
 * Copies one plane of a band into the host's buffer, either directly or by way of a cache that
 * holds all composite planes of one area. The cache pays off when the host asks for the planes of
 * an area in turn: plane 0 fills it and the later ones are copied out. Another area, or plane 0
 * again, fills it anew. Spot planes are inverted in the host's buffer as the last step.
 */
#include "plugin/read_format/band_reader.h"

#include <cstring>
#include <new>

#include "pixels/routines/routine_table.h"
#include "plugin/facade/mattes.h"

namespace gvf {
namespace {

GRect AreaOf(const BandRequest& band) {
  return {band.left, band.top, band.left + band.width, band.top + band.height};
}

// The sum is made in 64 bits, since a start of 2147483000 and a length of 1000 would overflow 32.
// A length of 0 does not fit.
bool SpanFits(int32_t start, int32_t length, int32_t size) {
  return start >= 0 && length > 0 && int64_t{start} + length <= size;
}

// The row bytes passed in are those of a single plane. The last plane is inclusive, so 4 planes
// from 0 are asked for as 0 to 3.
PlaneReadRequest RequestFor(uint8_t* buffer, const GRect& area, int32_t rowBytes, int32_t first,
                            int32_t planes) {
  return PlaneReadRequest(buffer, area, rowBytes * planes, planes, first, first + planes - 1,
                          /*alphaFlag=*/false);
}

}  // namespace

bool BandReader::IsValid(const BandRequest& band) const {
  return band.buffer && SpanFits(band.plane, 1, layout_.GetPlaneCount()) &&
         SpanFits(band.left, band.width, format_.GetColumns()) &&
         SpanFits(band.top, band.height, format_.GetRows()) &&
         band.rowBytes >= RowBytes(band.width, format_.GetBitsPerSample());
}

bool BandReader::Read(const BandRequest& band, const MyScope& scope) {
  if (!GoesThroughCache(band.plane)) {
    ReadDirectly(band);
  } else if (!ReadThroughCache(band, scope)) {
    return false;
  }
  // The file has 0 as full ink, the host 255.
  if (layout_.IsSpot(band.plane)) {
    kPixelRoutines.invertPlane(band.buffer, band.buffer, band.height, band.width, band.rowBytes,
                               band.rowBytes);
  }
  return true;
}

bool BandReader::GoesThroughCache(int32_t plane) const {
  if (!layout_.HasTransparency() || plane >= layout_.GetCompositePlanes()) return false;
  const ImageMode mode = format_.GetHostMode();
  return format_.IsCompositeComputed() || mode == ImageMode::kRGB || mode == ImageMode::kGray;
}

void BandReader::ReadDirectly(const BandRequest& band) {
  if (format_.GetHostMode() == ImageMode::kBitmap) {
    std::memset(band.buffer, 0, static_cast<size_t>(band.rowBytes) * band.height);
  }
  const PlaneReadRequest request =
      RequestFor(band.buffer, AreaOf(band), band.rowBytes, layout_.StoredChannelOf(band.plane), 1);
  if (format_.IsCompositeComputed()) {
    format_.ReadStoredPlanesOnce(request);
  } else {
    format_.ReadPlanes(request, /*matted=*/false, AlphaHandling::kAsSource);
  }
}

bool BandReader::ReadThroughCache(const BandRequest& band, const MyScope& scope) {
  const GRect area = AreaOf(band);
  const size_t planeSize = static_cast<size_t>(band.width) * band.height;
  // The first plane opens a new round, even over the same area.
  if (band.plane == 0 || cachedArea_ != area) {
    const int32_t planes = layout_.GetCompositePlanes();
    // The area is forgotten before the buffer is touched. If the read is cancelled or fails, a
    // half-filled cache then cannot match the next request.
    cachedArea_.reset();
    if (!ReserveCache(planeSize * planes)) return false;
    format_.ReadPlanes(RequestFor(cache_.get(), area, band.width, 0, planes), /*matted=*/false,
                       AlphaHandling::kAsSource);
    if (!format_.IsCompositeComputed()) RemoveMatte(planeSize, scope);
    cachedArea_ = area;
  }
  // Rows are packed in the cache but may be padded in the host's buffer, hence the two row sizes.
  // For a band of 100 by 10, plane 2 starts at byte 2000.
  kPixelRoutines.copyPlane(&cache_[band.plane * planeSize], band.buffer, band.height, band.width,
                           band.width, band.rowBytes);
  return true;
}

bool BandReader::ReserveCache(size_t size) {
  if (size <= cacheCapacity_) return true;
  // The old planes are of no more use, and freeing them first keeps the two buffers from being
  // needed at once. After a failure the capacity is 0, so the next band tries again.
  cache_.reset();
  cache_.reset(new (std::nothrow) uint8_t[size]);
  cacheCapacity_ = cache_ ? size : 0;
  if (!cache_) ErrorUtils::QVSetGlobalErrorCode(kHostOutOfMemory);
  return cache_ != nullptr;
}

// The host wants RGB multiplied by the transparency, but gray straight.
void BandReader::RemoveMatte(size_t planeSize, const MyScope& scope) {
  const int32_t colorPlanes = layout_.GetColorPlanes();
  // The transparency follows the colours, so with 3 colour planes it starts at three times the
  // plane size.
  const uint8_t* transparency = &cache_[colorPlanes * planeSize];
  if (format_.GetHostMode() == ImageMode::kGray) {
    return TXQ::RemoveWhiteMatte(cache_.get(), transparency, planeSize);
  }
  for (int32_t plane = 0; plane < colorPlanes; ++plane) {
    // A cancel here leaves planes with and without their matte in the cache, which is harmless
    // because the cached area is not yet set.
    scope.CheckCancel();
    TXQ::SubtractWhiteMatte(&cache_[plane * planeSize], transparency, planeSize);
  }
}

}  // namespace gvf
