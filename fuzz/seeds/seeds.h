// Small valid inputs that between them reach every reader, for a fuzzer to start from. They are the
// same on every run. Making them needs the core started and the plug-in loaded.

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace gvf::fuzz {

// By a name that will do for a file.
using Seeds = std::map<std::string, std::vector<uint8_t>>;

Seeds SeedsOf(std::string_view target);

// Those of the target "place".
void AddFlatFiles(Seeds& seeds);
void AddLayeredFiles(Seeds& seeds);
void AddWrittenFiles(Seeds& seeds);

// Those of the others.
Seeds DescriptorSeeds();
Seeds PathRecordSeeds();
Seeds PathFileSeeds();
Seeds FileReferenceSeeds();
Seeds SliceSeeds();
Seeds ImageMapSeeds();
Seeds JPEGSeeds();
Seeds JPEGMarkerSeeds();
Seeds CaptionRecordSeeds();
Seeds ThumbnailSeeds();
Seeds WebSettingsSeeds();
Seeds WebDataSeeds();
Seeds WebDocumentSeeds();
Seeds FilterParameterSeeds();
Seeds TransformParameterSeeds();

}  // namespace gvf::fuzz
