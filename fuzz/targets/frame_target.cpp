#include <cstdlib>

#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "fuzz/targets/targets.h"
#include "fuzz/targets/web_document.h"
#include "tests/support/byte_streams.h"
#include "web/data/web_data_resources.h"

namespace gvf::fuzz {
namespace {

using Refusal = Quellmark::BaseException;

// A refusal leaves the frames and the rollovers as they were; what is read comes back the same.
template <class Read>
void ReadInto(const Read& read) {
  WebDocument document;
  const std::vector<uint8_t> before = document.StoredBytes();
  if (Attempt<Refusal>([&] { read(document); })) {
    document.CheckRoundTrip();
  } else if (document.StoredBytes() != before) {
    std::abort();
  }
}

}  // namespace

void ReadFrames(Input input) {
  // The frame block; then the frame summary, whose first word may make it the older frame form.
  for (const uint32_t key : {FourCC("mani"), FourCC("mfri")}) {
    ImageResourceSet resources;
    resources.AddPluginResource(key, ImageResourceData(input));
    ReadInto([&](WebDocument& document) {
      ReadFrameResources(resources, document.image, document.webData, /*keepVisible=*/true);
    });
  }
  // A layer's states in the frames, which wait for the frames to be read.
  for (const uint32_t form : {LayerSettings::kCurrentForm, LayerSettings::kLegacyForm}) {
    ReadInto([&](WebDocument& document) {
      ByteSource source({input.begin(), input.end()});
      document.animation.ReadLayerFrameStates(source.stream, *document.image.GetColorSpace(), form);
    });
  }
}

}  // namespace gvf::fuzz
