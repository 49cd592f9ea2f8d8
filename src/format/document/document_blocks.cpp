/*
 * Walks the tagged blocks up to a given end and hands each to the annotations, the pattern list or
 * the document's extensions, or passes over it. A stored length, not the reader of the block,
 * decides where the next one starts; only a negative length leaves that to the reader. Writing
 * puts the patterns first, then the extensions' blocks, then the annotations.
 */
#include "format/document/document_blocks.h"

#include <algorithm>

#include "document/extensions/image_extra_data.h"
#include "document/image/image.h"
#include "format/file/file_format.h"
#include "format/format_errors.h"
#include "format/layers/record_layout.h"
#include "format/layers/tagged_block.h"
#include "style/patterns/pattern_storage.h"

namespace gvf {
namespace {

constexpr uint32_t kPatterns = FourCC("Patt");
constexpr uint32_t kAnnotations = FourCC("Anno");
constexpr uint32_t kLinkedData = FourCC("lnkD");  // The only one with a 64-bit length.
constexpr uint32_t kUserMask = FourCC("LMsk");
// Layers, channels and transparency in forms that only newer editors use.
constexpr uint32_t kIgnoredKeys[] = {FourCC("Lr16"), FourCC("Layr"), FourCC("Alph"), FourCC("MTrn"),
                                     FourCC("Mt16")};

constexpr int64_t kMaxPadding = 3;

// A negative `length` leaves it to the data to say where it ends, before `sectionEnd`.
void ReadBlockData(uint32_t signature, uint32_t key, int64_t length, int64_t sectionEnd,
                   SReadStream& stream, CImage& document) {
  const bool isEditors = signature == kEditorSignature;
  const int64_t end = length < 0 ? sectionEnd : stream.GetPosition() + length;
  if (isEditors && key == kAnnotations) {
    GetImageExtraData(document).Read(stream, end - stream.GetPosition());
  } else if (isEditors && key == kPatterns) {
    Teluvar::GVPatternList patterns;
    Teluvar::ReadPatternList(stream, end, patterns);
    document.SetPatternList(patterns);
  } else if (!isEditors || std::ranges::count(kIgnoredKeys, key) == 0) {
    // Blocks under other signatures come here even if their key is an ignored one. The length is
    // passed on as stored, so an extension can get a negative one.
    document.ReadExtensionBlock(signature, key, stream, length);
  }
}

}  // namespace

void ReadDocumentBlocks(SReadStream& stream, int64_t end, CImage& document) {
  const int64_t start = stream.GetPosition();
  // A rest too short for a block header is left unread.
  while (stream.GetPosition() + record_layout::kBlockHeaderSize <= end) {
    const uint32_t signature = stream.ReadOSType();
    const uint32_t key = stream.ReadOSType();
    const int64_t length = key == kLinkedData ? stream.ReadInt64() : stream.ReadInt32();
    const bool isSkipped = key == kLinkedData || key == kUserMask;

    // A skipped block has no reader to find its end, so it goes on to the length check even when
    // its length is negative.
    if (length < 0 && !isSkipped) {
      ReadBlockData(signature, key, length, end, stream, document);
      SkipToMultipleOf4(stream, start);
      continue;
    }

    // Comes before the sum below, which a huge 64-bit length from the file could overflow.
    RequireStoredBytes(stream, end + kMaxPadding, length);
    // Rounds up to a multiple of four: length 5 gets 3 bytes of padding, length 8 none.
    const int64_t blockEnd = stream.GetPosition() + length + (-length & kMaxPadding);
    if (blockEnd > end + kMaxPadding) ThrowUnknownStoredFormat();
    if (!isSkipped) ReadBlockData(signature, key, length, end, stream, document);
    RequireStoredBytes(stream, blockEnd, 0);
    // Moves to the block's end wherever its reader stopped, but not past `end`, where the last
    // padding may lie.
    stream.SetPosition(std::min(blockEnd, end));
  }
}

void WriteDocumentBlocks(SWriteStream& stream, CImage& document) {
  const int64_t start = stream.GetPosition();
  if (document.GetPatternList().GetCount() > 0) {
    WriteTaggedBlock(stream, kPatterns,
                     [&] { Teluvar::WritePatternList(stream, document.GetPatternList()); });
  }
  document.WriteExtensionBlocks(stream);

  const Teluvar::ImageExtraData& annotations = GetImageExtraData(document);
  if (annotations.GetEntryCount() == 0) return;
  stream.WriteOSType(kEditorSignature);
  stream.WriteOSType(kAnnotations);
  // Written ahead of the data, so GetStreamSize has to match exactly what Write puts out. The
  // padding is not counted.
  stream.WriteInt32(static_cast<int32_t>(annotations.GetStreamSize()));
  annotations.Write(stream);
  // Counted from the first block and not from the start of the stream, as ReadDocumentBlocks does
  // after a block of negative length.
  PadToMultipleOf4(stream, start);
}

}  // namespace gvf
