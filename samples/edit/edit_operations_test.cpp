#include "samples/edit/edit_operations.h"

#include <gtest/gtest.h>

#include "core/core_library.h"
#include "document/animation/animation.h"
#include "document/image/invalidation.h"
#include "foundation/progress/progress_scope.h"
#include "tests/support/document_files.h"
#include "web/data/document_web_data.h"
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

// A tween whose frames would hold more layer states than a document's frames are read with is
// refused, in the core's words, before it makes any frame.
TEST(EditOperations, ATweenOfMoreStatesThanAreReadIsRefusedBeforeItsWork) {
  const StCoreLibrary core;
  CImage image(64, 64);
  constexpr int32_t kLayers = 4000;
  for (int32_t index = 0; index < kLayers; ++index) {
    AddPixelLayer(image, GRect(index % 64, index / 64, index % 64 + 1, index / 64 + 1));
  }
  GetAnimation(image).DuplicateFrame(0, kAppendFrame, kBaseFrameSet);
  CImageDocData webData;
  ImageResourceSet resources;
  WriteWebDataResources(image, webData, resources);
  const fixture::Bytes bytes = WrittenDocument(image, {}, resources);

  LProgressScope progress;
  EditSession session(bytes, progress);
  const Teluvar::Animation& animation = GetAnimation(session.GetImage());
  ASSERT_EQ(animation.GetFrameCount(kActiveFrameSet), 2);
  // 1,000 frames of 4,000 layers are as many states as are read; 1,001 are more.
  ASSERT_EQ(int64_t{1000} * kLayers, kMaxLayerStates);
  try {
    FindEditOperation("--tween")->apply(session, "0,1,999");
    FAIL() << "the tween was made";
  } catch (const EditError& refusal) {
    EXPECT_NE(std::string(refusal.what()).find("more than 4000000 layer states"), std::string::npos)
        << refusal.what();
  }
  EXPECT_EQ(animation.GetFrameCount(kActiveFrameSet), 2);
}

}  // namespace
}  // namespace gvf::edit
