#include "web/library/galvorine_format_ex.h"

#include <gtest/gtest.h>

#include "streams/memory/mem_block.h"
#include "streams/ports/mem_block_port.h"
#include "tests/support/color_engine.h"
#include "tests/support/documents.h"
#include "tests/support/layered_file.h"

namespace gvf {
namespace {

using namespace fixture;

class GalvorineFormatExTest : public DocumentTest {
 protected:
  CWGalvorineFormatEx& Open(const File& file) {
    const Bytes bytes = file.Build();
    port_.emplace(NewMemBlockFromBytes(static_cast<uint32_t>(bytes.size()), bytes.data()));
    return front_.emplace(*port_, /*fastComposite=*/true);
  }

 private:
  StColorEngine engine_;
  std::optional<MemBlockPort> port_;
  std::optional<CWGalvorineFormatEx> front_;
};

TEST_F(GalvorineFormatExTest, ABitmapOrALoneAutomaticSliceHasNoSlices) {
  File bitmap(kBitmap, 8, 1, 1);
  bitmap.merged = {{0}};
  for (const File& file : {bitmap, static_cast<const File&>(LayeredFile())}) {
    CWGalvorineFormatEx& front = Open(file);
    EXPECT_FALSE(front.HasSlices());
    EXPECT_FALSE(front.HasImageMaps());
  }
  // Nothing is read from a bitmap file.
  CWGalvorineFormatEx& front = Open(bitmap);
  SliceList list;
  list.SetBounds(GRect(0, 0, 3, 3));
  list.NewUserSlice(ESliceType::kImage, GRect(0, 0, 1, 1));
  const int32_t before = list.CountSlices(SliceCount::kAllOpened);
  front.ReadSlicesFromFile(list);
  EXPECT_EQ(list.CountSlices(SliceCount::kAllOpened), before);
}

}  // namespace
}  // namespace gvf
