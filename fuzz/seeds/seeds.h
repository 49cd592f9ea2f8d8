// Small valid inputs that between them reach every reader, for a fuzzer to start from. They are the
// same on every run. Making them needs the core started and the plug-in loaded.

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/targets/resource_bytes.h"

namespace gvf::fuzz {

// By a name that will do for a file.
using Seeds = std::map<std::string, std::vector<uint8_t>>;

// Those of the target of that name; one without seeds throws std::out_of_range.
Seeds SeedsOf(std::string_view target);

// Those of the targets "place" and "document".
void AddFlatFiles(Seeds& seeds);
void AddLayeredFiles(Seeds& seeds);
void AddWrittenFiles(Seeds& seeds);
Seeds FileSeeds();

// The older effects block of every effect, with the fills that frames add to it.
std::vector<uint8_t> LegacyEffectsWithFills();

// Those of the others.
Seeds DescriptorSeeds();
Seeds PathRecordSeeds();
Seeds PathFileSeeds();
Seeds FileReferenceSeeds();
Seeds SliceSeeds();
Seeds ImageMapSeeds();
Seeds JPEGSeeds();
Seeds JPEGMarkerSeeds();
Seeds TIFFSeeds();
Seeds CaptionRecordSeeds();
Seeds ThumbnailSeeds();
Seeds WebSettingsSeeds();
Seeds WebDataSeeds();
Seeds FrameSeeds();
Seeds LayerRecordSeeds();
Seeds ImageResourceSeeds();
Seeds LegacyEffectsSeeds();
Seeds StyleFileSeeds();
Seeds WebResourceSeeds();
Seeds WebDocumentSeeds();
Seeds FilterParameterSeeds();
Seeds TransformParameterSeeds();

struct SeedMaker {
  std::string_view target;
  Seeds (*make)();
};

// One entry for each of the targets.
inline constexpr SeedMaker kSeedMakers[] = {{"place", FileSeeds},
                                            {"descriptor", DescriptorSeeds},
                                            {"path_records", PathRecordSeeds},
                                            {"path_file", PathFileSeeds},
                                            {"file_reference", FileReferenceSeeds},
                                            {"slices", SliceSeeds},
                                            {"image_maps", ImageMapSeeds},
                                            {"jpeg", JPEGSeeds},
                                            {"jpeg_markers", JPEGMarkerSeeds},
                                            {"tiff", TIFFSeeds},
                                            {"caption_record", CaptionRecordSeeds},
                                            {"thumbnail", ThumbnailSeeds},
                                            {"web_settings", WebSettingsSeeds},
                                            {"web_data", WebDataSeeds},
                                            {"frames", FrameSeeds},
                                            {"layer_records", LayerRecordSeeds},
                                            {"image_resources", ImageResourceSeeds},
                                            {"legacy_effects", LegacyEffectsSeeds},
                                            {"style_files", StyleFileSeeds},
                                            {"document", FileSeeds},
                                            {"web_resources", WebResourceSeeds},
                                            {"web_document", WebDocumentSeeds},
                                            {"filter_parameters", FilterParameterSeeds},
                                            {"transform_parameters", TransformParameterSeeds}};

}  // namespace gvf::fuzz
