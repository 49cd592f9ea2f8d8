#pragma once

// PGM, PPM and PAM files of 8-bit samples, as gvf-jpeg reads and writes them.

#include <string>

#include "jpeg/format/jpeg_memory_codec.h"

namespace gvf::sample {

// The bytes of a file; throws std::runtime_error, naming it, when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Throws std::runtime_error, naming the file, for what it cannot read.
JPEGImage ReadNetpbm(const std::string& path);

// PGM for one component, PPM for three, PAM for two and four.
void WriteNetpbm(const std::string& path, const JPEGImage& image);

}  // namespace gvf::sample
