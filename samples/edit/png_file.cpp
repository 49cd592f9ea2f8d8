/*
 * Encodes RGBA rows into a PNG in memory with libpng, which passes its output to AppendBytes and
 * its errors to Fail. The constructor writes the header, WriteRows adds rows and Finish closes the
 * stream and moves the bytes out, so Finish comes once and last.
 */
#include "samples/edit/png_file.h"

#include <stdexcept>

namespace gvf::edit {
namespace {

constexpr size_t kPixelBytes = 4;

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// libpng requires that its error handler not return; throwing meets that and brings the message to
// the caller.
[[noreturn]] void Fail(png_structp, png_const_charp message) { throw std::runtime_error(message); }

}  // namespace

PNGEncoder::PNGEncoder(int32_t width, int32_t height)
    : rowBytes_(static_cast<size_t>(width) * kPixelBytes) {
  png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, nullptr);
  info_ = png_ ? png_create_info_struct(png_) : nullptr;
  if (!info_) {
    png_destroy_write_struct(&png_, nullptr);
    throw std::bad_alloc();
  }
  try {
    png_set_write_fn(png_, &out_, AppendBytes, nullptr);
    png_set_IHDR(png_, info_, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png_, info_, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png_, info_);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the structs are freed
    // here.
    png_destroy_write_struct(&png_, &info_);
    throw;
  }
}

PNGEncoder::~PNGEncoder() { png_destroy_write_struct(&png_, &info_); }

void PNGEncoder::WriteRows(std::span<const uint8_t> rgba) {
  // Bytes short of a whole row are left out: at width 2, 20 bytes give two rows of 8.
  for (size_t at = 0; at + rowBytes_ <= rgba.size(); at += rowBytes_) {
    png_write_row(png_, &rgba[at]);
  }
}

std::vector<uint8_t> PNGEncoder::Finish() {
  png_write_end(png_, info_);
  return std::move(out_);
}

std::vector<uint8_t> EncodePNG(int32_t width, int32_t height, const std::vector<uint8_t>& rgba) {
  PNGEncoder encoder(width, height);
  encoder.WriteRows(rgba);
  return encoder.Finish();
}

}  // namespace gvf::edit
