// growth-documents: writes a file that grows along one dimension, for scripts/growth.
//
//   growth-documents KIND COUNT FILE
//   growth-documents --kinds
//
// Each kind is one thing that a file may hold many of, COUNT of them, over a small canvas, so that
// what reading and editing the file costs beyond its picture is the cost of that dimension. The
// layered files are made with the document model and its writer, the JPEG files with the codec and
// then segments put in by hand.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/documents.h"
#include "document/animation/animation.h"
#include "document/composite/layer_compositor.h"
#include "document/comps/comp_list.h"
#include "document/fills/content_generator.h"
#include "document/guides/guide_list.h"
#include "editing/image_editor.h"
#include "format/comps/comps_resource.h"
#include "format/resources/image_resource_set.h"
#include "jpeg/format/jpeg_memory_codec.h"
#include "jpeg/format/tiff_tags.h"
#include "paths/records/path_records.h"
#include "tests/support/byte_builder.h"
#include "tests/support/document_files.h"
#include "tests/support/documents.h"
#include "tests/support/effect_layers.h"
#include "tests/support/exif_data.h"
#include "tests/support/layered_file.h"
#include "tests/support/test_paths.h"
#include "web/data/document_web_data.h"
#include "web/data/image_doc_data.h"
#include "web/imagemaps/image_map.h"
#include "web/imagemaps/image_map_list.h"
#include "web/imagemaps/rollover.h"
#include "web/slices/slice_list.h"

namespace gvf::bench {
namespace {

using Bytes = std::vector<uint8_t>;

// The canvas of every layered file: small, so that its picture costs next to nothing.
constexpr int32_t kSide = 64;
// Small layers lie on a grid of this pitch over the canvas, two pixels square.
constexpr int32_t kPitch = 4;
constexpr int32_t kLayerSide = 2;

GRect SpotOf(int32_t index) {
  constexpr int32_t kAcross = kSide / kPitch;
  const int32_t left = index % kAcross * kPitch;
  const int32_t top = index / kAcross % kAcross * kPitch;
  return {left, top, left + kLayerSide, top + kLayerSide};
}

// A document being made: its picture and its web data, written together. It begins with a
// background and one small layer above it, of index 1, for commands that hide a layer or work on
// one.
struct Document {
  explicit Document(int32_t side = kSide) : image(side, side) {
    AddBackground(image, 200);
    AddSmallLayer(0);
  }

  CLayer& AddSmallLayer(int32_t index) {
    return AddPixelLayer(image, SpotOf(index), static_cast<uint8_t>(index * 37));
  }

  SliceList& Slices() {
    SliceList& list = webData.GetMutableSliceList();
    list.SetBounds(image.GetBounds());
    return list;
  }

  Bytes Written() {
    WriteWebDataResources(image, webData, resources);
    return WrittenDocument(image, options, resources);
  }

  CImage image;
  CImageDocData webData;
  ImageResourceSet resources;
  GalvorineFormatOptions options;
};

std::vector<LayerID> IDsFrom(const CImage& image, int32_t first) {
  std::vector<LayerID> ids;
  for (int32_t position = first; position < image.GetLayerCount(); ++position) {
    ids.push_back(image.GetLayer(position).GetID());
  }
  return ids;
}

// --- Layers

Bytes Layers(int32_t count) {
  Document document;
  for (int32_t index = 1; index < count; ++index) document.AddSmallLayer(index);
  return document.Written();
}

// All of them linked with the first, and all but the first selected.
Bytes LinkedLayers(int32_t count) {
  Document document;
  CLayer& first = document.image.GetLayer(1);
  for (int32_t index = 1; index < count; ++index) {
    document.image.LinkLayers(document.AddSmallLayer(index), first);
  }
  Teluvar::GetImageEditor(document.image).SetLayerState(LayerState(IDsFrom(document.image, 2)));
  return document.Written();
}

Bytes SelectedLayers(int32_t count) {
  Document document;
  for (int32_t index = 1; index < count; ++index) document.AddSmallLayer(index);
  Teluvar::GetImageEditor(document.image).SetLayerState(LayerState(IDsFrom(document.image, 1)));
  return document.Written();
}

// Layer records laid out by hand, as a file may hold them: the document model refuses groups deeper
// than it composites. Below the groups, as in the other files, a layer over the canvas and a small
// one.
struct GroupRecords {
  GroupRecords() : file(fixture::kRGB, kSide, kSide) {
    file.merged.assign(3, fixture::Plane(kSide * kSide, 200));
    AddLayer({0, 0, kSide, kSide}, 200);
    AddLayer(SpotOf(0), 0);
  }

