#pragma once

#include <cstddef>
#include <cstdint>

#include "format/file/file_header.h"
#include "foundation/geometry/rect.h"

namespace gvf {

// One band of planes to be filled or written.
//
// Readers fill a planar buffer: `columnBytes` planes from `firstPlane` on, one after the other,
// each with rows of `rowBytes / columnBytes` bytes. The streaming writer takes an interleaved one:
// plane p starts at `buffer + p`, with pixels `columnBytes` and rows `rowBytes` apart.
struct PlaneReadRequest {
  // All of `planes` planes. Note that `lastPlane` is then one past the last.
  PlaneReadRequest(void* buffer, const GRect& area, int32_t rowBytes, uint16_t planes)
      : PlaneReadRequest(buffer, area, rowBytes, planes, 0, planes, false) {}

  PlaneReadRequest(void* buffer, const GRect& area, int32_t rowBytes, int32_t columnBytes,
                   uint16_t firstPlane, uint16_t lastPlane, bool alphaFlag)
      : rowBytes(rowBytes),
        columnBytes(columnBytes),
        firstPlane(firstPlane),
        lastPlane(lastPlane),
        alphaFlag(alphaFlag),
        buffer(static_cast<uint8_t*>(buffer)),
        area(area) {}

  static PlaneReadRequest ForPlane(PlaneReadRequest request, uint16_t plane) {
    request.firstPlane = request.lastPlane = plane;
    return request;
  }

  // The planar layout, for a `columnBytes` of at least 1. `plane` counts like `firstPlane`.
  ptrdiff_t PlaneRowBytes() const { return rowBytes / columnBytes; }
  ptrdiff_t PlaneSize() const { return PlaneRowBytes() * area.Height(); }
  uint8_t* PlaneStart(int32_t plane) const { return buffer + (plane - firstPlane) * PlaneSize(); }

  // Whether a planar request lies within an image, and its rows can hold samples of that depth.
  bool Fits(int32_t rows, int32_t columns, int32_t planes, int32_t depth) const {
    return 0 <= area.left && area.left <= area.right && area.right <= columns &&  //
           0 <= area.top && area.top <= area.bottom && area.bottom <= rows &&     //
           columnBytes >= 1 && columnBytes <= planes - firstPlane &&
           PlaneRowBytes() >= RowBytes(area.Width(), depth) && (buffer || area.IsEmpty());
  }

  int32_t rowBytes;
  int32_t columnBytes;
  uint16_t firstPlane;
  uint16_t lastPlane;  // Only writers look at it.
  // There is a transparency plane: plane 0 for the streaming writer, and the one after the colour
  // planes for a document.
  bool alphaFlag;
  uint8_t* buffer;
  GRect area;  // In image coordinates.
};

}  // namespace gvf
