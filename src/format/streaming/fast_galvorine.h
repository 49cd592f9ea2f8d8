#pragma once

#include <cstdint>
#include <optional>

#include "format/streaming/merged_plane_reader.h"

namespace gvf {

// Throws CWException unless the image's size is one that files may have, and its colour channels
// are all there.
void CheckImageExtent(const FileHeader& header);

// The streaming reader: it goes past the resources and the layers to the merged image, and serves
// bands from that without building a document.
class CWFastGalvorine {
 public:
  // The port must outlive the reader.
  explicit CWFastGalvorine(FilePort& port) : port_(port) {}

  // Throws CWException for a file whose merged image cannot be found or decoded. Whether all of its
  // rows are in the file shows only when they are asked for.
  void OpenForRead();

  // As MergedPlaneReader::ReadPlanes. The file must be open.
  void FillRequest(const PlaneReadRequest& request);

 private:
  FilePort& port_;
  std::optional<MergedPlaneReader> mergedReader_;
};

}  // namespace gvf
