#include <cstdlib>

#include "format/resources/image_resource_data.h"
#include "format/resources/image_resource_set.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "fuzz/targets/targets.h"
#include "web/imagemaps/image_map_list.h"
#include "web/imagemaps/rollover.h"

namespace gvf::fuzz {
namespace {

void CheckRoundTrip(const CImageMapList& maps) {
  ImageResourceSet written;
  WriteImageMapListResource(written, maps);
  const CImageMapList again = ReadImageMapListResource(written);
  if (again.GetCount() != maps.GetCount()) std::abort();
  for (int32_t i = 0; i < maps.GetCount(); ++i) {
    if (again.GetAt(i)->GetID() != maps.GetAt(i)->GetID()) std::abort();
  }
}

}  // namespace

void ReadImageMaps(Input input) {
  const ImageResourceData data(input);
  for (const uint32_t key : {FourCC("miml"), FourCC("mimm")}) {
    ImageResourceSet resources;
    resources.AddPluginResource(key, data);
    CImageMapList maps;
    if (Attempt<Quellmark::BaseException>([&] { maps = ReadImageMapListResource(resources); })) {
      CheckRoundTrip(maps);
    }
  }
  Rollover rollover;
  Attempt<Quellmark::BaseException>([&] {
    StReadImageResource reader(data);
    rollover.Read(reader.Stream());
  });
}

}  // namespace gvf::fuzz
