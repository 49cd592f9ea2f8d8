/*
 * Feeds rows of 8-bit RGBA to libpng and passes the file's bytes to a sink as libpng makes them.
 * The constructor already writes the header chunks, so the sink must be ready by then; WriteRows
 * and Finish follow, in that order. EncodePNG runs the same steps with a sink that gathers the
 * bytes in a vector.
 */
#include "host/cli/png_encoder.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "host/runtime/host_error.h"

namespace gvf::host {
namespace {

constexpr size_t kPixelBytes = 4;
constexpr double kMetresPerInch = 0.0254;
// Several times as fast as the usual level, for files that are a little larger.
constexpr int kCompressionLevel = 3;

// Rounded, and at least 1, as readers take 0 for a picture whose size on paper is unknown.
png_uint_32 PerMetre(double perInch) {
  // 72 per inch gives 72 / 0.0254 = 2834.6, so 2835.
  return static_cast<png_uint_32>(std::max(std::lround(perInch / kMetresPerInch), 1L));
}

}  // namespace

PNGEncoder::PNGEncoder(int32_t width, int32_t height, Resolution resolution, Sink sink)
    : rowBytes_(static_cast<size_t>(width) * kPixelBytes), sink_(std::move(sink)) {
  // libpng's error function must not return; throwing also lets the catch below free what was
  // made.
  const auto fail = [](png_structp, png_const_charp message) { throw HostError(message); };
  const auto write = [](png_structp png, png_bytep bytes, size_t count) {
    (*static_cast<Sink*>(png_get_io_ptr(png)))({bytes, count});
  };
  png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, nullptr);
  info_ = png_ ? png_create_info_struct(png_) : nullptr;
  if (!info_) {
    png_destroy_write_struct(&png_, nullptr);
    throw std::bad_alloc();
  }
  try {
    // The empty flush function is needed, as libpng's own would take the sink's pointer for a
    // FILE.
    png_set_write_fn(png_, &sink_, write, [](png_structp) {});
    png_set_compression_level(png_, kCompressionLevel);
    png_set_IHDR(png_, info_, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png_, info_, PNG_sRGB_INTENT_RELATIVE);
    if (resolution.horizontal > 0 && resolution.vertical > 0) {
      png_set_pHYs(png_, info_, PerMetre(resolution.horizontal), PerMetre(resolution.vertical),
                   PNG_RESOLUTION_METER);
    }
    png_write_info(png_, info_);
  } catch (...) {
    // The destructor does not run when the constructor throws.
    png_destroy_write_struct(&png_, &info_);
    throw;
  }
}

PNGEncoder::~PNGEncoder() { png_destroy_write_struct(&png_, &info_); }

void PNGEncoder::WriteRows(std::span<const uint8_t> rgba) {
  // Bytes short of a whole row are left out: at width 2, 20 bytes make two rows of 8. A width of
  // 0, which would keep this loop from advancing, is refused by png_set_IHDR.
  for (size_t at = 0; at + rowBytes_ <= rgba.size(); at += rowBytes_) {
    png_write_row(png_, &rgba[at]);
  }
}

void PNGEncoder::Finish() { png_write_end(png_, info_); }

std::vector<uint8_t> EncodePNG(int32_t width, int32_t height, PNGEncoder::Resolution resolution,
                               std::span<const uint8_t> rgba) {
  std::vector<uint8_t> bytes;
  PNGEncoder encoder(width, height, resolution, [&](std::span<const uint8_t> more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
  });
  encoder.WriteRows(rgba);
  encoder.Finish();
  return bytes;
}

}  // namespace gvf::host
