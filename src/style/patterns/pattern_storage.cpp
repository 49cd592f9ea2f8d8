/*
 * Reads and writes patterns as single records, padded lists, files and descriptor references.
 * Lists and files both go through MakeFullPatternFromStream, which looks up the identifier in the
 * caller's list and decodes the pixels only if they are needed. Indexed pixels are turned into RGB
 * through a palette; if the indexes were not stored, the table and the raw indexes stay with the
 * tiles so that WritePattern can repeat the record. The order of reads is the format itself, so a
 * change on one side needs the same change on the other.
 */
#include "style/patterns/pattern_storage.h"

#include <algorithm>
#include <array>
#include <string>

#include "color/spaces/registry.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "foundation/math/multiples.h"
#include "pixels/routines/routine_table.h"
#include "pixels/storage/channel/stored_rows.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "style/patterns/pixel_mapping.h"

namespace gvf::Teluvar {
namespace {

constexpr int32_t kRecordVersion = 1;
constexpr int32_t kPixelsVersion = 3;
constexpr int32_t kMinPixelsLength = 16;
constexpr int32_t kPaletteSize = 256;
constexpr int32_t kListAlignment = 4;
constexpr uint32_t kFileSignature = FourCC("8BPT");
constexpr int16_t kLastFileVersion = 1;

// Red, green, blue and transparency for each index.
using Palette = std::array<ByteTable, 4>;

// Null for a mode that patterns cannot have.
const ColorSpace* SpaceOfPattern(ImageMode mode) {
  switch (mode) {
    case ImageMode::kGray:
    case ImageMode::kMultichannel:
      return FindColorSpace(ImageMode::kGray, 8);
    case ImageMode::kIndexed:
    case ImageMode::kRGB:
    case ImageMode::kCMYK:
    case ImageMode::kLab:
      return FindColorSpace(mode, 8);
    default:
      return nullptr;
  }
}

// The triples, then a 16-bit count and a 16-bit index of the transparent colour.
constexpr int64_t kTableSize = 3 * kPaletteSize + 2 * sizeof(int16_t);

// The table must hold its full 772 bytes, since the size is not checked here: 768 for the triples,
// then words at 768 and 770.
Palette PaletteOf(const std::vector<uint8_t>& table) {
  Palette palette;
  auto& [red, green, blue, transparency] = palette;
  for (int32_t i = 0; i < kPaletteSize; ++i) {
    red[i] = table[3 * i];
    green[i] = table[3 * i + 1];
    blue[i] = table[3 * i + 2];
  }
  const auto wordAt = [&](size_t at) {
    // High byte first and signed, so FF FF reads as -1, which as an index means that no colour is
    // transparent.
    return static_cast<int16_t>(table[at] << 8 | table[at + 1]);
  };
  // A negative count becomes 0 and one above 256 becomes 256. With 200, entries 200 to 255 turn
  // black whatever the table holds, and none of them can be the transparent one.
  const int32_t count = PinToRange(0, wordAt(3 * kPaletteSize), kPaletteSize);
  for (int32_t i = count; i < kPaletteSize; ++i) red[i] = green[i] = blue[i] = 0;

  transparency.fill(255);
  const int32_t clearIndex = wordAt(3 * kPaletteSize + 2);
  if (clearIndex >= 0 && clearIndex < count) transparency[clearIndex] = 0;
  return palette;
}

// The indexes are in the first channel of RGB pixels.
ImageTileArray LookUpColors(const ImageTileArray& pixels, const Palette& palette) {
  const auto lookUp = [&](const ImageTile& indexes, ImageTile& colors) {
    colors.ApplyPlaneTables(std::span(palette).first<3>(), indexes.GetPlane(0), 8,
                            indexes.GetRowBytes());
    // Without a transparency channel the clear index has no effect. With one, the channel is
    // filled from the palette, and the transparency of the indexes is not consulted.
    if (!colors.HasTransparency()) return;
    const GRect& area = colors.GetBounds();
    kPixelRoutines.mapPlane(indexes.GetPlane(0), colors.GetTransparency(), area.Height(),
                            area.Width(), indexes.GetRowBytes(), colors.GetRowBytes(),
                            palette.back().data());
  };
  return MapPixels(pixels, pixels.GetColorSpace(), pixels.HasTransparency(), lookUp);
}

// Moves past the pixels without decoding them. Records in a file carry no length, so the next one
// is found only if this stops exactly where the pixels end.
void SkipPixels(SReadStream& stream) {
  if (stream.ReadInt32() != kPixelsVersion) ThrowUnknownStoredFormat();
  const int32_t length = stream.ReadInt32();
  if (length < kMinPixelsLength || !stream.CanRead(length)) ThrowUnknownStoredFormat();
  stream.Skip(length);
}

}  // namespace

GVPatternRef MakeFullPatternFromStream(SReadStream& stream, GVPatternList& list) {
  if (stream.ReadInt32() != kRecordVersion) ThrowUnknownStoredFormat();
  const ImageMode mode{stream.ReadInt32()};
  stream.Skip(2 * sizeof(int16_t));  // The size, which the pixels state again.
  const UnicodeString name = stream.ReadUnicodeString();
  const SGuid id(stream.ReadPascalString());
  const bool isIndexed = mode == ImageMode::kIndexed;
  // Has to be read before the decision to skip, because SkipPixels starts at the pixels.
  const std::vector<uint8_t> table =
      isIndexed ? stream.ReadBytes(kTableSize) : std::vector<uint8_t>();

  GVPatternRef known = list.FindByID(id);
  // An entry without pixels cannot stand in for the record, which is then read in full.
  if (known && known->IsEmpty()) known = nullptr;
  const ColorSpace* space = SpaceOfPattern(mode);
  if (known || !space) {
    SkipPixels(stream);
    return known;
  }

  ImageTileArray pixels(space);
  const ImageTileArray::UnstoredColors unstored = pixels.Read(stream);
  const auto pattern = Quellmark::MakeRef<GVPattern>();
  pattern->SetID(id);
  pattern->SetName(name);
  if (!isIndexed) {
    pattern->SetTiles(PatternTiles(pixels, unstored));
  } else if (unstored[0]) {
    // Keeping the table and the raw indexes beside the RGB tiles lets WritePattern write the
    // record as indexed again.
    pattern->SetTiles(
        PatternTiles(LookUpColors(pixels, PaletteOf(table)), {table, pixels, unstored}));
  } else {
    // The indexes are given up here, so the pattern is written as RGB from now on.
    pattern->SetTiles(LookUpColors(pixels, PaletteOf(table)));
  }
  // Both modes share the gray space, so the pixels cannot tell them apart and the mode has to be
  // set.
  if (mode == ImageMode::kGray || mode == ImageMode::kMultichannel) pattern->SetMode(mode);
  list.AddIfAbsent(pattern);
  return pattern;
}

void WritePattern(SWriteStream& stream, const GVPattern& pattern) {
  const PatternTiles& tiles = pattern.GetTileArray();
  const ImageTileArray& pixels = tiles.GetPixels();
  const PatternTiles::StoredIndexes* indexes = tiles.GetStoredIndexes();
  stream.WriteInt32(kRecordVersion);
  stream.WriteInt32(static_cast<int32_t>(indexes ? ImageMode::kIndexed : pattern.GetMode()));
  stream.WriteInt16(pixels.GetBounds().Height());
  stream.WriteInt16(pixels.GetBounds().Width());
  stream.WriteUnicodeStringZ(pattern.GetName());
  stream.WritePascalString(pattern.GetID().ToString());
  if (indexes) stream.Write(std::ssize(indexes->table), indexes->table.data());
  // Goes through `tiles` and not `pixels`, which are RGB even when the indexed mode and its table
  // were written above.
  tiles.Write(stream);
}

void ReadPatternList(SReadStream& stream, int64_t end, GVPatternList& list) {
  // Padding counts from here and not from the start of the stream. For a list at 1 whose record
  // has 10 bytes, the record ends at 15, its 14 bytes are padded by 2, and the next length is at
  // 17.
  const int64_t start = stream.GetPosition();
  while (end - stream.GetPosition() >= int64_t{sizeof(int32_t)}) {
    const int32_t length = stream.ReadInt32();
    RequireStoredBytes(stream, end, length);
    const int64_t recordEnd = stream.GetPosition() + length;
    MakeFullPatternFromStream(stream, list);
    // A record may use fewer bytes than its length, and the rest is passed over; using more is a
    // failure.
    if (stream.GetPosition() > recordEnd) ThrowUnknownStoredFormat();
    // The last record may lack its padding.
    stream.SetPosition(
        std::min(recordEnd + PaddingToMultiple(recordEnd - start, kListAlignment), end));
  }
}

void WritePatternList(SWriteStream& stream, const GVPatternList& list) {
  const int64_t start = stream.GetPosition();
  for (const GVPatternRef& pattern : list) {
    StLengthPrefix length(stream);
    WritePattern(stream, *pattern);
    // Ended before the zeros, because the length covers the record alone and the reader works out
    // the padding itself.
    length.End();
    stream.WriteZeros(PaddingToMultiple(stream.GetPosition() - start, kListAlignment));
  }
}

void ReadPatternFile(SReadStream& stream, GVPatternList& list) {
  if (stream.ReadOSType() != kFileSignature || stream.ReadInt16() > kLastFileVersion) {
    ThrowOperationFailed(
        "$$$/Err/Tesselwick/BadPatternVersion=The pattern is in a format this version of "
        "Tesselwick does not understand.");
  }
  const int32_t count = stream.ReadInt32();
  // Tests the count as if it were bytes: a record takes more than one byte, so a count beyond the
  // bytes left cannot be true.
  if (!stream.CanRead(count)) ThrowUnknownStoredFormat();
  for (int32_t i = 0; i < count; ++i) MakeFullPatternFromStream(stream, list);
}

TActionValue MakePatternReference(const GVPattern& pattern) {
  TActionDescriptor descriptor("_Ptrn");
  descriptor.PutString("_Nm__", pattern.GetName());
  descriptor.PutString("_Idnt", UnicodeString(pattern.GetID().ToString()));
  return TActionValue(descriptor);
}

GVPatternRef ReadPatternReference(const TActionValue& value) {
  const TActionDescriptor descriptor = value.GetDescriptor();
  const auto pattern = Quellmark::MakeRef<GVPattern>();
  TActionValue item;
  // If a key is missing, the new pattern keeps the name or identifier it was made with.
  if (FindDescriptorValue(descriptor, "_Nm__", item)) pattern->SetName(item.GetString());
  if (FindDescriptorValue(descriptor, "_Idnt", item)) {
    const std::u16string units = item.GetString().ToUTF16String();
    pattern->SetID(SGuid(std::string(units.begin(), units.end())));
  }
  return pattern;
}

}  // namespace gvf::Teluvar
