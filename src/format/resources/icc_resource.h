// The document's colour profile as an image resource.

#pragma once

#include "color/engine/profile_ref.h"

namespace gvf {

class ImageResourceSet;

// An empty profile when the set has none. The resource is the profile whole, as it is written and
// handed to the host: a size in its header that says otherwise neither cuts it nor asks for more.
HKWProfileRef HKWReadICCResource(const ImageResourceSet& resources);

// An empty profile removes the resource.
void HKWWriteICCResource(const HKWProfileRef& profile, ImageResourceSet& resources);

}  // namespace gvf
