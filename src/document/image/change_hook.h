#pragma once

#include <cstdint>

namespace gvf {

class CImage;
class LProgressScope;
class MaskPlane;
struct ImageInvalidation;

namespace Teluvar {

class ImageTile;

// The change hook of a document: while installed, it answers all requests for composite pixels in
// place of the document's cache.
class Compositor {
 public:
  virtual ~Compositor() = default;

  virtual void SizeChanged(const CImage& image, int32_t columns, int32_t rows) = 0;
  // Only for changes of pixels.
  virtual void Invalidated(const CImage& image, const ImageInvalidation& change) = 0;

  virtual void CompositeTile(const CImage& image, ImageTile& tile) = 0;
  virtual void CompositeChannel(const CImage& image, MaskPlane& plane, int channel) = 0;
  virtual void CompositeScaledTile(const CImage& image, ImageTile& tile, double scale,
                                   LProgressScope& progress) = 0;
};

}  // namespace Teluvar
}  // namespace gvf
