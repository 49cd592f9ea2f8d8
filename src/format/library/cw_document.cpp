/*
 * Loads a document step by step and lets callers read, change and write it. An operation first
 * asks for the level it needs, and Load reads from the port only if that level has not been
 * reached. Work on the loaded parts runs within WithCWExceptions, which turns failures into
 * CWException. A document made from its dimensions starts at the highest level, so the same
 * operations work on it without a port to read from.
 */
#include "format/library/cw_document.h"

#include <vector>

#include "color/spaces/registry.h"
#include "document/fills/generated_layer.h"
#include "document/image/image.h"
#include "document/layers/indexed_layer.h"
#include "document/layers/pixel_layer.h"
#include "document/layers/section_divider_layer.h"
#include "editing/image_editor.h"
#include "format/comps/layer_comps.h"
#include "format/format_errors.h"
#include "format/library/cw_exception.h"
#include "format/resources/document_resources.h"
#include "foundation/progress/progress_scope.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

// Null for a type that cannot be made from nothing.
std::unique_ptr<CLayer> MakeLayer(CImage& image, const GRect& rect, const LayerName& name,
                                  LayerType type) {
  using namespace Teluvar;
  const ColorSpace* space = image.GetColorSpace();
  const LayerID id = image.NewLayerID();
  switch (type) {
    case LayerType::kPixel:
      return std::make_unique<PixelLayer>(&image, space, name, rect, 255, 255, id);
    case LayerType::kFill:
      // Neither a fill nor a section divider uses `rect`; both start at a default GPoint.
      return std::make_unique<GeneratedLayer>(&image, space, GPoint(), name, /*visible=*/true, 255,
                                              BlendMode::kNormal, id,
                                              Quellmark::MakeRef<SolidColorGenerator>());
    case LayerType::kSectionDivider:
      return std::make_unique<SectionDividerLayer>(&image, space, GPoint(), name, /*visible=*/true,
                                                   255, BlendMode::kNormal, id);
    default:
      return nullptr;
  }
}

// An image without layers counts as flat. A single layer does so only if it is a visible
// background, so a hidden background still goes through Flatten.
bool IsFlat(const CImage& image) {
  if (image.GetLayerCount() != 1) return image.GetLayerCount() == 0;
  return image.HasBackground() && image.GetLayer(0).IsVisible();
}

}  // namespace

// Nothing is read here, so a damaged file shows itself at the first operation that needs it.
CWDocument::CWDocument(FilePort& port, ImageResourceSet& resources)
    : port_(&port), resources_(resources) {}

CWDocument::CWDocument(int32_t columns, int32_t rows, ImageResourceSet& resources, ImageMode mode,
                       int16_t depth)
    : resources_(resources), level_(Level::kWhole) {
  // With level_ already at kWhole, Load returns at once and the null port_ is never used. This
  // makes access_ and image_ necessary from the start.
  WithCWExceptions([&] {
    access_.emplace(resources_);
    image_ = std::make_unique<CImage>(columns, rows, FindColorSpace(mode, depth));
  });
}

// Defined here because LayerComps is only declared in the header, and a unique_ptr needs the
// complete type to delete it.
CWDocument::~CWDocument() = default;

void CWDocument::EnsureHeader() { Load(Level::kHeader); }

void CWDocument::EnsureLayers() { Load(Level::kLayers); }

void CWDocument::EnsureDocument(LProgressScope& progress) { Load(Level::kWhole, progress); }

// For callers that have no progress to report. The level is checked here too, so that a loaded
// document skips the setup.
void CWDocument::Load(Level level) {
  if (level_ >= level) return;
  WithCWExceptions([&] {
    LProgressScope progress;
    Load(level, progress);
  });
}

