// The makers of the zoned mask's content channel: where a document's text and vector content shows,
// with what lies opaquely above it cut out. One maker serves the process; a host may put its own in
// its place.

#pragma once

#include "foundation/memory/auto_ref.h"
#include "pixels/storage/channel/tiled_channel.h"

namespace gvf {

class CImage;

class CMakeCBOChannelFromDocContent {
 public:
  virtual ~CMakeCBOChannelFromDocContent() = default;
  // An 8-bit channel over the document; `made` tells whether content went into it. The document is
  // not changed.
  virtual TiledChannel MakeChannel(const CImage& image, bool emphasizeText, bool emphasizeVectors,
                                   bool& made) = 0;
};

// Renders the transparency of a copy of the document in which the content layers show, opaque
// normal layers erase, and all else is hidden.
class CStandardMakeCBOChannelFromDocContent final : public CMakeCBOChannelFromDocContent {
 public:
  ~CStandardMakeCBOChannelFromDocContent() override = default;
  TiledChannel MakeChannel(const CImage& image, bool emphasizeText, bool emphasizeVectors,
                           bool& made) override;
};

// The standard maker until one is set.
Quellmark::auto_ref<CMakeCBOChannelFromDocContent> GetContentChannelMaker();
// An empty handle lets go of the maker; the next get makes a standard one.
void SetContentChannelMaker(Quellmark::auto_ref<CMakeCBOChannelFromDocContent> maker);

}  // namespace gvf
