/*
 * Puts the bands of an opened image into the output file in one of two forms. The raw form works
 * out each band's offset and writes it there at once. The PNG form holds a band until its last
 * needed plane has come, converts those rows to sRGB pixels and appends what the encoder produces.
 */
#include "host/cli/image_writers.h"

#include "host/cli/png_encoder.h"
#include "host/cli/srgb_converter.h"

namespace gvf::host {
namespace {

// Each band goes from the buffer that the plug-in filled straight to its place in the file.
class RawWriter final : public ImageWriter {
 public:
  RawWriter(const ImageDescription& image, OutputFile& file) : image_(image), file_(file) {
    // Taking the whole size first lets a full disk fail here, before a band is read. The first
    // factor is widened so that the product is formed in 64 bits.
    file_.Reserve(int64_t{image_.planes} * image_.height * image_.RowBytes());
  }

  int32_t GetPlaneLimit() const override { return image_.planes; }
  void Write(const PlaneBand& band) override {
    // Planes lie one after another, so band.top 30 of plane 2 in an image 100 rows high begins at
    // row 230.
    const int64_t row = int64_t{band.plane} * image_.height + band.top;
    file_.WriteAt(row * image_.RowBytes(), band.bytes);
  }

 private:
  const ImageDescription& image_;
  OutputFile& file_;
};

class PNGWriter final : public ImageWriter {
 public:
  PNGWriter(const ImageDescription& image, OutputFile& file)
      : image_(image),
        converter_(SRGBSource::Of(image)),
        encoder_(image.width, image.height,
                 {.horizontal = image.horizontalResolution, .vertical = image.verticalResolution},
                 [&file](std::span<const uint8_t> bytes) { file.Append(bytes); }),
        bands_(converter_.GetPlanesUsed()),
        pixels_(image.width) {}

  int32_t GetPlaneLimit() const override { return converter_.GetPlanesUsed(); }

  void Write(const PlaneBand& band) override {
    // Copied because the converter needs all used planes of a row together, while they come one by
    // one.
    bands_[band.plane].assign(band.bytes.begin(), band.bytes.end());
    // With four planes used, planes 0 to 2 are stored and plane 3 sets off the conversion, so the
    // last used plane must come last for its rows.
    if (band.plane + 1 < GetPlaneLimit()) return;
    WriteRows(band.rows);
    if (band.top + band.rows == image_.height) encoder_.Finish();
  }
  bool IsProfileRefused() const override { return converter_.IsProfileRefused(); }

 private:
  void WriteRows(int32_t count) {
    std::vector<const uint8_t*> rows(bands_.size());
    for (int64_t row = 0; row < count; ++row) {
      for (size_t plane = 0; plane < rows.size(); ++plane) {
        rows[plane] = &bands_[plane][row * image_.RowBytes()];
      }
      converter_.ConvertRow(rows, pixels_);
      encoder_.WriteRows(
          {reinterpret_cast<const uint8_t*>(pixels_.data()), pixels_.size() * sizeof(pixels_[0])});
    }
  }

  const ImageDescription& image_;
  // Must stay declared before bands_, whose initializer asks it for the number of planes.
  SRGBConverter converter_;
  PNGEncoder encoder_;
  std::vector<std::vector<uint8_t>> bands_;
  std::vector<SRGBConverter::Pixel> pixels_;
};

}  // namespace

std::unique_ptr<ImageWriter> NewRawWriter(const ImageDescription& image, OutputFile& file) {
  return std::make_unique<RawWriter>(image, file);
}

std::unique_ptr<ImageWriter> NewPNGWriter(const ImageDescription& image, OutputFile& file) {
  return std::make_unique<PNGWriter>(image, file);
}

}  // namespace gvf::host
