/*
 * An OutOfImageBounds exception reports one fixed message key, whatever the request was.
 */
#include "pixels/storage/grid/edge_mode.h"

namespace gvf {

Quellmark::StringKey OutOfImageBounds::GetKey() const {
  return Quellmark::StringKey(
      "$$$/Err/Tesselwick/ImageUtils/OutOfBounds=A section of the image outside of its bounds was "
      "requested.");
}

}  // namespace gvf
