#pragma once

// PGM, PPM and PAM files of 8-bit samples, as gvf-jpeg reads and writes them.

#include <span>
#include <string>

#include "jpeg/format/jpeg_memory_codec.h"

namespace gvf::sample {

// The bytes of a file; throws std::runtime_error, naming it, when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Throws std::runtime_error, naming the file, for what it cannot read.
JPEGImage ReadNetpbm(const std::string& path);

// A kind of file that decoding writes, by what the user knows it.
struct NetpbmKind {
  const char* name;       // "PGM"
  const char* extension;  // ".pgm"
};

// Every kind, and the one of a picture of that many components.
std::span<const NetpbmKind> NetpbmKinds();
const NetpbmKind& NetpbmKindOf(int components);

// The header of a PGM for one component, a PPM for three or a PAM for two and four, for the
// image's size and component count; the rows of samples follow it.
std::string NetpbmHeader(const JPEGImage& image);

}  // namespace gvf::sample