void CWDocument::Load(Level level, LProgressScope& progress) {
  if (level_ >= level) return;
  try {
    ReadUpTo(level, progress);
    // Raised only after the reading has succeeded, so level_ never promises more than is there.
    level_ = level;
  } catch (...) {
    // Forgetting comes before the rethrow, so the caller already finds the document back at
    // kNothing and can try again on the same port.
    Forget();
    RethrowAsCWException();
  }
}

void CWDocument::ReadUpTo(Level level, LProgressScope& progress) {
  // Skipped if an earlier load got as far as the header; the stream and the format are then used
  // further.
  if (level_ == Level::kNothing) {
    // This replaces the contents of the caller's set, so resources left by a failed load do not
    // mix with those read now. access_ is made next because it works on that set, and the stream
    // after it because it needs the byte order.
    resources_ = ImageResourceSet();
    access_.emplace(resources_);
    stream_.emplace(*port_, access_->GetByteOrder());
    access_->GetFormat().SetStreamAndReadHeader(*stream_);
  }
  if (level == Level::kHeader) return;

  CFileFormat& format = access_->GetFormat();
  // An image made for kLayers is kept and filled in for kWhole, so references from
  // GetLayerStructure survive a successful load of the rest.
  if (!image_) {
    image_ =
        std::make_unique<CImage>(format.GetColumns(), format.GetRows(), format.GetColorSpace());
  }
  if (level == Level::kLayers) return format.ReadLayerStructure(*image_, progress);
  format.ReadImage(*image_, progress);
  ReadLightingResources(resources_, *image_);
}

// comps_ needs no reset: it is made only after the level has reached kWhole, and from then on no
// load runs that could fail. The format is dropped before the stream that it was given.
void CWDocument::Forget() {
  level_ = Level::kNothing;
  image_.reset();
  access_.reset();
  stream_.reset();
}

VMBuffer CWDocument::GetResource(ResourceID id) {
  EnsureHeader();
  return WithCWExceptions([&] { return access_->GetResource(id); });
}

void CWDocument::SetResource(ResourceID id, std::span<const uint8_t> data) {
  EnsureHeader();
  WithCWExceptions([&] { access_->SetResource(id, data); });
}

bool CWDocument::ReadResource(ResourceID id, void* buffer, uint32_t& size) {
  EnsureHeader();
  return WithCWExceptions([&] { return access_->ReadResource(id, buffer, size); });
}

// An absent resource gives -1 and an empty one 0.
int32_t CWDocument::GetResourceSize(ResourceID id) {
  EnsureHeader();
  return access_->GetResourceSize(id);
}

void CWDocument::GetResolution(int32_t& horizontal, int32_t& vertical) {
  EnsureHeader();
  WithCWExceptions([&] { access_->GetResolution(horizontal, vertical); });
}

void CWDocument::SetResolution(int32_t horizontal, int32_t vertical) {
  EnsureHeader();
  WithCWExceptions([&] { access_->SetResolution(horizontal, vertical); });
}

const CImage& CWDocument::GetLayerStructure() {
  EnsureLayers();
  return *image_;
}

int32_t CWDocument::GetLayerCount() { return GetLayerStructure().GetLayerCount(); }

void CWDocument::SetLayerVisible(int32_t position, bool visible, bool notify) {
  WithCWExceptions([&] { GetImage().SetLayerVisible(position, visible, notify); });
}

// Once this has succeeded the image is not replaced, so the reference holds for the life of the
// document.
CImage& CWDocument::GetImage() {
  Load(Level::kWhole);
  return *image_;
}

Carrowdeane::LGalvorineFormat& CWDocument::GetResourceAccess() {
  Load(Level::kWhole);
  return *access_;
}

LayerComps& CWDocument::GetComps() {
  // Fetched first because the comps are built on the image, which must be loaded whole.
  CImage& image = GetImage();
  if (!comps_) WithCWExceptions([&] { comps_ = std::make_unique<LayerComps>(image, resources_); });
  return *comps_;
}

