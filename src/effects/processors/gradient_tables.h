// A gradient as look-up tables over an effect's ramp. Unless it is reversed, the gradient starts at
// the top of the ramp, where the effect is strongest.

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "effects/kernels/fx_plane.h"
#include "pixels/storage/tile/image_tile.h"
#include "style/gradients/gradient.h"

namespace gvf::fx {

// Brings entries of 0..65535 to 8.8.
void ScaleOpacityTable(WordTable& table);

// One table for each colour channel of the space.
std::vector<ByteTable> SampleGradientColorTables(const Teluvar::Gradient& gradient,
                                                 const Teluvar::ColorSpace& space, bool reverse);
// Scaled by ScaleOpacityTable although the samples are 8.8 already, so opaque comes out as 254.
WordTable SampleGradientOpacityTable(const Teluvar::Gradient& gradient,
                                     const Teluvar::ColorSpace& space, bool reverse);

struct GradientTableOptions {
  bool reverse = false;
  bool rampOpacity = false;  // An opacity table even for a simple fade, which the ramp itself is.
  bool forceTables = false;  // Colour tables even for a single colour.
};

class GradientTables {
 public:
  GradientTables(const Teluvar::Gradient& gradient, const Teluvar::ColorSpace& space,
                 GradientTableOptions options);

  bool IsSingleColor() const { return isSingleColor_; }
  SharedColor GetFirstColor() const { return gradient_.GetFirstColor(); }
  // Null when the ramp is the opacity.
  const WordTable* GetOpacityTable() const { return opacity_ ? &*opacity_ : nullptr; }

  // Averages out what is too fine to show in an effect of `size` pixels.
  void SmoothGradientTables(int32_t size);

  // Overwrites the tile's colour planes. There must be colour tables.
  void MapRamp(const FXPlane& ramp, Teluvar::ImageTile& tile) const;

 private:
  Teluvar::Gradient gradient_;
  bool isSingleColor_;
  std::vector<ByteTable> colors_;
  std::optional<WordTable> opacity_;
};

}  // namespace gvf::fx
