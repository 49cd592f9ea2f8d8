/*
 * Parses the input as a section of image resources, reads web data from it into a document of
 * three layers, then reads the document state and writes what was read to a new set. An input that
 * is refused as a section ends the run early. When the web data is refused, the run goes on, but
 * first checks how many entries the refusal removed from the resources.
 */
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "document/image/image.h"
#include "document/layers/pixel_layer.h"
#include "format/resources/image_resource_set.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "fuzz/targets/targets.h"
#include "streams/memory/mem_block.h"
#include "streams/ports/mem_block_port.h"
#include "streams/read_stream.h"
#include "web/data/document_web_data.h"
#include "web/data/image_doc_data.h"

namespace gvf::fuzz {
namespace {

constexpr int32_t kLayers = 3;
constexpr int32_t kSide = 8;

// Entries of the web data that a failed read must leave behind none of.
constexpr uint32_t kDroppedKeys[] = {FourCC("mgen"), FourCC("mani"), FourCC("mfri"),
                                     FourCC("mslc"), FourCC("miml"), FourCC("mlyo")};

}  // namespace

void ReadWebResources(Input input) {
  MemBlockPort port(NewMemBlockFromBytes(static_cast<uint32_t>(input.size()), input.data()));
  SReadStream stream(port);
  ImageResourceSet resources;
  if (!Attempt<Quellmark::BaseException>([&] {
        resources = ImageResourceSet(static_cast<uint32_t>(input.size()), stream, nullptr);
      })) {
    return;
  }
  CImage document(kSide, kSide);
  for (int32_t i = 0; i < kLayers; ++i) {
    document.AddLayer(std::make_unique<Teluvar::PixelLayer>(&document, document.GetColorSpace(),
                                                            LayerName(), document.GetBounds(), 0,
                                                            255, document.NewLayerID()));
  }
  // Counted before the read, because a refused read removes entries from this same set.
  std::vector<int32_t> before;
  for (const uint32_t key : kDroppedKeys) before.push_back(resources.CountPluginResources(key));
  CImageDocData webData;
  WebDataReading reading;
  reading.layerIDsMissing = true;
  const bool read = Attempt<Quellmark::BaseException>(
      [&] { ReadWebDataResources(resources, webData, document, reading); });
  // A refusal takes the first entry of each key with it.
  for (size_t i = 0; !read && i < std::size(kDroppedKeys); ++i) {
    // Of three entries under a key two must be left; a key that had none stays at 0, where the
    // plain subtraction would give -1.
    if (resources.CountPluginResources(kDroppedKeys[i]) != std::max(before[i] - 1, 0)) std::abort();
  }
  // Runs after a refused read too, with whatever the web data then holds; a refusal here is let
  // pass.
  Attempt<Quellmark::BaseException>(
      [&] { ReadDocumentStateResources(resources, webData, document); });
  // What was read can be stored again.
  ImageResourceSet written;
  // Not wrapped in Attempt, unlike the reads, so an exception thrown here leaves the function.
  WriteWebDataResources(document, webData, written);
}

}  // namespace gvf::fuzz
