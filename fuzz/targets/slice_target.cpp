#include <cstdlib>

#include "format/resources/image_resource_set.h"
#include "foundation/errors/exceptions.h"
#include "fuzz/targets/targets.h"
#include "web/slices/slice_list.h"

namespace gvf::fuzz {

void ReadSlices(Input input) {
  ImageResourceSet resources;
  resources.SetResource(ResourceID::kSlices, kEditorSignature, ImageResourceData(input));
  SliceList slices;
  if (!Attempt<Quellmark::BaseException>([&] { ReadSliceResource(resources, slices); })) return;
  // What was read must be written and read back to the same slices.
  ImageResourceSet written;
  WriteSliceResource(written, slices);
  SliceList again;
  ReadSliceResource(written, again);
  if (again.CountSlices(SliceCount::kAllOpened) != slices.CountSlices(SliceCount::kAllOpened)) {
    std::abort();
  }
}

}  // namespace gvf::fuzz
