#pragma once

#include "color/engine/profile_ref.h"
#include "color/tables/color_table.h"
#include "format/file/file_header.h"
#include "foundation/text/string_key.h"
#include "streams/memory/vm_buffer.h"
#include "style/toning/toning_options.h"

namespace gvf {

class ImageResourceSet;

namespace Teluvar {
class ColorSpace;
}

// What a layered file says about its document before the layers begin.
struct DocumentHeader {
  // Reads the file header, the colour-mode data and, into `resources`, the image resources, and
  // leaves the stream at the layer section. A file that cannot become a document, as a bitmap
  // cannot, throws OperationFailedException.
  static DocumentHeader Read(SReadStream& stream, ImageResourceSet& resources);

  FileHeader file;
  const Teluvar::ColorSpace* colorSpace = nullptr;

  // The colour-mode data is one of these three.
  ColorTable colorTable;   // Of an indexed document.
  ToningOptions toning;    // Of a 32-bit document.
  VMBuffer colorModeData;  // Of any other.

  // Pixels per inch.
  double horizontalResolution = 72;
  double verticalResolution = 72;
  HKWProfileRef profile;
  // Empty unless the file holds more than this system can read.
  Quellmark::StringKey warning;
};

}  // namespace gvf