void CWDocument::EnsureFlattened(const SharedColor* matte) {
  WithCWExceptions([&] {
    // An image that is already flat is left alone, and `matte` then has no effect.
    if (IsFlat(GetImage())) return;
    LProgressScope progress;
    Teluvar::GetImageEditor(GetImage()).Flatten(progress, matte);
  });
}

void CWDocument::CompositeInto(const GRect& area, std::span<uint8_t* const> planes,
                               ptrdiff_t planeRowBytes, bool withTransparency, bool flatten) {
  WithCWExceptions([&] {
    const CImage& image = GetImage();
    // The tile lies over the caller's planes, so the composite is written straight into them.
    Teluvar::ImageTile tile(area, image.GetColorSpace(), withTransparency, planes, planeRowBytes);
    image.GetCompositeTile(tile);
    if (flatten) tile.FlattenAlpha(MatteKind::kWhite);
  });
}

LayerID CWDocument::AddLayer(const GRect& rect, const SStringPair& name, LayerType type) {
  return WithCWExceptions([&] {
    CImage& image = GetImage();
    return image.AddLayer(MakeLayer(image, rect, name, type)).GetID();
  });
}

void CWDocument::AppendLayer(std::unique_ptr<CLayer> layer) {
  WithCWExceptions([&] { GetImage().AddLayer(std::move(layer)); });
}

void CWDocument::WriteLayerPixels(int32_t position, const GRect& area, uint8_t* buffer,
                                  ptrdiff_t rowBytes, bool withTransparency) {
  WithCWExceptions([&] {
    CLayer& layer = GetImage().GetLayer(position);
    // One byte per pixel is assumed, so a row must hold at least the width of the area.
    Require(buffer && rowBytes >= area.Width());
    if (auto* indexed = dynamic_cast<Teluvar::IndexedLayer*>(&layer)) {
      // An indexed layer has a single plane, so `withTransparency` plays no part.
      return indexed->PutTile(MaskPlane(area, buffer, rowBytes));
    }
    auto* pixels = dynamic_cast<Teluvar::PixelLayer*>(&layer);
    Require(pixels != nullptr);

    const Teluvar::ColorSpace* space = GetImage().GetColorSpace();
    std::vector<uint8_t*> planes;
    // The flag adds one plane. For RGB with transparency, an area 2 wide and 10 high and rows of 2
    // bytes, the planes start at 0, 20, 40 and 60, so the buffer must hold 80 bytes.
    for (int i = 0; i < space->GetChannelCount() + withTransparency; ++i) {
      planes.push_back(buffer + i * rowBytes * area.Height());
    }
    pixels->PutTile(Teluvar::ImageTile(area, space, withTransparency, planes, rowBytes));
  });
}

void CWDocument::ApplyProfileResource(const ImageResourceSet& resources) {
  WithCWExceptions([&] {
    CImage& image = GetImage();
    // A set without a profile leaves the image's own in place.
    if (!resources.HasResource(ResourceID::kICCProfile)) return;
    image.SetColorProfile(ReadProfileResource(resources).GetRef());
  });
}

void CWDocument::WriteDocument(LProgressScope& progress, FilePort& port) {
  WithCWExceptions([&] {
    try {
      // Must come before access_ is used, which is empty until something has been loaded.
      CImage& image = GetImage();
      SWriteStream stream(port, access_->GetByteOrder());
      access_->WriteDocument(image, stream, progress);
      // Flushing the port as well brings a late write failure out here, where it can still be
      // reported.
      stream.Flush(/*alsoPort=*/true);
    } catch (const FileTooLargeException& refusal) {
      // What the document cannot be written as, in the writer's words. Every other failure, of
      // the file above all, keeps its code.
      throw CWException(CWError::kOther, refusal.GetOperationKey().IsEmpty()
                                             ? refusal.GetKey()
                                             : FullMessageOf(refusal));
    }
  });
}

}  // namespace gvf
