/*
 * Supplies the shared half of a format: it keeps the stream, the dimensions and the colour space,
 * and gives defaults for what a concrete format may override. SetStreamAndReadHeader stores the
 * stream before it calls the virtual ReadHeader, so that an override can already use Stream().
 */
#include "format/file/file_format.h"

#include "color/spaces/rgb_color_space.h"
#include "foundation/errors/exceptions.h"
#include "foundation/math/multiples.h"
#include "streams/write_stream.h"

namespace gvf {

CFileFormat::CFileFormat() : colorSpace_(Teluvar::RGBColorSpace::Instance()) {}

void CFileFormat::SetStreamAndReadHeader(SReadStream& stream) {
  stream_ = &stream;
  ReadHeader();
}

void CFileFormat::ReadLayerStructure(CImage& document, LProgressScope& progress) {
  ReadImage(document, progress);
}

// A format whose HasFirstBlock returns true must override this as well, or its callers get a new
// block with nothing of the file in it.
MemBlock CFileFormat::GetFirstBlock() const {
  Require(HasFirstBlock());
  return NewMemBlock();
}

MemBlock CFileFormat::GetSecondBlock() const {
  Require(HasSecondBlock());
  return NewMemBlock();
}

ImageResourceSet CFileFormat::GetImageResources() const {
  Require(HasImageResources());
  return {};
}

SReadStream& CFileFormat::Stream() const {
  RequireNonNull(stream_);
  return *stream_;
}

void CFileFormat::SetDimensions(int32_t rows, int32_t columns, uint16_t depth) {
  rows_ = rows;
  columns_ = columns;
  depth_ = depth;
}

// At 10 bytes past `start` two zeros are written, and at 12 none.
void PadToMultipleOf4(SWriteStream& stream, int64_t start) {
  stream.WriteZeros(PaddingToMultiple(stream.GetPosition() - start, 4));
}

void SkipToMultipleOf4(SReadStream& stream, int64_t start) {
  stream.Skip(PaddingToMultiple(stream.GetPosition() - start, 4));
}

}  // namespace gvf
