#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "pixels/storage/array/image_tile_array.h"

namespace gvf::Teluvar {

// The pixels of a pattern, which never change, and what is derived from them on first use.
class PatternTiles {
 public:
  // Besides the indexes of a tile array, this one names a channel for GetHalvedChannel.
  static constexpr int kMattedLuminanceIndex = -2;

  // Empty; in RGB without a space.
  explicit PatternTiles(const ColorSpace* space = nullptr);
  PatternTiles(const ImageTileArray& pixels) : pixels_(pixels) {}

  const ImageTileArray& GetPixels() const { return pixels_; }
  const ColorSpace* GetColorSpace() const { return pixels_.GetColorSpace(); }
  GRect GetBounds() const { return pixels_.GetBounds(); }
  bool IsEmpty() const { return GetBounds().IsEmpty(); }
  bool HasTransparency() const { return pixels_.HasTransparency(); }

  const TiledChannel& GetLuminance() const;
  // The luminance as it looks over white.
  const TiledChannel& GetWhiteMattedLuminance() const;
  // The luminance with the transparency, if there is one.
  ImageTileArray GetGrayVersion() const;

  // A channel of a pattern that is not empty, reduced to half scale `halvings` times over.
  TiledChannel GetHalvedChannel(int index, int32_t halvings) const;

  // The form in which legacy effects hold a pattern: a version, the bounds, and unless those are
  // empty, four-byte pixels. The result is RGB, with transparency only if some pixel needs it.
  static PatternTiles ReadQuadTiles(SReadStream& stream);

 private:
  ImageTileArray pixels_;
  mutable std::optional<TiledChannel> luminance_;
  mutable std::optional<TiledChannel> mattedLuminance_;
  // By channel and halvings. Layers take turns tile after tile, each with its own scale.
  mutable std::map<std::pair<int, int32_t>, TiledChannel> reductions_;
};

}  // namespace gvf::Teluvar
