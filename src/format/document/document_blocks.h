// The tagged blocks at the end of the layer section: patterns, annotations, and whatever the
// document's extensions keep there.

#pragma once

#include <cstdint>

namespace gvf {

class CImage;
class SReadStream;
class SWriteStream;

// Up to the stream position `end`, which the padding of the last block may overstep.
void ReadDocumentBlocks(SReadStream& stream, int64_t end, CImage& document);
void WriteDocumentBlocks(SWriteStream& stream, CImage& document);

}  // namespace gvf
