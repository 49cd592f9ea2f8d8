// The ways in which bytes from anyone get into the system. A target may refuse its input, and then
// returns as usual; anything else that comes of it is a fault.

#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/core_library.h"
#include "host/runtime/host.h"

namespace gvf::fuzz {

using Input = std::span<const uint8_t>;

// Targets run, and seeds are made, while one of these lives. It keeps the core started, which would
// otherwise build its tables anew for each input.
class Environment {
  host::Host host_{*GetPlugIn()};
  StCoreLibrary core_;
};

// A layered file, through the host: as it is stored, with its layers composited, and in its comps.
void PlaceFile(Input input);
// A descriptor, and all that the document model can make of one.
void ReadDescriptor(Input input);
// Path records, rendered and combined.
void ReadRecordedPath(Input input);
// A PostScript path file, likewise.
void ImportPath(Input input);
// A stored file reference or file URL, and what the editor does with it.
void ReadFileReference(Input input);
// The body of a document's slice resource, read, written and read again.
void ReadSlices(Input input);
// The image-map resources, current and older, and a rollover record; the maps are written and read
// again.
void ReadImageMaps(Input input);
// A JPEG file, decoded to its last row on both colour paths.
void DecodeJPEG(Input input);
// The application segments of a JPEG file, read, written and read again.
void ReadJPEGMarkers(Input input);
// EXIF data's TIFF structure, walked, and written at a resolution and read again.
void WalkTIFFStructure(Input input);
// A caption resource, read, written and read again.
void ReadCaptionRecord(Input input);
// The thumbnail of a layered file, decoded.
void ReadThumbnail(Input input);
// The web output and optimisation settings of a document, read, written and read again.
void ReadWebSettings(Input input);
// The resources of the web data's own record, the URL and cell-text pools, and the older target
// settings, each read, written and read again.
void ReadWebData(Input input);
// The frame block with its rollovers, the older frame form, and a layer's states in frames, read
// into a document that is then stored and loaded again.
void ReadFrames(Input input);
// A few layer records with their tagged blocks, made into layers whose records are written and
// read again.
void ReadLayerRecord(Input input);
// An image resource section after a file header, and what the document makes of its resources.
void ReadImageResources(Input input);
// The older effects block, of layers and of animation frames, read, written and read again.
void ReadLegacyEffects(Input input);
// A pattern file or list, and a gradient-list file, as the editor loads them.
void ReadStyleFiles(Input input);
// A layered file of either version, read whole into a document by the format's own reader, written
// and read again.
void ReadDocumentFile(Input input);
// A resource section, read as a document's web data and state, and stored again.
void ReadWebResources(Input input);
// A layered file read whole with its web data, written again by the editor's front, and read back.
void ReadWebDocument(Input input);
// A built-in filter, its parameters made from the input, applied to a small picture.
void ApplyFilterParameters(Input input);
// Transforms and editing operations, their parameters made from the input, on a small document.
void ApplyTransformParameters(Input input);

struct Target {
  std::string_view name;  // Also that of its program, and of the folders of its inputs.
  void (*run)(Input);
};

// The build makes a program of each entry, reading the names from this table, and kSeedMakers
// gives each its seeds under the same name.
inline constexpr Target kTargets[] = {{"place", PlaceFile},
                                      {"descriptor", ReadDescriptor},
                                      {"path_records", ReadRecordedPath},
                                      {"path_file", ImportPath},
                                      {"file_reference", ReadFileReference},
                                      {"slices", ReadSlices},
                                      {"image_maps", ReadImageMaps},
                                      {"jpeg", DecodeJPEG},
                                      {"jpeg_markers", ReadJPEGMarkers},
                                      {"tiff", WalkTIFFStructure},
                                      {"caption_record", ReadCaptionRecord},
                                      {"thumbnail", ReadThumbnail},
                                      {"web_settings", ReadWebSettings},
                                      {"web_data", ReadWebData},
                                      {"frames", ReadFrames},
                                      {"layer_records", ReadLayerRecord},
                                      {"image_resources", ReadImageResources},
                                      {"legacy_effects", ReadLegacyEffects},
                                      {"style_files", ReadStyleFiles},
                                      {"document", ReadDocumentFile},
                                      {"web_resources", ReadWebResources},
                                      {"web_document", ReadWebDocument},
                                      {"filter_parameters", ApplyFilterParameters},
                                      {"transform_parameters", ApplyTransformParameters}};

// JPEG frames larger than this are legal, but would need more memory than a fuzzer grants.
inline constexpr int64_t kLargestJPEGArea = int64_t{1} << 24;

// The area of the first JPEG frame header anywhere in the input, or 0.
inline int64_t JPEGFrameArea(Input input) {
  for (size_t i = 0; i + 9 < input.size(); ++i) {
    if (input[i] == 0xFF && input[i + 1] >= 0xC0 && input[i + 1] <= 0xC2) {
      const int64_t height = input[i + 5] << 8 | input[i + 6];
      const int64_t width = input[i + 7] << 8 | input[i + 8];
      return width * height;
    }
  }
  return 0;
}

// Runs one step of a target, so that the next is taken even if this one is refused.
template <class Refusal, class Step>
bool Attempt(const Step& step) {
  try {
    step();
    return true;
  } catch (const Refusal&) {
    return false;
  }
}

}  // namespace gvf::fuzz
