#pragma once

// The format info of a JPEG writer: the JPEG target defaults with the writer's quality, coding,
// profile and metadata choices.

#include "jpeg/format/file_format_info.h"
#include "jpeg/format/jpeg_format.h"

namespace gvf {

class CJPEGFormatInfo : public CFileFormatInfo {
 public:
  CJPEGFormatInfo(const JPEGOptions& options, bool hasICCProfile);
};

}  // namespace gvf
