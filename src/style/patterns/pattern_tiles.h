#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "pixels/storage/array/image_tile_array.h"

namespace gvf::Teluvar {

// The pixels of a pattern, which never change, and what is derived from them on first use.
class PatternTiles {
 public:
  // Besides the indexes of a tile array, this one names a channel for GetChannel.
  static constexpr int kMattedLuminanceIndex = -2;

  // Empty; in RGB without a space.
  explicit PatternTiles(const ColorSpace* space = nullptr);
  // The colour table and the indexes of a record that stored no indexes, whose colours are then
  // one colour, however large the record says they are. They stay its stored form.
  struct StoredIndexes {
    std::vector<uint8_t> table;
    ImageTileArray indexes;
    ImageTileArray::UnstoredColors unstored;
  };

  // `unstored` names the colours that were read from a stored form that left them out.
  PatternTiles(const ImageTileArray& pixels, ImageTileArray::UnstoredColors unstored = {})
      : pixels_(pixels), unstored_(unstored) {}
  PatternTiles(const ImageTileArray& pixels, StoredIndexes indexes)
      : pixels_(pixels), indexes_(std::move(indexes)) {}

  const ImageTileArray& GetPixels() const { return pixels_; }
  ImageTileArray::UnstoredColors GetUnstoredColors() const { return unstored_; }
  const StoredIndexes* GetStoredIndexes() const { return indexes_ ? &*indexes_ : nullptr; }
  // Pixels that were not stored are not stored again, however large the pattern says it is. The
  // indexes, if they are kept, go in place of the colours.
  void Write(SWriteStream& stream) const {
    if (indexes_) return indexes_->indexes.Write(stream, indexes_->unstored);
    pixels_.Write(stream, unstored_);
  }
  const ColorSpace* GetColorSpace() const { return pixels_.GetColorSpace(); }
  GRect GetBounds() const { return pixels_.GetBounds(); }
  bool IsEmpty() const { return GetBounds().IsEmpty(); }
  bool HasTransparency() const { return pixels_.HasTransparency(); }

  const TiledChannel& GetLuminance() const;
  // The luminance as it looks over white.
  const TiledChannel& GetWhiteMattedLuminance() const;
  // The luminance with the transparency, if there is one.
  ImageTileArray GetGrayVersion() const;

  // Of a pattern that is not empty.
  const TiledChannel& GetChannel(int index) const;

  // The form in which legacy effects hold a pattern: a version, the bounds, and unless those are
  // empty, four-byte pixels. The result is RGB, with transparency only if some pixel needs it.
  static PatternTiles ReadQuadTiles(SReadStream& stream);

 private:
  ImageTileArray pixels_;
  ImageTileArray::UnstoredColors unstored_;
  std::optional<StoredIndexes> indexes_;
  mutable std::optional<TiledChannel> luminance_;
  mutable std::optional<TiledChannel> mattedLuminance_;
};

}  // namespace gvf::Teluvar
