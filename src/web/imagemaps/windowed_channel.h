// The work mask of the image-map fitting, read and written one pixel at a time. A window of at
// most 4096 pixels is mirrored in a plain buffer; the tiles are visited only when a pixel outside
// the window is asked for, and while loaded the buffer is the authority for the window's pixels.

#pragma once

#include <cstdint>
#include <memory>

#include "pixels/storage/channel/tiled_channel.h"

namespace gvf {

class WindowedChannel : public TiledChannel {
 public:
  static constexpr int32_t kWindowPixels = 4096;
  // Wider channels get windows of this width, so that a vertical step seldom leaves the window.
  static constexpr int32_t kWideWindowWidth = 512;

  explicit WindowedChannel(const TiledChannel& channel);
  // Shares the other's tiles as they stand: changes still in its window are not included.
  WindowedChannel(const WindowedChannel& other);
  WindowedChannel(const GRect& bounds, uint8_t value);
  // Takes the other's tiles; this window is dropped without being written back.
  WindowedChannel& operator=(const WindowedChannel& other);
  ~WindowedChannel();

  // Outside the bounds the tiles answer with edge mode fill, leaving `out` as it was.
  void GetPixel(GPoint point, uint8_t& out) {
    if (loaded_ && InWindow(point)) {
      out = buffer_[Offset(point)];
      return;
    }
    GetPixelSlow(point, out);
  }
  uint8_t GetPixel(GPoint point) {
    uint8_t value = 0;
    GetPixel(point, value);
    return value;
  }
  void SetPixel(GPoint point, uint8_t value) {
    if (loaded_ && InWindow(point)) {
      buffer_[Offset(point)] = value;
      changed_ = true;
      return;
    }
    SetPixelSlow(point, value);
  }

  // Centres a window on the point, within the bounds, and reads it.
  void LoadWindow(GPoint point);
  // Writes the window back to the tiles, when one is loaded and was written to.
  void Flush();
  void MoveTo(GPoint origin);
  const GRect& GetWindow() const { return window_; }
  bool IsLoaded() const { return loaded_; }

 private:
  bool InWindow(GPoint p) const {
    return window_.left <= p.x && p.x < window_.right && window_.top <= p.y && p.y < window_.bottom;
  }
  ptrdiff_t Offset(GPoint p) const {
    return ptrdiff_t{p.y - window_.top} * window_.Width() + (p.x - window_.left);
  }
  // Makes the window hold the point, which lies in the bounds.
  void Reach(GPoint point);
  void GetPixelSlow(GPoint point, uint8_t& out);
  void SetPixelSlow(GPoint point, uint8_t value);

  std::unique_ptr<uint8_t[]> buffer_;
  bool loaded_ = false;
  // A window that was only read need not be written back.
  bool changed_ = false;
  GRect window_;
};

}  // namespace gvf
