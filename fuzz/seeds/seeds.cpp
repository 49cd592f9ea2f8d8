#include "fuzz/seeds/seeds.h"

namespace gvf::fuzz {

Seeds SeedsOf(std::string_view target) {
  if (target == "descriptor") return DescriptorSeeds();
  if (target == "path_records") return PathRecordSeeds();
  if (target == "path_file") return PathFileSeeds();
  if (target == "file_reference") return FileReferenceSeeds();
  if (target == "slices") return SliceSeeds();
  if (target == "image_maps") return ImageMapSeeds();
  if (target == "jpeg") return JPEGSeeds();
  if (target == "jpeg_markers") return JPEGMarkerSeeds();
  if (target == "caption_record") return CaptionRecordSeeds();
  if (target == "thumbnail") return ThumbnailSeeds();
  if (target == "web_settings") return WebSettingsSeeds();
  if (target == "web_data") return WebDataSeeds();
  if (target == "web_document") return WebDocumentSeeds();
  if (target == "filter_parameters") return FilterParameterSeeds();
  if (target == "transform_parameters") return TransformParameterSeeds();
  Seeds files;
  AddFlatFiles(files);
  AddLayeredFiles(files);
  AddWrittenFiles(files);
  return files;
}

}  // namespace gvf::fuzz
