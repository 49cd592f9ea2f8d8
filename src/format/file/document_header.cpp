/*
 * Builds a DocumentHeader in two stages. The stream is first consumed in file order: file header,
 * colour-mode data, resource section. After that the palette size, transparent entry, resolution,
 * warning and profile come from the resource set alone, so the lookups depend on the section
 * having been read. A helper that meets an unacceptable value throws, and the caller then gets no
 * header at all.
 */
#include "format/file/document_header.h"

#include <optional>

#include "color/spaces/registry.h"
#include "format/format_errors.h"
#include "format/resources/document_resources.h"
#include "format/resources/icc_resource.h"
#include "format/resources/image_resource_set.h"
#include "format/resources/resolution_info.h"
#include "format/resources/resource_block.h"
#include "format/resources/version_info.h"

namespace gvf {
namespace {

constexpr uint16_t kObsoleteVersion = 2;

// The signature and version are settled before anything else is read, because the layout of the
// rest is trusted only once the type is known.
FileHeader ReadCheckedFileHeader(SReadStream& stream) {
  FileHeader file;
  file.signature = stream.ReadOSType();
  if (file.signature == FourCC("8BM1") || file.signature == FourCC("8BM2")) ThrowNoMultidisk();
  if (file.signature != FileHeader::kSignature) ThrowBadGalvorineType();

  file.version = stream.ReadUInt16();
  if (file.version == kObsoleteVersion) ThrowObsoleteGalvorine();
  if (!file.IsStandardVersion() && file.version != FileHeader::kSequentialVersion) {
    ThrowBadGalvorineType();
  }

  file.ReadAfterVersion(stream);
  // A sequential file may have no channels here, since its merged image holds only the extra ones.
  if (file.IsStandardVersion() && file.channels == 0) ThrowUnknownStoredFormat();
  if (!file.HasValidSize()) ThrowUnknownStoredFormat();
  return file;
}

// The palette is stored by plane: all the reds, then the greens, then the blues. Entry 5 thus
// takes the sixth byte of each plane.
ColorTable ReadPalette(SReadStream& stream) {
  StoredPalette palette;
  stream.Read(sizeof palette, &palette);
  const auto& [reds, greens, blues] = palette;
  std::array<NativeQuad, ColorTable::kCapacity> colors;
  for (size_t i = 0; i < colors.size(); ++i) {
    colors[i] = NativeQuad::FromRGB(reds[i], greens[i], blues[i]);
  }
  return ColorTable(colors);
}

void ReadColorModeData(SReadStream& stream, DocumentHeader& header) {
  const uint32_t length = stream.ReadUInt32();
  // Checked before any branch uses the length, so a false one is refused rather than read past the
  // end.
  if (!stream.CanRead(length)) ThrowUnknownStoredFormat();
  const int64_t end = stream.GetPosition() + length;

  if (header.file.mode == ImageMode::kIndexed) {
    if (length != sizeof(StoredPalette)) ThrowUnknownStoredFormat();
    header.colorTable = ReadPalette(stream);
  } else if (header.file.depth != 32) {
    header.colorModeData.ReadFromStream(stream, length);
  } else if (length > 0) {
    // With no data the toning keeps its defaults.
    header.toning.ReadToning(stream);
  }
  // The toning may take fewer bytes than the length covers; the jump passes the remainder, so the
  // resource section is read from its true start.
  stream.SetPosition(end);
}

void ReadResourceSection(SReadStream& stream, ImageResourceSet& resources) {
  const uint32_t length = stream.ReadUInt32();
  if (length == 0) return;
  if (length < ResourceBlockHeader::kMinBlockSize) ThrowBadGalvorineType();
  const int64_t end = stream.GetPosition() + length;
  resources.ReadSection(length, stream, nullptr);
  stream.SetPosition(end);
}

// None if the data is shorter than two bytes. Longer data is accepted, and only its first two
// bytes count.
std::optional<int16_t> ReadInt16Resource(const ImageResourceSet& resources, ResourceID id) {
  const ImageResourceData& data = resources.GetResourceOrEmpty(id);
  if (data.GetSize() < sizeof(int16_t)) return std::nullopt;
  return StReadImageResource(data).Stream().ReadInt16();
}

void ApplyPaletteResources(const ImageResourceSet& resources, ColorTable& table) {
  constexpr int16_t kNoTransparentIndex = -1;
  const auto count = ReadInt16Resource(resources, ResourceID::kColorTableCount);
  if (count) {
    if (*count < 1 || *count > ColorTable::kCapacity) ThrowUnknownStoredFormat();
    table.SetCount(*count);
  }

  const int16_t index =
      ReadInt16Resource(resources, ResourceID::kTransparentIndex).value_or(kNoTransparentIndex);
  if (index == kNoTransparentIndex) return;
  // The limit is the stored count, or the full capacity without one. With a count of 16, the
  // indexes 0 to 15 pass.
  if (index < 0 || index >= count.value_or(ColorTable::kCapacity)) ThrowUnknownStoredFormat();
  // This replaces whatever colour the palette had stored for the entry.
  table.SetEntry(index, NativeQuad::FromRGB(255, 255, 255, /*alpha=*/0));
}

void ApplyResolution(const ImageResourceSet& resources, DocumentHeader& header) {
  const ResolutionInfo info = ReadResolution(resources);
  // The stored values are 16.16 fixed point: 19693568 / 65536.0 gives 300.5.
  header.horizontalResolution = info.horizontal / 65536.0;
  header.verticalResolution = info.vertical / 65536.0;
}

Quellmark::StringKey WarningOf(const ImageResourceSet& resources) {
  const auto info = VersionInfo::Read(resources);
  if (!info || info->fileVersion == VersionInfo::kKnownFileVersion) return {};
  Quellmark::StringKey warning(
      "$$$/Dialog/IncompleteReadWarning=This file was written by ^0.  It requires at least ^1 to "
      "read it without losing information.");
  warning.SetParam(0, info->writerName);
  warning.SetParam(1, info->readerName);
  return warning;
}

}  // namespace

DocumentHeader DocumentHeader::Read(SReadStream& stream, ImageResourceSet& resources) {
  DocumentHeader header;
  header.file = ReadCheckedFileHeader(stream);
  header.colorSpace = FindColorSpace(header.file.mode, static_cast<int16_t>(header.file.depth));
  ReadColorModeData(stream, header);
  ReadResourceSection(stream, resources);

  // Must follow both reads: it edits the table that the colour-mode data filled, using values from
  // the resources.
  ApplyPaletteResources(resources, header.colorTable);
  ApplyResolution(resources, header);
  header.warning = WarningOf(resources);
  header.profile = HKWReadICCResource(resources);
  return header;
}

}  // namespace gvf
