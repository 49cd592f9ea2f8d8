#include "format/resources/image_resource_set.h"
#include "fuzz/seeds/seeds.h"
#include "web/slices/slice_list.h"

namespace gvf::fuzz {
namespace {

std::vector<uint8_t> BodyOf(const SliceList& slices) {
  ImageResourceSet resources;
  WriteSliceResource(resources, slices);
  return BytesOf(resources.GetResource(ResourceID::kSlices));
}

}  // namespace

Seeds SliceSeeds() {
  Seeds seeds;
  SliceList plain;
  plain.SetBounds({0, 0, 200, 100});
  Slice slice = plain.NewUserSlice(ESliceType::kImage, {10, 10, 60, 40});
  slice.SetURL(UnicodeString("https://example.test/"));
  slice.SetBGColorType(ESliceBGColorType::kColor);
  plain.UpdateSlice(slice);
  Slice layer = plain.NewUserSlice(ESliceType::kImage, {80, 20, 150, 90});
  layer.SetAssociatedLayer(4);
  plain.UpdateSlice(layer);
  seeds["binary-and-descriptor"] = BodyOf(plain);

  SliceList nested = plain;
  const Slice table = nested.NewUserSlice(ESliceType::kTable, {100, 0, 200, 50});
  const Slice set = nested.NewUserSliceIn(table.GetID(), ESliceType::kSet, {100, 0, 150, 50});
  nested.NewUserSliceIn(set.GetID(), ESliceType::kImage, {110, 10, 140, 40});
  Slice hidden = nested.GetSlice(slice.GetID());
  hidden.SetVisible(false);
  nested.UpdateSlice(hidden);
  seeds["descriptor-nested"] = BodyOf(nested);
  return seeds;
}

}  // namespace gvf::fuzz
