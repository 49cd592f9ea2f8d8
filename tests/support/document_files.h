// Documents from the bytes of a layered file, and back.

#pragma once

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

}  // namespace gvf
