#pragma once

// The small JPEG picture of a document that the layered format keeps among its resources: the
// composite scaled to fit 128 pixels, in RGB, flattened on white.

#include <cstdint>

#include "document/image/image.h"
#include "foundation/geometry/rect.h"
#include "pixels/storage/grid/tile_processors.h"
#include "streams/memory/mem_block.h"

namespace gvf {

class CFileFormat;
class LProgressScope;

// The longest side of a thumbnail.
inline constexpr int32_t kThumbnailSide = 128;

// Each side × 128 / the longer side, at least 1; an image that fits keeps its size.
GRect ThumbnailBounds(int32_t columns, int32_t rows);

// Turns ink or Lab pixels into RGB in place: the first three planes of each tile become red, green
// and blue through the colours' own conversion, and a fourth plane keeps its bytes. One instance
// of each serves every thumbnail.
template <class Pixel>
class ToRGBConverter final : public Teluvar::ImageTileProcessor {
 public:
  bool Process(Teluvar::ImageTile& tile) override;
};

// Ink bytes as the colour engine has them: 255 is no ink.
struct CMYKPixel {
  static constexpr int kPlanes = 4;
  static void SetColor(SharedColor& color, const uint8_t (&bytes)[kPlanes]);
};
// Lightness 0..255 and chroma neutral at 128, as SharedColor::GetLab8 gives them.
struct LabPixel {
  static constexpr int kPlanes = 3;
  static void SetColor(SharedColor& color, const uint8_t (&bytes)[kPlanes]);
};

using CMYKToRGBConverter = ToRGBConverter<CMYKPixel>;
using LabToRGBConverter = ToRGBConverter<LabPixel>;

// Replaces `output` by a thumbnail resource, whose JPEG stream `jpeg` writes, and answers the
// picture as a document of one RGB layer. Failures pass on, and may leave a partial resource.
CImage MakeJPEGThumbnail(const CImage& source, MemBlock& output, CFileFormat& jpeg,
                         LProgressScope& progress);

}  // namespace gvf