  void AddLayer(const GRect& bounds, uint8_t color) {
    const size_t area = static_cast<size_t>(bounds.Width()) * bounds.Height();
    file.AddLayer("Layer " + std::to_string(file.layers.size()),
                  {bounds.left, bounds.top, bounds.right, bounds.bottom},
                  std::vector<fixture::Plane>(3, fixture::Plane(area, color)))
        .AddChannel(fixture::kTransparency, fixture::Plane(area, 255));
  }
  // Each group's end below its members, and the group layer above them.
  void OpenGroups(int32_t count) {
    for (int32_t level = 0; level < count; ++level) {
      file.AddLayer("</Layer group>").AddBlock("lsct", fixture::Word(3));
    }
  }
  void CloseGroups(int32_t count) {
    for (int32_t level = 0; level < count; ++level) {
      file.AddLayer("Group").AddBlock("lsct", fixture::Word(1));
    }
  }

  fixture::File file;
};

// Each group holds the next; the innermost holds one layer.
Bytes GroupDepth(int32_t count) {
  GroupRecords records;
  records.OpenGroups(count);
  records.AddLayer(SpotOf(1), 90);
  records.CloseGroups(count);
  return records.file.Build();
}

// Layers of one pixel in the innermost of groups nested as deeply as a composite takes.
Bytes LayersInDeepGroups(int32_t count) {
  GroupRecords records;
  records.OpenGroups(Teluvar::LayerCompositor::kMaxNesting);
  for (int32_t index = 0; index < count; ++index) {
    const GPoint spot(index % kSide, index / kSide % kSide);
    records.AddLayer(GRect(spot.x, spot.y, spot.x + 1, spot.y + 1),
                     static_cast<uint8_t>(index * 37));
  }
  records.CloseGroups(Teluvar::LayerCompositor::kMaxNesting);
  return records.file.Build();
}

// Groups side by side, each of one layer.
Bytes GroupBreadth(int32_t count) {
  Document document;
  for (int32_t index = 0; index < count; ++index) {
    AddGroup(document.image, [&] { document.AddSmallLayer(index); });
  }
  return document.Written();
}

// --- Paths

// A closed zigzag of `knots` knots over a canvas of `side`, each of its edges from the top to the
// bottom, so that every edge crosses every row.
GVPathRef Zigzag(int32_t knots, int32_t side = kSide) {
  const int32_t count = std::max(knots, 3);
  std::vector<DoublePoint> corners;
  for (int32_t index = 0; index < count; ++index) {
    corners.push_back({index % 2 ? side - 4.0 : 4.0, side * (index + 0.5) / count});
  }
  return PathOf(PolygonOutline(corners));
}

// A layer over a canvas of `side` with a vector mask of `count` knots, above the small one, and
// with every effect where `effects`. A canvas of many tiles, which a composite is made of. The
// composite, as finely cut as the mask, is not stored.
Bytes VectorMask(int32_t count, int32_t side, bool effects) {
  Document document(side);
  document.options.storeComposite = false;
  CLayer& layer = AddPixelLayer(document.image, document.image.GetBounds(), 90);
  layer.SetVectorMask(Zigzag(count, side));
  if (effects) layer.SetEffects(FullyChangedEffects(CheckerPattern()));
  return document.Written();
}

constexpr int32_t kMaskSide = 1024;
constexpr int32_t kMaskEffectsSide = 256;
Bytes MaskKnots(int32_t count) { return VectorMask(count, kMaskSide, false); }
Bytes MaskKnotsWithEffects(int32_t count) { return VectorMask(count, kMaskEffectsSide, true); }

Bytes MaskedLayers(int32_t count) {
  Document document;
  for (int32_t index = 0; index < count; ++index) {
    const GRect spot = SpotOf(index);
    document.AddSmallLayer(index).SetVectorMask(
        RectanglePath({spot.left, spot.top, spot.right, spot.top + 1}));
  }
  return document.Written();
}

void AddSavedPath(Document& document, int32_t number, const GVPathRef& path) {
  const int32_t id = static_cast<int32_t>(ResourceID::kFirstPath) + number;
  if (id > static_cast<int32_t>(ResourceID::kLastPath)) {
    throw std::runtime_error("a file holds at most " +
                             std::to_string(static_cast<int32_t>(ResourceID::kLastPath) -
                                            static_cast<int32_t>(ResourceID::kFirstPath) + 1) +
                             " paths");
  }
  const VRect frame(0, 0, kSide, kSide);
  const Bytes records =
      WrittenBytes([&](SWriteStream& stream) { WritePathRecords(*path, frame, stream); });
  document.resources.SetResource(ResourceID(id), kEditorSignature,
                                 "Path " + std::to_string(number + 1), ImageResourceData(records));
}

Bytes PathKnots(int32_t count) {
  Document document;
  AddSavedPath(document, 0, Zigzag(count));
  return document.Written();
}

Bytes Paths(int32_t count) {
  Document document;
  for (int32_t index = 0; index < count; ++index) {
    const GRect spot = SpotOf(index);
    AddSavedPath(document, index, RectanglePath(spot));
  }
  return document.Written();
}

// --- Effects, channels, resources, patterns, guides

// Every effect on, on each of `count` small layers.
Bytes Effects(int32_t count) {
  Document document;
  const CLayerFX effects = FullyChangedEffects(CheckerPattern());
  document.image.GetLayer(1).SetEffects(effects);
  for (int32_t index = 1; index < count; ++index) {
    document.AddSmallLayer(index).SetEffects(effects);
  }
  return document.Written();
}

Bytes Channels(int32_t count) {
  Document document;
  for (int32_t index = 0; index < count; ++index) {
    FlatPlane plane(document.image.GetBounds(), static_cast<uint8_t>(index * 41));
    ChannelInfo info;
    info.id = document.image.NewChannelID();
    document.image.AddChannel(ChannelOf(plane), info);
  }
  return document.Written();
}

// Resources of an ID that nothing reads, each of four bytes.
Bytes Resources(int32_t count) {
  Document document;
  constexpr int32_t kFirstUnread = 7000;
  for (int32_t index = 0; index < count; ++index) {
    document.resources.SetResource(ResourceID(kFirstUnread + index), kEditorSignature,
                                   ImageResourceData(ByteBuilder().U32(index).Bytes()));
  }
  return document.Written();
}

CLayer& AddPatternFill(CImage& image, const Teluvar::GVPatternRef& pattern, const GRect& spot) {
  CLayer& layer = image.AddLayer(std::make_unique<Teluvar::GeneratedLayer>(
      &image, image.GetColorSpace(), GPoint(), DefaultLayerName(2), true, 255, BlendMode::kNormal,
      image.NewLayerID(), Quellmark::MakeRef<Teluvar::PatternGenerator>(pattern)));
  layer.SetLayerMaskDefaultColor(0);
  GiveLayerMask(layer, FlatPlane(spot, 255), 0);
  return layer;
}

// Pattern fills of a pattern each.
Bytes Patterns(int32_t count) {
  Document document;
  for (int32_t index = 0; index < count; ++index) {
    AddPatternFill(document.image, FlatPattern(static_cast<uint8_t>(index)), SpotOf(index));
  }
  return document.Written();
}

// Pattern fills of one pattern.
Bytes PatternFills(int32_t count) {
  Document document;
  const Teluvar::GVPatternRef pattern = CheckerPattern();
  for (int32_t index = 0; index < count; ++index) {
    AddPatternFill(document.image, pattern, SpotOf(index));
  }
  return document.Written();
}

// Laid out in the stored form and read back, since adding guides one by one sorts them each time.
Bytes Guides(int32_t count) {
  Document document;
  GuideList guides;
  ByteBuilder stored;
  stored.U32(1);
  for (const int32_t word : guides.GetGridWords()) stored.U32(word);
  stored.U32(count);
  for (int32_t index = 0; index < count; ++index) {
    constexpr int32_t kStepsPerPixel = 32;
    stored.U32(index % kSide * kStepsPerPixel).U8(index % 2);
  }
  ByteSource source(stored.Bytes());
  guides.ReadResource(source.stream);
  document.webData.SetGuides(guides);
  return document.Written();
}

// --- Slices and image maps

GRect CellOf(int32_t index, int32_t cell = 1) {
  constexpr int32_t kAcross = kSide;
  const int32_t left = index % kAcross * cell % kSide;
  const int32_t top = index / kAcross * cell % kSide;
  return {left, top, left + cell, top + cell};
}

// User slices, a cell each; all of one name with `sameName`.
Bytes UserSlices(int32_t count, bool sameName) {
  Document document;
  SliceList& list = document.Slices();
  for (int32_t index = 0; index < count; ++index) {
    Slice slice = list.NewUserSlice(ESliceType::kImage, SpotOf(index));
    if (sameName) {
      slice.SetName(UnicodeString("button"));
      list.ReplaceSlice(slice);
    }
  }
  return document.Written();
}

Bytes Slices(int32_t count) { return UserSlices(count, false); }
Bytes SlicesOfOneName(int32_t count) { return UserSlices(count, true); }

Slice LayerSlice(SliceList& list, int32_t layerID, const GRect& bounds) {
  Slice slice = list.NewUserSlice(ESliceType::kImage, bounds);
  slice.SetOrigin(ESliceOrigin::kLayerGenerated);
  slice.SetAssociatedLayer(layerID);
  list.ReplaceSlice(slice);
  return slice;
}

Bytes LayerSlices(int32_t count) {
  Document document;
  for (int32_t index = 0; index < count; ++index) {
    const int32_t id = document.AddSmallLayer(index).GetID();
    LayerSlice(document.Slices(), id, SpotOf(index));
  }
  return document.Written();
}

// Layer-based slices of layers that the document lacks.
constexpr int32_t kAbsentLayer = 1'000'000;

Bytes OrphanedSlices(int32_t count) {
  Document document;
  for (int32_t index = 0; index < count; ++index) {
    LayerSlice(document.Slices(), kAbsentLayer + index, SpotOf(index));
  }
  return document.Written();
}

// Orphans on the top level, each followed by a table that holds another.
Bytes OrphansAcrossLevels(int32_t count) {
  Document document;
  SliceList& list = document.Slices();
  for (int32_t index = 0; index < count; ++index) {
    LayerSlice(list, kAbsentLayer + 2 * index, CellOf(2 * index));
    const GRect cell = CellOf(2 * index + 1);
    const int32_t table = list.NewUserSlice(ESliceType::kTable, cell).GetID();
    Slice inner = list.NewUserSliceIn(table, ESliceType::kImage, cell);
    inner.SetOrigin(ESliceOrigin::kLayerGenerated);
    inner.SetAssociatedLayer(kAbsentLayer + 2 * index + 1);
    list.ReplaceSlice(inner);
  }
  return document.Written();
}

// Tables side by side, each of one slice.
Bytes Tables(int32_t count) {
  Document document;
  SliceList& list = document.Slices();
  for (int32_t index = 0; index < count; ++index) {
    const GRect cell = CellOf(index);
    const int32_t table = list.NewUserSlice(ESliceType::kTable, cell).GetID();
    list.NewUserSliceIn(table, ESliceType::kImage, cell);
  }
  return document.Written();
}

// Each table holds the next.
Bytes TableNesting(int32_t count) {
  Document document;
  SliceList& list = document.Slices();
  int32_t owner = 0;
  for (int32_t depth = 0; depth < count; ++depth) {
    const int32_t inset = depth * (kSide / 2) / count;
    owner =
        list.NewUserSliceIn(owner, ESliceType::kTable, {inset, inset, kSide - inset, kSide - inset})
            .GetID();
  }
  return document.Written();
}

Bytes ImageMaps(int32_t count) {
  Document document;
  CImageMapList maps;
  for (int32_t index = 0; index < count; ++index) {
    if (index % 2) {
      maps.AddRectangle(SpotOf(index));
    } else {
      maps.AddCircle(GEllipse(SpotOf(index)));
    }
  }
  document.webData.SetImageMapList(maps, false);
  return document.Written();
}

// Maps fitted to one layer.
Bytes LayerMaps(int32_t count) {
  Document document;
  const int32_t layer = document.image.GetLayer(1).GetID();
  CImageMapList maps;
  for (int32_t index = 0; index < count; ++index) {
    CRectangularImageMap map(layer);
    maps.Add(map);
  }
  document.webData.SetImageMapList(maps, false);
  return document.Written();
}

// A slice each, with a rollover of one state of its own frame set.
Bytes Rollovers(int32_t count) {
  Document document;
  Teluvar::Animation& animation = GetAnimation(document.image);
  SliceList& list = document.Slices();
  for (int32_t index = 0; index < count; ++index) {
    const Slice slice = list.NewUserSlice(ESliceType::kImage, CellOf(index));
    Rollover rollover;
    rollover.AppendState(RolloverState(animation.NewFrameSet()));
    document.webData.SetRollover(HotSpotID(slice.GetID()), rollover);
  }
  return document.Written();
}

// Slices with a URL, or with cell text, each their own.
Bytes Pool(int32_t count, bool urls) {
  Document document;
  SliceList& list = document.Slices();
  for (int32_t index = 0; index < count; ++index) {
    Slice slice =
        list.NewUserSlice(urls ? ESliceType::kImage : ESliceType::kNoImage, CellOf(index));
    const UnicodeString text("https://example.test/" + std::to_string(index));
    if (urls) {
      slice.SetURL(text);
    } else {
      slice.SetCellText(text);
    }
    list.ReplaceSlice(slice);
  }
  return document.Written();
}

Bytes URLPool(int32_t count) { return Pool(count, true); }
Bytes CellTextPool(int32_t count) { return Pool(count, false); }

// Selections of two slices each.
Bytes NamedSelections(int32_t count) {
  Document document;
  SliceList& list = document.Slices();
  const int32_t a = list.NewUserSlice(ESliceType::kImage, {0, 0, 8, 8}).GetID();
  const int32_t b = list.NewUserSlice(ESliceType::kImage, {8, 8, 16, 16}).GetID();
  for (int32_t index = 0; index < count; ++index) {
    document.webData.SetNamedSliceSelection(UnicodeString("set " + std::to_string(index)), {a, b});
  }
  return document.Written();
}

// One selection of IDs that no slice has.
Bytes NamedSelectionIDs(int32_t count) {
  Document document;
  document.Slices().NewUserSlice(ESliceType::kImage, {0, 0, 8, 8});
  std::vector<int32_t> ids;
  for (int32_t index = 0; index < count; ++index) ids.push_back(kAbsentLayer + index);
  document.webData.SetNamedSliceSelection(UnicodeString("absent"), ids);
  return document.Written();
}

// --- Frames and comps

// Frames over eight layers, each frame showing them at another opacity.
Bytes FramesOver(int32_t frames, int32_t layers) {
  Document document;
  for (int32_t index = 0; index < layers; ++index) document.AddSmallLayer(index);
  Teluvar::Animation& animation = GetAnimation(document.image);
  for (int32_t frame = 1; frame < frames; ++frame) {
    animation.DuplicateFrame(frame - 1, kAppendFrame, kBaseFrameSet);
    for (int32_t position = 1; position <= layers; ++position) {
      document.image.GetLayer(position).SetOpacity(static_cast<uint8_t>(255 - frame % 200));
    }
  }
  return document.Written();
}

Bytes Frames(int32_t count) { return FramesOver(count, 2); }
// The frames times the layers is what grows: as many of each.
Bytes FramesTimesLayers(int32_t count) {
  int32_t side = 1;
  while ((side + 1) * (side + 1) <= count) ++side;
  return FramesOver(side, side);
}

Bytes FrameSets(int32_t count) {
  Document document;
  Teluvar::Animation& animation = GetAnimation(document.image);
  for (int32_t index = 1; index < count; ++index) animation.NewFrameSet();
  return document.Written();
}

// Comps over eight layers, each hiding another of them.
Bytes Comps(int32_t count) {
  Document document;
  constexpr int32_t kLayers = 8;
  for (int32_t index = 0; index < kLayers; ++index) document.AddSmallLayer(index);
  Teluvar::Animation& animation = GetAnimation(document.image);
  Korr::CompList comps;
  for (int32_t index = 0; index < count; ++index) {
    const int32_t hidden = 1 + index % kLayers;
    document.image.SetLayerVisible(hidden, false);
    const int32_t id = animation.NewCompState();
    animation.CaptureComp(id, kActiveFrameSet, 0, kEveryAspect);
    document.image.SetLayerVisible(hidden, true);
    comps.InsertComp({.name = UnicodeString("Comp " + std::to_string(index)),
                      .capturedInfo = kEveryAspect,
                      .id = id},
                     -1);
  }
  WriteCompsResource(comps, document.image, document.resources);
  return document.Written();
}

// --- JPEG files

Bytes SmallJPEG() {
  JPEGImage image{16, 16, 3, {}};
  image.pixels.resize(16 * 16 * 3);
  for (size_t index = 0; index < image.pixels.size(); ++index) {
    image.pixels[index] = static_cast<uint8_t>(index * 7);
  }
  return JPEGEncodeImage(image, {});
}

// `segments` put in straight after the start of the image.
Bytes WithSegments(const std::vector<Bytes>& segments) {
  const Bytes jpeg = SmallJPEG();
  Bytes file(jpeg.begin(), jpeg.begin() + 2);
  for (const Bytes& segment : segments) file.insert(file.end(), segment.begin(), segment.end());
  file.insert(file.end(), jpeg.begin() + 2, jpeg.end());
  return file;
}

Bytes Segment(uint16_t marker, const Bytes& body) {
  return ByteBuilder().U16(marker).U16(2 + body.size()).Append(body).Bytes();
}

Bytes EXIFSegment(const Bytes& tiff) {
  return Segment(0xFFE1, ByteBuilder().Text(std::string_view("Exif\0\0", 6)).Append(tiff).Bytes());
}

// One IFD of `count` entries, each an ASCII value of four bytes that stands in the entry.
Bytes EXIFEntries(int32_t count) {
  std::vector<TIFFEntry> entries;
  for (int32_t index = 0; index < count; ++index) {
    entries.push_back({kTIFFMake, kTIFFASCII, 4, 0x41424300});
  }
  return WithSegments({EXIFSegment(TIFFData(false, entries, {}))});
}

// A chain of `count` IFDs of one entry each.
Bytes EXIFIFDs(int32_t count) {
  std::vector<TIFFIFD> ifds;
  for (int32_t index = 0; index < count; ++index) {
    const uint32_t next = index + 1 < count ? 8 + (index + 1) * TIFFTableBytes(1) : 0;
    ifds.push_back({{{kTIFFMake, kTIFFASCII, 4, 0x41424300}}, next});
  }
  return WithSegments({EXIFSegment(TIFFDataOf(false, ifds, {}))});
}

// Comments, which a reader skips.
Bytes JPEGMarkers(int32_t count) {
  return WithSegments(std::vector<Bytes>(count, Segment(0xFFFE, {'g', 'v'})));
}

// The same quantization table defined again and again.
Bytes JPEGTables(int32_t count) {
  Bytes table{0};
  table.resize(65, 1);
  return WithSegments(std::vector<Bytes>(count, Segment(0xFFDB, table)));
}

// A progressive file of one block in each of three components, flat gray, and `count` of its
// scans: each component's DC coefficient first and then refined bit by bit, then each AC
// coefficient alone, first and refined likewise. All coefficients are 0, so every scan codes one
// symbol 0 (or, refining the DC, one bit 0); the Huffman tables give it the code "0".
Bytes JPEGScans(int32_t count) {
  constexpr int kComponents = 3;
  constexpr int kLowestBit = 13;
  ByteBuilder file;
  file.U16(0xFFD8);
  Bytes table{0};
  table.resize(65, 1);
  file.Append(Segment(0xFFDB, table));
  ByteBuilder frame;
  frame.U8(8).U16(8).U16(8).U8(kComponents);
  for (int component = 1; component <= kComponents; ++component) frame.U8(component).U8(0x11).U8(0);
  file.Append(Segment(0xFFC2, frame.Bytes()));
  for (const uint8_t tableClass : {0x00, 0x10}) {
    ByteBuilder huffman;
    huffman.U8(tableClass).U8(1);
    for (int length = 2; length <= 16; ++length) huffman.U8(0);
    huffman.U8(0);
    file.Append(Segment(0xFFC4, huffman.Bytes()));
  }
  struct Scan {
    int component, start, end, high, low;
  };
  std::vector<Scan> scans;
  for (int component = 1; component <= kComponents; ++component) {
    scans.push_back({component, 0, 0, 0, kLowestBit});
  }
  for (int bit = kLowestBit; bit > 0; --bit) {
    for (int component = 1; component <= kComponents; ++component) {
      scans.push_back({component, 0, 0, bit, bit - 1});
    }
  }
  for (int component = 1; component <= kComponents; ++component) {
    for (int coefficient = 1; coefficient < 64; ++coefficient) {
      scans.push_back({component, coefficient, coefficient, 0, kLowestBit});
      for (int bit = kLowestBit; bit > 0; --bit) {
        scans.push_back({component, coefficient, coefficient, bit, bit - 1});
      }
    }
  }
  if (count > std::ssize(scans)) {
    throw std::runtime_error("a file of one block holds at most " + std::to_string(scans.size()) +
                             " scans");
  }
  for (int32_t index = 0; index < count; ++index) {
    const Scan& scan = scans[index];
    file.Append(Segment(0xFFDA, ByteBuilder()
                                    .U8(1)
                                    .U8(scan.component)
                                    .U8(0x00)
                                    .U8(scan.start)
                                    .U8(scan.end)
                                    .U8(scan.high << 4 | scan.low)
                                    .Bytes()));
    // The code "0", or the bit 0, padded with ones.
    file.U8(0x7F);
  }
  return file.U16(0xFFD9).Bytes();
}

struct Kind {
  Bytes (*make)(int32_t count);
  const char* extension;
};

const std::map<std::string_view, Kind>& Kinds() {
  static const std::map<std::string_view, Kind> kinds = {
      {"layers", {Layers, "gvf"}},
      {"linked-layers", {LinkedLayers, "gvf"}},
      {"selected-layers", {SelectedLayers, "gvf"}},
      {"group-depth", {GroupDepth, "gvf"}},
      {"group-breadth", {GroupBreadth, "gvf"}},
      {"layers-in-deep-groups", {LayersInDeepGroups, "gvf"}},
      {"mask-knots", {MaskKnots, "gvf"}},
      {"mask-knots-with-effects", {MaskKnotsWithEffects, "gvf"}},
      {"masked-layers", {MaskedLayers, "gvf"}},
      {"path-knots", {PathKnots, "gvf"}},
      {"paths", {Paths, "gvf"}},
      {"effects", {Effects, "gvf"}},
      {"channels", {Channels, "gvf"}},
      {"resources", {Resources, "gvf"}},
      {"patterns", {Patterns, "gvf"}},
      {"pattern-fills", {PatternFills, "gvf"}},
      {"guides", {Guides, "gvf"}},
      {"slices", {Slices, "gvf"}},
      {"slices-of-one-name", {SlicesOfOneName, "gvf"}},
      {"layer-slices", {LayerSlices, "gvf"}},
      {"orphaned-slices", {OrphanedSlices, "gvf"}},
      {"orphans-across-levels", {OrphansAcrossLevels, "gvf"}},
      {"tables", {Tables, "gvf"}},
      {"table-nesting", {TableNesting, "gvf"}},
      {"image-maps", {ImageMaps, "gvf"}},
      {"layer-maps", {LayerMaps, "gvf"}},
      {"rollovers", {Rollovers, "gvf"}},
      {"url-pool", {URLPool, "gvf"}},
      {"cell-text-pool", {CellTextPool, "gvf"}},
      {"named-selections", {NamedSelections, "gvf"}},
      {"named-selection-ids", {NamedSelectionIDs, "gvf"}},
      {"frames", {Frames, "gvf"}},
      {"frames-times-layers", {FramesTimesLayers, "gvf"}},
      {"frame-sets", {FrameSets, "gvf"}},
      {"comps", {Comps, "gvf"}},
      {"exif-entries", {EXIFEntries, "jpg"}},
      {"exif-ifds", {EXIFIFDs, "jpg"}},
      {"jpeg-markers", {JPEGMarkers, "jpg"}},
      {"jpeg-tables", {JPEGTables, "jpg"}},
      {"jpeg-scans", {JPEGScans, "jpg"}},
  };
  return kinds;
}

constexpr char kUsage[] =
    "Usage: growth-documents KIND COUNT FILE\n"
    "       growth-documents --kinds    (lists each kind and its file's extension)\n";

int Run(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--kinds") {
    for (const auto& [name, kind] : Kinds()) std::printf("%s %s\n", name.data(), kind.extension);
    return 0;
  }
  if (argc != 4 || !Kinds().contains(argv[1])) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  char* end = nullptr;
  const long count = std::strtol(argv[2], &end, 10);
  if (*end != '\0' || count < 1 || count > 10'000'000) {
    std::fprintf(stderr, "growth-documents: the count must be 1 to 10000000, not %s\n", argv[2]);
    return 2;
  }
  StCoreLibrary core;
  WriteFileBytes(argv[3], Kinds().at(argv[1]).make(static_cast<int32_t>(count)));
  return 0;
}

}  // namespace
}  // namespace gvf::bench

int main(int argc, char** argv) {
  try {
    return gvf::bench::Run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "growth-documents: %s\n", error.what());
  } catch (const gvf::Quellmark::StringException& error) {
    std::fprintf(stderr, "growth-documents: the core refused the document: %s\n",
                 error.GetKey().Format().UTF8());
  }
  return 1;
}
