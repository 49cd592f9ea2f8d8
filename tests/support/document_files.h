// Documents from the bytes of a layered file, and back.

#pragma once

#include "document/animation/animation.h"
#include "format/comps/comps_resource.h"
#include "format/document/galvorine_format.h"
#include "foundation/progress/progress_scope.h"
#include "tests/support/byte_streams.h"
#include "tests/support/documents.h"
#include "tests/support/gvf_builder.h"

namespace gvf {

struct ReadDocument {
  explicit ReadDocument(const fixture::Bytes& bytes) {
    ByteSource source(bytes);
    format.SetStreamAndReadHeader(source.stream);
    image = CImage(format.GetColumns(), format.GetRows(), format.GetColorSpace());
    LProgressScope progress;
    format.ReadImage(image, progress);
  }
  explicit ReadDocument(const fixture::File& file) : ReadDocument(file.Build()) {}

  // Over the whole document.
  fixture::Bytes LayerChannel(int32_t position, int channel) const {
    return ChannelOfLayer(image.GetLayer(position), channel, image.GetBounds()).pixels;
  }

  ImageResourceSet resources;
  Teluvar::GalvorineFormat format{resources};
  CImage image;
};

inline fixture::Bytes WrittenDocument(CImage& image, const GalvorineFormatOptions& options = {},
                                      ImageResourceSet resources = {}) {
  return WrittenBytes([&](SWriteStream& stream) {
    LProgressScope progress;
    Teluvar::GalvorineFormat(resources, options).Write(image, stream, progress);
  });
}

// Captures a comp of every aspect with the layer at `hidden` hidden, shows the layer again, and
// stores the comp in the comps resource. Answers the comp's ID.
inline int32_t StoreCompWithLayerHidden(CImage& image, ImageResourceSet& resources,
                                        int32_t hidden) {
  Teluvar::Animation& animation = GetAnimation(image);
  image.SetLayerVisible(hidden, false);
  const int32_t compID = animation.NewCompState();
  animation.CaptureComp(compID, kActiveFrameSet, 0, kEveryAspect);
  image.SetLayerVisible(hidden, true);
  Korr::CompList comps;
  Korr::Comp comp;
  comp.id = compID;
  comp.capturedInfo = kEveryAspect;
  comps.InsertComp(comp, -1);
  WriteCompsResource(comps, image, resources);
  return compID;
}

}  // namespace gvf
