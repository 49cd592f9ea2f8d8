#pragma once

#include <memory>

#include "host/cli/output_file.h"
#include "host/runtime/placing.h"

namespace gvf::host {

// Takes the bands in the order of Placing::ReadBands. The description and the file must outlive it.
class ImageWriter {
 public:
  virtual ~ImageWriter() = default;

  // Planes from this one on must be left out.
  virtual int32_t GetPlaneLimit() const = 0;
  virtual void Write(const PlaneBand& band) = 0;
  // The image's colour profile could not be used, so the picture shows its colours as those of an
  // image without one.
  virtual bool IsProfileRefused() const { return false; }
};

// Every plane as it is delivered, one after the other.
std::unique_ptr<ImageWriter> NewRawWriter(const ImageDescription& image, OutputFile& file);

// An 8-bit sRGB picture with transparency. It is complete after the last band.
std::unique_ptr<ImageWriter> NewPNGWriter(const ImageDescription& image, OutputFile& file);

}  // namespace gvf::host
