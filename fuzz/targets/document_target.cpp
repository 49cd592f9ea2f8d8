#include <cstdlib>

#include "document/image/image.h"
#include "format/document/galvorine_format.h"
#include "format/resources/image_resource_set.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "fuzz/targets/targets.h"
#include "tests/support/byte_streams.h"

namespace gvf::fuzz {
namespace {

using Refusal = Quellmark::BaseException;

// A few bytes can describe a document of 900 million pixels; making it is slow but no fault.
constexpr int64_t kLargestArea = int64_t{1} << 20;

}  // namespace

void ReadDocumentFile(Input input) {
  ByteSource source({input.begin(), input.end()});
  ImageResourceSet resources;
  Teluvar::GalvorineFormat format(resources);
  if (!Attempt<Refusal>([&] { format.SetStreamAndReadHeader(source.stream); })) return;
  if (int64_t{format.GetColumns()} * format.GetRows() > kLargestArea) return;
  CImage document(format.GetColumns(), format.GetRows(), format.GetColorSpace());
  if (!Attempt<Refusal>([&] {
        LProgressScope progress;
        format.ReadImage(document, progress);
      })) {
    return;
  }
  // What was read is written, and reads back with as many layers.
  const std::vector<uint8_t> written = WrittenBytes([&](SWriteStream& stream) {
    LProgressScope progress;
    format.Write(document, stream, progress);
  });
  ByteSource source2(written);
  ImageResourceSet rereadResources;
  Teluvar::GalvorineFormat reread(rereadResources);
  reread.SetStreamAndReadHeader(source2.stream);
  CImage again(reread.GetColumns(), reread.GetRows(), reread.GetColorSpace());
  LProgressScope progress;
  reread.ReadImage(again, progress);
  if (again.GetLayerCount() != document.GetLayerCount()) std::abort();
}

}  // namespace gvf::fuzz
