#include <cstdlib>
#include <optional>
#include <vector>

#include "document/image/image.h"
#include "format/document/galvorine_format.h"
#include "format/library/cw_exception.h"
#include "format/resources/image_resource_set.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "fuzz/targets/targets.h"
#include "streams/memory/mem_block.h"
#include "streams/ports/mem_block_port.h"
#include "streams/read_stream.h"
#include "web/data/document_web_data.h"
#include "web/data/image_doc_data.h"
#include "web/library/galvorine_format_ex.h"

namespace gvf::fuzz {
namespace {

// Where the header keeps the rows and the columns.
constexpr size_t kRowsOffset = 14;
constexpr size_t kColumnsOffset = 18;
// Larger documents are legal, but would need more memory than a fuzzer grants.
constexpr int64_t kLargestArea = int64_t{1} << 22;

int64_t HeaderArea(Input input) {
  if (input.size() < kColumnsOffset + 4) return 0;
  const auto number = [&](size_t at) {
    return int64_t{input[at]} << 24 | input[at + 1] << 16 | input[at + 2] << 8 | input[at + 3];
  };
  const int64_t rows = number(kRowsOffset), columns = number(kColumnsOffset);
  return rows > kLargestArea || columns > kLargestArea ? kLargestArea + 1 : rows * columns;
}

struct ReadDocument {
  ImageResourceSet resources;
  CImageDocData webData;
  CImage document;
  bool dropped = false;
};

// The whole document with its web data and state; fails as the reader does.
void ReadWithWebData(Input file, ReadDocument& read) {
  MemBlockPort port(NewMemBlockFromBytes(static_cast<uint32_t>(file.size()), file.data()));
  SReadStream stream(port);
  Teluvar::GalvorineFormat format(read.resources);
  LProgressScope progress;
  ReadDocumentWithWebData(read.resources, read.webData, read.document, stream, format,
                          /*keepVisible=*/false, read.dropped, nullptr, progress);
  ReadDocumentStateResources(read.resources, read.webData, read.document);
}

// Through the format library's front: its slices and image maps, and the document written again.
std::optional<std::vector<uint8_t>> WrittenAgain(Input file) {
  MemBlockPort in(NewMemBlockFromBytes(static_cast<uint32_t>(file.size()), file.data()));
  const MemBlock written = NewMemBlock();
  const bool done = Attempt<CWException>([&] {
    CWGalvorineFormatEx front(in, /*fastComposite=*/true);
    LProgressScope progress;
    front.EnsureDocument(progress);
    if (front.HasSlices()) front.SetSliceList(SliceList(front.GetSliceList()));
    if (front.HasImageMaps()) front.SetImageMapList(CImageMapList(front.GetImageMapList()));
    MemBlockPort out(written, true);
    front.WriteDocumentTo(progress, out);
  });
  if (!done) return std::nullopt;
  const StConstMemBlockLock lock(written);
  return std::vector<uint8_t>(lock.Bytes().begin(), lock.Bytes().end());
}

}  // namespace

void ReadWebDocument(Input input) {
  if (HeaderArea(input) > kLargestArea) return;
  ReadDocument read;
  if (!Attempt<Quellmark::BaseException>([&] { ReadWithWebData(input, read); })) return;
  // What was read can be stored again.
  ImageResourceSet stored;
  Attempt<Quellmark::BaseException>(
      [&] { WriteWebDataResources(read.document, read.webData, stored); });

  std::optional<std::vector<uint8_t>> written;
  Attempt<Quellmark::BaseException>([&] { written = WrittenAgain(input); });
  if (!written) return;
  // What the editor writes, it reads.
  ReadDocument again;
  if (!Attempt<Quellmark::BaseException>([&] { ReadWithWebData(*written, again); })) std::abort();
}

}  // namespace gvf::fuzz
