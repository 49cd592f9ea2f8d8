#include "samples/edit/edit_operations.h"

#include <gtest/gtest.h>

#include "core/core_library.h"
#include "document/image/invalidation.h"
#include "foundation/progress/progress_scope.h"
#include "tests/support/document_files.h"
#include "web/data/image_doc_data.h"
#include "web/imagemaps/image_map_list.h"

namespace gvf::edit {
namespace {

struct Assignments : SListener {
  void ListenToMessage(MessageID id, void*) override { count += id == kImageAssigned; }
  int count = 0;
};

// Bringing the web data up to the document copies every layer of it, so an operation does so
// once, however many maps or slices it makes: a layer slice once more, after the slice is added,
// for the layers to be tied to it.
TEST(EditOperations, EachBringsTheWebDataUpToTheDocumentOnce) {
  const StCoreLibrary core;
  CImage image(40, 30);
  AddBackground(image, 255);
  CLayer& layer = AddPixelLayer(image, image.GetBounds(), 0, 255);
  FlatPlane mask(image.GetBounds(), 0);
  for (const int32_t left : {2, 14, 26}) mask.Fill({left, 5, left + 8, 12}, 255);
  GiveLayerMask(layer, mask);
  const fixture::Bytes bytes = WrittenDocument(image);

  const struct {
    const char* option;
    const char* argument;
    int bringings;
  } kOperations[] = {
      {"--fit-map", "1:rect", 1}, {"--add-slice", "1,1,5,5", 1}, {"--layer-slice", "1", 2}};
  for (const auto& [option, argument, bringings] : kOperations) {
    LProgressScope progress;
    EditSession session(bytes, progress);
    Assignments assignments;
    session.GetWebData().GetDocImage().AddListener(&assignments);
    FindEditOperation(option)->apply(session, argument);
    EXPECT_EQ(assignments.count, bringings) << option;
  }
  LProgressScope progress;
  EditSession session(bytes, progress);
  FindEditOperation("--fit-map")->apply(session, "1:rect");
  EXPECT_EQ(session.GetImageMaps().GetCount(), 3);
}

}  // namespace
}  // namespace gvf::edit
