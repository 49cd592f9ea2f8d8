#include "host/cli/image_writers.h"

#include <png.h>

#include <cmath>

#include "host/cli/srgb_converter.h"

namespace gvf::host {
namespace {

// Each band goes from the buffer that the plug-in filled straight to its place in the file.
class RawWriter final : public ImageWriter {
 public:
  RawWriter(const ImageDescription& image, OutputFile& file) : image_(image), file_(file) {
    file_.Reserve(int64_t{image_.planes} * image_.height * image_.RowBytes());
  }

  int32_t GetPlaneLimit() const override { return image_.planes; }
  void Write(const PlaneBand& band) override {
    const int64_t row = int64_t{band.plane} * image_.height + band.top;
    file_.WriteAt(row * image_.RowBytes(), band.bytes);
  }

 private:
  const ImageDescription& image_;
  OutputFile& file_;
};

// Owns libpng's two records. Its failures are thrown instead of jumping.
struct PNGRecords {
  explicit PNGRecords(OutputFile& file) {
    const auto fail = [](png_structp, png_const_charp message) { throw HostError(message); };
    const auto write = [](png_structp png, png_bytep bytes, size_t count) {
      static_cast<OutputFile*>(png_get_io_ptr(png))->Append({bytes, count});
    };
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, nullptr);
    info = png_create_info_struct(png);
    if (!info) {
      png_destroy_write_struct(&png, nullptr);
      throw std::bad_alloc();
    }
    png_set_write_fn(png, &file, write, [](png_structp) {});
  }
  PNGRecords(const PNGRecords&) = delete;
  PNGRecords& operator=(const PNGRecords&) = delete;
  ~PNGRecords() { png_destroy_write_struct(&png, &info); }

  png_structp png = nullptr;
  png_infop info = nullptr;
};

class PNGWriter final : public ImageWriter {
 public:
  PNGWriter(const ImageDescription& image, OutputFile& file)
      : image_(image),
        converter_(SRGBSource::Of(image)),
        records_(file),
        bands_(converter_.GetPlanesUsed()),
        pixels_(image.width) {
    WriteHeader();
  }

  int32_t GetPlaneLimit() const override { return converter_.GetPlanesUsed(); }

  void Write(const PlaneBand& band) override {
    bands_[band.plane].assign(band.bytes.begin(), band.bytes.end());
    if (band.plane + 1 < GetPlaneLimit()) return;
    WriteRows(band.rows);
    if (band.top + band.rows == image_.height) png_write_end(records_.png, nullptr);
  }

 private:
  // Several times as fast as the usual level, for files that are a little larger.
  static constexpr int kCompressionLevel = 3;

  static uint32_t PerMetre(double perInch) { return std::lround(perInch / 0.0254); }

  void WriteHeader() {
    const auto& [png, info] = records_;
    png_set_compression_level(png, kCompressionLevel);
    png_set_IHDR(png, info, image_.width, image_.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_RELATIVE);
    if (image_.horizontalResolution > 0 && image_.verticalResolution > 0) {
      png_set_pHYs(png, info, PerMetre(image_.horizontalResolution),
                   PerMetre(image_.verticalResolution), PNG_RESOLUTION_METER);
    }
    png_write_info(png, info);
  }

  void WriteRows(int32_t count) {
    std::vector<const uint8_t*> rows(bands_.size());
    for (int64_t row = 0; row < count; ++row) {
      for (size_t plane = 0; plane < rows.size(); ++plane) {
        rows[plane] = &bands_[plane][row * image_.RowBytes()];
      }
      converter_.ConvertRow(rows, pixels_);
      png_write_row(records_.png, reinterpret_cast<png_const_bytep>(pixels_.data()));
    }
  }

  const ImageDescription& image_;
  SRGBConverter converter_;
  PNGRecords records_;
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
