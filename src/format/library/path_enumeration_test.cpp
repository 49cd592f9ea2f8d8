#include "format/library/path_enumeration.h"

#include "paths/model/path.h"
#include "tests/support/format_library.h"

namespace gvf {
namespace {

using namespace fixture;
using PathEnumerationTest = FormatLibraryTest;

// One knot, which lies `column` sixteenths of the way across the image.
Resource PathResource(uint16_t id, const std::string& name, uint32_t column) {
  ByteBuilder records;
  records.Append(PaddedTo(26, ByteBuilder().U16(0).U16(1).Bytes())).U16(2);
  for (int point = 0; point < 3; ++point) records.U32(0).U32(column << 20);
  Resource resource = {id, records.Bytes()};
  resource.name = name;
  return resource;
}

// Notes the column of each path's knot, and a star for the clipping path.
struct ColumnSink final : PathEnumSink {
  bool TakePath(const GVPath& path, bool isClippingPath, std::optional<std::string_view>,
                const VRect&) override {
    seen += std::to_string(static_cast<int>(path.GetSubPath({0, 0})->GetKnot(0).Anchor().h));
    if (isClippingPath) seen += '*';
    return goesOn;
  }

  bool goesOn = true;
  std::string seen;
};

TEST_F(PathEnumerationTest, VisitsSavedPathsAndKnowsTheClippingPathByName) {
  const struct {
    std::optional<Bytes> clippingResource;
    bool clippingPathOnly, goesOn;
    std::string seen;
  } cases[] = {{std::nullopt, false, true, "23"},
               {std::nullopt, true, true, ""},
               {std::nullopt, false, false, "2"},
               {Bytes{2, 'a', 'b', 0, 0}, false, true, "23*"},
               {Bytes{2, 'a', 'b'}, true, true, "3*"},
               {Bytes{200, 'a', 'b', 'c'}, true, true, "2*"},
               {Bytes(), false, true, "23"}};
  for (const auto& row : cases) {
    File file(kGray, 16, 2);
    file.merged = {Plane(32)};
    file.resources = {PathResource(1999, "ab", 1),
                      {2000, {}},
                      PathResource(2001, "abc", 2),
                      PathResource(2998, "ab", 3),
                      PathResource(3000, "ab", 4)};
    if (row.clippingResource) file.resources.push_back({2999, *row.clippingResource});
    ColumnSink sink;
    sink.goesOn = row.goesOn;
    OpenedFile(file.Build()).front.EnumeratePaths(sink, row.clippingPathOnly);
    EXPECT_EQ(sink.seen, row.seen);
  }
}

}  // namespace
}  // namespace gvf
