/*
 * Checks the order of the list, the independence of copies, the cells cut from an image, and the
 * resource as it is read, written back and refused.
 */
#include "document/guides/guide_list.h"

#include <gtest/gtest.h>

#include "core/core_library.h"
#include "document/image/image.h"
#include "streams/file_exceptions.h"
#include "tests/support/byte_streams.h"

namespace gvf {
namespace {

constexpr Guide Row(int32_t y) { return {GuideOrientation::kHorizontal, y}; }
constexpr Guide Column(int32_t x) { return {GuideOrientation::kVertical, x}; }

GuideList ListOf(std::initializer_list<Guide> guides) {
  GuideList list;
  for (const Guide& guide : guides) list.AddGuide(guide);
  return list;
}

TEST(GuideList, StaysSortedAndLeavesCopiesAlone) {
  const GuideList original = ListOf({Column(5), Column(2), Row(9), Column(2)});
  EXPECT_EQ(original.GetGuide(0), Row(9));
  EXPECT_EQ(original.IndexOf(Column(2)), 2);
  EXPECT_EQ(original.IndexOf(Row(2)), -1);

  GuideList list = original;
  list.ReplaceGuide(0, Column(7));
  // The list now holds columns 2, 2, 5 and 7, so index 4 is out of range and nothing is replaced.
  // RemoveGuide(0) then drops one of the two equal guides.
  list.ReplaceGuide(4, Row(0));
  list.RemoveGuide(0);
  EXPECT_EQ(list, ListOf({Column(2), Column(5), Column(7)}));
  EXPECT_EQ(original.GetCount(), 4);
  EXPECT_THROW(list.GetGuide(3), Quellmark::AssertionFailedException);
}

TEST(GuideList, CutsTheDocumentIntoCells) {
  const StCoreLibrary core;
  const CImage image(100, 60);
  // The guides at -4, 0 and 200 cut nothing off, nor does the second one at 10, so three columns
  // remain.
  const GuideList list =
      ListOf({Column(-4), Column(0), Column(10), Column(10), Column(50), Column(200), Row(25)});
  std::vector<int32_t> widths;
  std::vector<int32_t> heights;
  list.GetCellSizes(image, widths, heights);
  EXPECT_EQ(widths, (std::vector{10, 40, 50}));
  EXPECT_EQ(heights, (std::vector{25, 35}));
  EXPECT_EQ(list.GetCell(image, 1, 1), GRect(10, 25, 50, 60));

  int32_t rows = 0;
  int32_t columns = 0;
  list.CountCells(image, rows, columns);
  EXPECT_EQ(GPoint(columns, rows), GPoint(3, 2));
  // A 0 by 0 image still counts as one cell.
  list.CountCells(CImage(), rows, columns);
  EXPECT_EQ(GPoint(columns, rows), GPoint(1, 1));
}

TEST(GuideList, ResourcesRoundToWholePixels) {
  ByteBuilder stored;
  stored.U32(1).U32(576).U32(288).U32(3);
  // The first guide, at 100.5 pixels, rounds to 101, and the second is dropped. The last, at -0.5,
  // becomes -1, and its byte 7 reads as horizontal, so it is written back first and with a 1.
  stored.U32(100 * 32 + 16).U8(0).U32(0x80000000).U8(0).U32(-16).U8(7);
  GuideList list = ListOf({Row(3)});
  list.ReadResource(ByteSource(stored.Bytes()).Stream());

  ByteBuilder written;
  written.U32(1).U32(576).U32(288).U32(2).U32(-32).U8(1).U32(101 * 32).U8(0);
  EXPECT_EQ(WrittenBytes([&](SWriteStream& out) { list.WriteResource(out); }), written.Bytes());
}

TEST(GuideList, UnreadableResourcesChangeNothing) {
  GuideList list = ListOf({Row(3)});
  list.ReadResource(ByteSource(ByteBuilder().U32(2).Bytes()).Stream());
  // Just one guide of five bytes follows, fewer than each of these counts needs; the last count
  // reads as -1.
  for (const uint32_t count : {2u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    ByteSource source(ByteBuilder().U32(1).U32(8).U32(8).U32(count).U32(0).U8(0).Bytes());
    EXPECT_THROW(list.ReadResource(source.stream), ReadOffEndException);
  }
  EXPECT_EQ(list, ListOf({Row(3)}));
}

}  // namespace
}  // namespace gvf
