#pragma once

#include <cstdint>
#include <tuple>

#include "foundation/geometry/rect.h"

namespace gvf {

class LProgressScope;
class TiledChannel;

namespace Teluvar {

// An operation that ImageTileArray::ApplyChannelProc runs on each channel.
class ChannelProc {
 public:
  virtual void Process(TiledChannel& channel, bool isColorChannel, LProgressScope& progress) = 0;

 protected:
  ~ChannelProc() = default;
};

// The procedure that calls Function(channel, arguments..., fill, progress). `fill` is the value for
// area that the channel gains: white for a colour, clear for the transparency.
template <auto Function, class... Arguments>
class TChannelProc final : public ChannelProc {
 public:
  explicit TChannelProc(const Arguments&... arguments) : arguments_(arguments...) {}

  void Process(TiledChannel& channel, bool isColorChannel, LProgressScope& progress) override {
    const uint8_t fill = isColorChannel ? 255 : 0;
    std::apply([&](const auto&... bound) { Function(channel, bound..., fill, progress); },
               arguments_);
  }

 private:
  std::tuple<Arguments...> arguments_;
};

template <auto Function, class A>
using TChannelProc1 = TChannelProc<Function, A>;

template <auto Function, class A, class B, class C>
using TChannelProc3 = TChannelProc<Function, A, B, C>;

}  // namespace Teluvar

// TiledChannel::SetBounds in the form that TChannelProc1 calls. New area is 0 in every channel.
void SetChannelBounds(TiledChannel& channel, const GRect& bounds, uint8_t fill,
                      LProgressScope& progress);

}  // namespace gvf
