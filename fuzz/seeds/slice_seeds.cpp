#include "format/resources/image_resource_set.h"
#include "format/resources/resource_writers.h"
#include "fuzz/seeds/seeds.h"
#include "tests/support/slice_descriptors.h"
#include "web/slices/slice_list.h"

namespace gvf::fuzz {
namespace {

std::vector<uint8_t> BodyOf(const SliceList& slices) {
  ImageResourceSet resources;
  WriteSliceResource(resources, slices);
  return BytesOf(resources.GetResource(ResourceID::kSlices));
}

// A version 8 body of `levels` tables, each holding the next, with no more keys than reading needs,
// so that the deepest inputs are no larger than the others and the fuzzer keeps its pace. The
// innermost table stores no list of its own.
std::vector<uint8_t> NestedTablesBody(int32_t levels) {
  const TActionDescriptor list = NestedTablesDescriptor(levels, GRect{0, 0, 400, 400});
  ImageResourceSet resources;
  StWriteImageResourceGVWithName resource(resources, ResourceID::kSlices, "Slices");
  resource.Stream().WriteInt32(kSliceFullVersion);
  list.Write(resource.Stream());
  resource.Commit();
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

  // The innermost table's empty list lies as deep as the stored form holds; one more level is
  // beyond the descriptor reader.
  seeds["tables-nested-as-deep-as-stored"] = NestedTablesBody(kMaxSliceNesting);
  seeds["tables-nested-one-too-deep"] = NestedTablesBody(kMaxSliceNesting + 2);
  return seeds;
}

}  // namespace gvf::fuzz
