// A small document with web data, into which the web and animation targets read.

#pragma once

#include <vector>

#include "document/animation/animation.h"
#include "document/image/image.h"
#include "format/resources/image_resource_set.h"
#include "web/data/image_doc_data.h"

namespace gvf::fuzz {

// Two slices and an image map, for stored texts and rollovers to belong to.
CImageDocData SmallWebData();

// Two layers, one frame and the web data above.
struct WebDocument {
  // Its frames with their rollovers, and the first layer's states in them, as a file keeps them.
  struct Stored {
    ImageResourceSet resources;
    std::vector<uint8_t> layerStates;
  };

  WebDocument();

  Stored Store();
  // Those of Store, one after the other.
  std::vector<uint8_t> StoredBytes();
  // In place of the frames and rollovers it has.
  void Load(const Stored& stored);
  // Its frames, rollovers and layer states stored, then loaded and stored again: the same bytes.
  void CheckRoundTrip();

  CImage image{16, 16};
  CLayer& layer;
  CImageDocData webData = SmallWebData();
  Teluvar::Animation& animation = GetAnimation(image);
};

}  // namespace gvf::fuzz
