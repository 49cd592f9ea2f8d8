// The list of a document's comps as an image resource. The states that the comps stand for are
// stored with the layers.

#pragma once

#include "document/comps/comp_list.h"

namespace gvf {

class CImage;
class ImageResourceSet;

// Empty when there is no resource. Otherwise also resolves the patterns that the states name.
Korr::CompList ReadCompsResource(const ImageResourceSet& resources, CImage& document);

// An empty list removes the resource. Otherwise also gets the states ready to be written, so call
// this before writing the document.
void WriteCompsResource(const Korr::CompList& comps, CImage& document, ImageResourceSet& resources);

}  // namespace gvf
