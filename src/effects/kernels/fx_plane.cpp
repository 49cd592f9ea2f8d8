/*
 * Supplies the per-sample arithmetic that the header's MapPlane16 and WidenPlane apply in place to
 * work planes in 8.8, where full scale is 255 in the high byte.
 */
#include "effects/kernels/fx_plane.h"

namespace gvf::fx {

void WidenPlane8To16(FXPlane& plane) {
  WidenPlane<uint8_t, uint16_t>(plane, [](uint8_t value) { return value << 8; });
}

void WidenPlane16To32(FXPlane& plane, int32_t depthFactor) {
  WidenPlane<uint16_t, int32_t>(plane, [depthFactor](uint16_t value) {
    return static_cast<int32_t>((int64_t{value} * depthFactor) >> 10);
  });
}

void InvertPlane16(const FXPlane& plane) {
  MapPlane16(plane, [](uint16_t value) { return kFull88 - value; });
}

void ScalePlane16(const FXPlane& plane, Fixed factor) {
  // Dropping three bits turns 1.0 into 8192, which the shift by 13 undoes; a factor of 1.5 takes
  // 65280 to 97920, which is limited to 65280.
  const auto multiplier = static_cast<uint32_t>(factor >> 3);
  MapPlane16(plane, [multiplier](uint16_t value) {
    return std::min<uint64_t>((uint64_t{value} * multiplier) >> 13, kFull88);
  });
}

void MapPlaneThroughTable(const FXPlane& plane, const WordTable& table) {
  MapPlane16(plane, [entries = table.data()](uint16_t value) {
    const int32_t index = value >> 8;
    // Entry 255 is its own neighbour, so values from 0xFF00 up stay at it instead of reading past
    // the table.
    const int32_t rise = entries[std::min(index + 1, 255)] - entries[index];
    return entries[index] + ((rise * (value & 255) + 128) >> 8);
  });
}

void CopyHighBytes16(SampleRows<const uint16_t> source, SampleRows<uint8_t> destination,
                     int32_t rows, int32_t cols) {
  routines::TransformPlane(source.first, destination.first, rows, cols, source.rowBytes,
                           destination.rowBytes, [](uint16_t value) { return value >> 8; });
}

}  // namespace gvf::fx
