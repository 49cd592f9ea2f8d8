// A picture of the image maps: the composite laid over white, each map's area tinted and edged in
// a colour of its own.

#pragma once

#include <cstdint>
#include <vector>

#include "samples/edit/edit_session.h"
#include "web/imagemaps/image_map_rows.h"

namespace gvf::edit {

// Draws over the bands of one picture, from the top down. Each map's pixels are found row by row
// from its pieces' edges, and only over the rows and columns that the map covers. Maps that share
// one list of pieces share its scan, and each band of it is scanned once for them all.
class ImageMapSheet {
 public:
  // The maps must outlive the sheet.
  ImageMapSheet(const CImageMapList& maps, int32_t pictureWidth, int32_t pictureHeight);

  // Changes `composite`, a band of the picture's rows or all of them, in place.
  void Draw(EditSession::Composite& composite);

  // The pixels whose place in a list of pieces has been looked up so far, over all bands and
  // lists: the sheet's work beside that of its scans.
  uint64_t CountPixelsLookedUp() const { return pixelsLookedUp_; }
  // One for each distinct list of pieces among the maps.
  size_t CountScans() const { return pieces_.size(); }

 private:
  // One list of pieces and the maps that share it.
  struct Pieces {
    GRect area;  // Within the picture.
    ImageMapRowScan scan;
    size_t lastMap;       // The last of the maps, in drawing order.
    bool shared = false;  // By more than one map.
    // For a shared list: whether each pixel of the band's rows lies inside, kept from the first of
    // its maps in a band to the last.
    std::vector<uint8_t> inside{};
    bool kept = false;
  };

  int32_t width_;
  int32_t height_;
  std::vector<Pieces> pieces_;
  std::vector<size_t> piecesOfMap_;  // Into pieces_, in drawing order.
  std::vector<uint8_t> inside_;      // For a list of one map.
  uint64_t pixelsLookedUp_ = 0;
};

}  // namespace gvf::edit
