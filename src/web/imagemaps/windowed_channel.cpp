/*
 * Serves single-pixel reads and writes from a small buffer that mirrors one rectangle of the
 * tiles. A pixel outside the window but within the bounds makes Reach write back the changed
 * window and load another around the point. Pixels outside the bounds go straight to the tiles.
 * Whatever replaces or moves the tiles also has to drop the window, because its pixels and
 * coordinates belong to the old ones.
 */
#include "web/imagemaps/windowed_channel.h"

#include <algorithm>

namespace gvf {

WindowedChannel::WindowedChannel(const TiledChannel& channel)
    : TiledChannel(channel), buffer_(std::make_unique<uint8_t[]>(kWindowPixels)) {}

WindowedChannel::WindowedChannel(const WindowedChannel& other)
    : TiledChannel(other), buffer_(std::make_unique<uint8_t[]>(kWindowPixels)) {}

WindowedChannel::WindowedChannel(const GRect& bounds, uint8_t value)
    : TiledChannel(bounds, value), buffer_(std::make_unique<uint8_t[]>(kWindowPixels)) {}

WindowedChannel& WindowedChannel::operator=(const WindowedChannel& other) {
  if (this == &other) return *this;
  // Allocated before anything changes, so that a failed allocation leaves this channel and its
  // window as they were.
  auto buffer = std::make_unique<uint8_t[]>(kWindowPixels);
  TiledChannel::operator=(other);
  buffer_ = std::move(buffer);
  loaded_ = false;
  window_ = {};
  return *this;
}

WindowedChannel::~WindowedChannel() {
  // A failed write-back cannot be reported from here; callers that keep the pixels flush first.
  try {
    Flush();
  } catch (...) {
  }
}

// Reads over the buffer and clears changed_, so pending writes must be flushed first, as Reach
// does. A 1000 by 1000 channel gets a window of 512 by 8, and one 100 wide and 1000 high gets 100
// by 40.
void WindowedChannel::LoadWindow(GPoint point) {
  const GRect& bounds = GetBounds();
  const int32_t width = bounds.Width();
  const int32_t height = bounds.Height();
  const bool whole = int64_t{width} * height <= kWindowPixels;
  const int32_t w = whole ? width : std::min(width, kWideWindowWidth);
  const int32_t h = std::min(height, kWindowPixels / std::max(w, 1));
  if (whole) {
    window_ = bounds;
  } else {
    GRect window(point.x - w / 2, point.y - h / 2, 0, 0);
    window.right = window.left + w;
    window.bottom = window.top + h;
    // Inside the bounds, without resizing.
    window += GPoint(std::clamp(window.left, bounds.left, bounds.right - w) - window.left,
                     std::clamp(window.top, bounds.top, bounds.bottom - h) - window.top);
    window_ = window;
  }
  ReadPlane(window_, buffer_.get(), window_.Width());
  loaded_ = true;
  changed_ = false;
}

void WindowedChannel::Flush() {
  if (!loaded_ || !changed_) return;
  WritePlane(window_, buffer_.get(), window_.Width());
  // Cleared only after the write, so that a flush that throws can be tried again.
  changed_ = false;
}

void WindowedChannel::MoveTo(GPoint origin) {
  if (origin == GetOrigin()) return;
  // The window's coordinates are still the old ones, so it must be written back before the tiles
  // move.
  Flush();
  TiledChannel::MoveTo(origin);
  loaded_ = false;
  window_ = {};
}

void WindowedChannel::Reach(GPoint point) {
  if (loaded_ && InWindow(point)) return;
  Flush();
  loaded_ = false;
  LoadWindow(point);
}

void WindowedChannel::GetPixelSlow(GPoint point, uint8_t& out) {
  if (!GetBounds().ContainsPoint(point)) {
    ReadPlane(GRect(point.x, point.y, point.x + 1, point.y + 1), &out, 1, EdgeMode::kLeave);
    return;
  }
  Reach(point);
  out = buffer_[Offset(point)];
}

void WindowedChannel::SetPixelSlow(GPoint point, uint8_t value) {
  if (!GetBounds().ContainsPoint(point)) {
    TiledChannel::SetPixel(point, value);
    return;
  }
  Reach(point);
  buffer_[Offset(point)] = value;
  changed_ = true;
}

}  // namespace gvf
