// Processors that collect an effect's coverage instead of painting it.

#pragma once

#include <cstddef>
#include <cstdint>

#include "effects/processors/fx_proc.h"
#include "pixels/storage/channel/tiled_channel.h"

namespace gvf::fx {

// The first piece shrinks the target's bounds to the processor's area, which lies inside them.
class ExtractMaskFXProc final : public CFXProc {
 public:
  explicit ExtractMaskFXProc(MaskPlane& target) : target_(target) {}

  // Leaves the mask as it is.
  void Process(MaskPlane& mask) override;

 private:
  MaskPlane& target_;
  bool isPrepared_ = false;
};

// The first piece replaces the target by a channel over the processor's area.
class GetFXMaskProc final : public CFXProc {
 public:
  GetFXMaskProc(TiledChannel& target, LProgressScope& progress)
      : target_(target), progress_(progress) {}

  void Process(MaskPlane& mask) override;

 private:
  TiledChannel& target_;
  bool isPrepared_ = false;
  AreaProgress progress_;
};

// Unites a mask with the tiles of a channel, wherever the mask is at least the threshold.
class StBlendWithChannel final : public Teluvar::ChannelTileProcessor {
 public:
  StBlendWithChannel(const MaskPlane& mask, uint8_t threshold)
      : mask_(mask), threshold_(threshold) {}

  bool Process(const GRect& piece, uint8_t* pixels, ptrdiff_t rowBytes) override;

 private:
  const MaskPlane& mask_;
  uint8_t threshold_;
};

// The same for every piece of a pass.
class BlendFXProc final : public CFXProc {
 public:
  BlendFXProc(TiledChannel& target, uint8_t threshold, LProgressScope& progress)
      : target_(target), threshold_(threshold), progress_(progress) {}

  void Process(MaskPlane& mask) override;

 private:
  TiledChannel& target_;
  uint8_t threshold_;
  AreaProgress progress_;
};

}  // namespace gvf::fx
