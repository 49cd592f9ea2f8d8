#include "samples/edit/edit_session.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "color/binder/binder_client.h"
#include "color/engine/color_profile.h"
#include "document/image/image.h"
#include "document/layers/layer.h"
#include "document/layers/layer_name.h"
#include "format/document/galvorine_format.h"
#include "format/file/file_header.h"
#include "format/library/cw_exception.h"
#include "format/library/cw_galvorine_format.h"
#include "format/library/library_formats.h"
#include "format/resources/document_resources.h"
#include "foundation/errors/exceptions.h"
#include "foundation/image_mode.h"
#include "foundation/math/fixed.h"
#include "host/binder/binder.h"
#include "host/cli/number_argument.h"
#include "host/cli/png_encoder.h"
#include "host/color_engine/color_engine.h"
#include "jpeg/codec/jpeg_error.h"
#include "jpeg/format/jpeg_format_errors.h"
#include "jpeg/format/jpeg_resolution.h"
#include "pixels/storage/grid/tile_grid.h"
#include "pixels/storage/tile/color_space.h"
#include "pixels/storage/tile/image_tile.h"
#include "plugin/attributes/host_inks.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "web/data/document_web_data.h"

namespace gvf::edit {
namespace {

constexpr int32_t kScreenResolution = 72 << 16;  // Dots per inch, 16.16.

constexpr char kNoSRGBPicture[] =
    "Only RGB, gray, duotone and indexed documents can be shown as sRGB pictures.";

// Composites made a band at a time go straight from the layers: the document's cache would keep
// every band, and so the whole picture, which nothing reads again.
class StCompositeCacheBypass {
 public:
  explicit StCompositeCacheBypass(CImage& image)
      : image_(image), wasInUse_(image.GetCompositeCacheFlag()) {
    image.SetCompositeCacheFlag(false);
  }
  StCompositeCacheBypass(const StCompositeCacheBypass&) = delete;
  StCompositeCacheBypass& operator=(const StCompositeCacheBypass&) = delete;
  ~StCompositeCacheBypass() { image_.SetCompositeCacheFlag(wasInUse_); }

 private:
  CImage& image_;
  bool wasInUse_;
};

// A density with the figures that it needs: to hundredths, and a density below a tenth to two
// figures of its own, so that 1/10000 shows as "0.0001", not as 0.
std::string DensityFigures(double density) {
  int decimals = 2;
  if (density > 0 && density < 0.1)
    decimals = 1 - static_cast<int>(std::floor(std::log10(density)));
  char text[64];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, density, std::chars_format::fixed, decimals);
  if (error != std::errc()) return "?";
  std::string figures(text, end);
  if (figures.find('.') != std::string::npos) {
    figures.erase(figures.find_last_not_of('0') + 1);
    if (figures.back() == '.') figures.pop_back();
  }
  return figures;
}

// "300 by 150 dots per inch".
std::string DensityText(double across, double down, bool perCentimetre) {
  return DensityFigures(across) + " by " + DensityFigures(down) +
         (perCentimetre ? " dots per centimetre" : " dots per inch");
}

// "300 by 150 dots per inch" of EXIF data's density, as far as a document holds it.
std::string DensityText(const EXIFDensity& density) {
  const double inches = density.perCentimetre ? kCentimetresPerInch : 1;
  const double largest = FixedAsDouble(kLargestResolution) / inches;
  return DensityText(std::min(density.across, largest), std::min(density.down, largest),
                     density.perCentimetre);
}

// What a JPEG file written states where its EXIF data went as it was read: in that data, as a read
// takes it, and in its JFIF segment `jfif`, and what else the data keeps that some readers take
// for a resolution or its unit.
std::string DescribeKeptEXIF(std::span<const uint8_t> exif, const JFIFDensity& jfif) {
  std::string words =
      "The EXIF data cannot state the document's resolution, and is written as it was read: the "
      "file written states ";
  const std::optional<EXIFDensity> stated = ReadEXIFDensity(exif);
  words += stated ? DensityText(*stated) : "no resolution";
  words += " in its EXIF data, ";
  if (jfif.GetResolution()) {
    words += DensityText(jfif.horizontal, jfif.vertical, jfif.unit == JFIFDensity::kPerCentimetre);
  } else {
    words += jfif.horizontal == jfif.vertical ? "only square pixels" : "only the shape of a pixel";
  }
  words += " in its JFIF segment";
  if (const std::optional<EXIFDensity> whole = ReadEXIFIntegerDensity(exif); whole && !stated)
    words += ", and " + DensityText(*whole) +
             " in whole numbers in its EXIF data, which some "
             "readers take";
  static constexpr std::array<std::string_view, 4> kUnits{"", "none", "inches", "centimetres"};
  if (const std::optional<uint32_t> unit = ReadLoneEXIFUnit(exif);
      unit && *unit >= kTIFFNoUnit && *unit <= kTIFFCentimetres)
    words += ", and its EXIF data's ResolutionUnit of " + std::string(kUnits[*unit]) +
             ", by which some readers measure the JFIF densities";
  return words + ".";
}

// `opened` is the front of the file that the document was read from, and `reader` the core's
// reader of it.
std::string DescribeModeChange(const CWGalvorineFormat& opened,
                               const Teluvar::GalvorineFormat& reader, const CImage& document,
                               const CWGalvorineFormat& written) {
  const ImageMode mode = opened.GetMode();
  if (mode == ImageMode::kIndexed && written.GetMode() == ImageMode::kRGB) {
    std::string words = "The indexed document is written as an RGB one, without its colour table";
    // The reader flattens an indexed document into one layer of pixels, and makes that layer of a
    // flat indexed picture.
    if (!opened.HasLayers() && written.HasLayers()) {
      words += ", its pixels in a layer, \"" +
               std::string(DisplayText(document.GetLayer(0).GetName()).UTF8View()) +
               "\", that the file did not have";
    } else if (reader.GetLayerRecordCount() > 1) {
      words += ", its layers flattened into one";
    }
    return words + ".";
  }
  if (mode == ImageMode::kDuotone && written.GetMode() == ImageMode::kGray)
    return "The duotone document is written as a gray one, as its inks cannot be read.";
  return "The document of mode " + std::to_string(static_cast<int32_t>(mode)) +
         " is written in mode " + std::to_string(static_cast<int32_t>(written.GetMode())) + ".";
}

}  // namespace

EditorColorEngine::EditorColorEngine() {
  host::RegisterColorEngine();
  QDXClientStart(host::LookUpProcedure);
}

EditorColorEngine::~EditorColorEngine() { QDXClientStop(); }

EditSession::EditSession(const std::vector<uint8_t>& fileBytes, LProgressScope& progress)
    : bytes_(NewMemBlockFromBytes(static_cast<uint32_t>(fileBytes.size()), fileBytes.data())),
      port_(bytes_),
      progress_(progress) {
  WebDataReading reading;
  isJPEG_ = IsJPEGFile(fileBytes);
  if (isJPEG_) {
    ReadJPEGFile(progress);
  } else {
    front_ = std::make_unique<CWGalvorineFormatEx>(port_, /*fastComposite=*/false);
    // The format makes no document of one: its pixels have no colour space to be edited in.
    if (front_->GetMode() == ImageMode::kBitmap) {
      throw EditError("A bitmap document, of 1 bit a pixel, cannot be edited.");
    }
    front_->EnsureDocument(progress);
    const Teluvar::GalvorineFormat* layered = GetLayeredReader();
    reading.layerIDsMissing = layered && layered->HadMissingLayerID();
  }
  CImage& image = GetImage();
  ImageResourceSet& resources = front_->GetResources();
  CImageDocData& webData = front_->GetWebData();
  const DroppedWebData dropped = ReadWebDataResources(resources, webData, image, reading);
  slicesDropped_ = dropped.slices;
  framesDropped_ = dropped.frames;
  ReadDocumentStateResources(resources, webData, image);
  webData.GetMutableSliceList().SetBounds(image.GetBounds());
}

CImage& EditSession::GetImage() { return *front_->GetImage(); }

const Teluvar::GalvorineFormat* EditSession::GetLayeredReader() const {
  if (isJPEG_) return nullptr;
  const Carrowdeane::LGalvorineFormat* access = front_->GetResourceAccess();
  return access ? dynamic_cast<const Teluvar::GalvorineFormat*>(&access->GetFormat()) : nullptr;
}

Quellmark::StringKey EditSession::GetReadingWarning() const {
  const Teluvar::GalvorineFormat* layered = GetLayeredReader();
  return layered ? layered->GetWarning() : Quellmark::StringKey();
}

CImageDocData& EditSession::GetWebData() {
  CImageDocData& webData = front_->GetWebData();
  const bool canvasChanged = webData.GetSliceList().GetBounds() != GetImage().GetBounds();
  webData.SetImage(GetImage());
  if (canvasChanged) webData.SetSliceList(webData.GetSliceList(), /*update=*/true);
  return webData;
}

const ImageResourceSet& EditSession::GetResources() const { return front_->GetResources(); }

ResolutionInfo EditSession::GetResolution() const { return ReadResolution(GetResources()); }

// The codec decides the rest, as it does for gvf-jpeg: it finds the start of the image past bytes
// that stand before it, and each marker past bytes that stand before that, and names what it
// cannot read.
bool EditSession::IsJPEGFile(const std::vector<uint8_t>& fileBytes) {
  return !FileHeader::BeginsWithSignature(fileBytes);
}

// The format's one RGB layer, with the file's kept resources; as in the editor, it becomes the
// document's background.
void EditSession::ReadJPEGFile(LProgressScope& progress) {
  SReadStream stream(port_);
  CJPEGFormat jpeg;
  try {
    jpeg.SetStreamAndReadHeader(stream);
  } catch (const Quellmark::UnknownException&) {
    // The data ends before a frame: the format finds no image, and the codec had nothing to refuse.
    // gvf-jpeg says that the data ends early, and so does this.
    throw JPEGCompressionError(JPEGFailure(kJPEGEndOfDataClass, kJPEGEndOfDataReason, {}));
  }
  front_ = std::make_unique<CWGalvorineFormatEx>(port_, jpeg.GetRows(), jpeg.GetColumns(),
                                                 kScreenResolution, ImageMode::kRGB);
  front_->BeginWrite(/*useDocument=*/true, {});
  jpeg.ReadImage(GetImage(), progress);
  GetImage().SetHasBackground(true);
  front_->GetResources() = jpeg.GetImageResources();
  // Without a resolution that the file states, in its JFIF segment or its EXIF data, the document
  // is at 72 dots per inch.
  if (const std::optional<ResolutionInfo> resolution = jpeg.GetResolution()) {
    WriteResolution(*resolution, front_->GetResources());
    GetImage().SetResolution(FixedAsDouble(resolution->horizontal),
                             FixedAsDouble(resolution->vertical));
  }
  TakeProfile(jpeg);
}

// The bytes that the chunks join into, whole: every file written from the document carries them as
// they are, whatever size their header states. Bytes that the engine does not take for a profile at
// all cannot be the document's, and are left out.
void EditSession::TakeProfile(const CJPEGFormat& jpeg) {
  if (!jpeg.HasICCProfile()) return;
  CColorProfile profile;
  try {
    profile = CColorProfile(jpeg.GetICCProfile());
  } catch (const HKWStatusException& failure) {
    if (failure.GetStatus() == kHKWOutOfMemory) throw;
    profileDropped_ = true;
    return;
  }
  StoreProfile(profile, GetImage(), front_->GetResources());
}

void EditSession::WriteLayeredFile(FilePort& port, LProgressScope& progress) {
  CImageDocData& webData = GetWebData();
  ImageResourceSet& resources = front_->GetResources();
  // The stored pools' entries of other kinds are kept, as the front keeps them.
  webData.SetImageResources(resources);
  WriteWebDataResourcesBesideFront(GetImage(), webData, resources);
  front_->WriteDocumentTo(progress, port);
}

std::vector<std::string> EditSession::DescribeNarrowing(FilePort& written) const {
  const Teluvar::GalvorineFormat* layered = GetLayeredReader();
  if (!layered) return {};
  const CWGalvorineFormat file(written, /*fastComposite=*/false);
  std::vector<std::string> words;

  if (file.GetMode() != front_->GetMode())
    words.push_back(DescribeModeChange(*front_, *layered, *front_->GetImage(), file));
  const uint16_t depth = front_->GetStoredDepth();
  const char* const depthWarning = depth == 16   ? k16BitConvertedWarning
                                   : depth == 32 ? k32BitConvertedWarning
                                                 : nullptr;
  if (file.GetStoredDepth() != depth && depthWarning &&
      std::string_view(layered->GetWarning().KeyText()) != depthWarning) {
    words.emplace_back(LocalizeKeyText(depthWarning).UTF8View());
  }
  // The reader has toned the samples by them already.
  if (file.GetStoredDepth() != depth && depth == 32) {
    words.emplace_back(
        "The file is written without its toning options, which only a 32-bit file holds; its 8-bit "
        "samples are toned by them already.");
  }
  // Counted in the file opened, as the reader too keeps no more channels than a file holds.
  const int32_t channels = front_->GetExtraChannelCount() - front_->MergedHasTransparency();
  const int32_t kept = file.GetExtraChannelCount() - file.MergedHasTransparency();
  if (kept < channels) {
    words.push_back("Of its " + std::to_string(channels) +
                    " extra channels, the file keeps the first " + std::to_string(kept) +
                    ": a layered file holds at most " + std::to_string(kMaxMergedChannels) +
                    " channels, its colours and transparency among them.");
  }
  return words;
}

std::optional<std::string> EditSession::JPEGFileRefusal() {
  const CImage& image = GetImage();
  if (image.GetColorSpace()->GetImageMode() != ImageMode::kRGB)
    return "Only RGB and indexed documents can be written as JPEG files.";
  const uint32_t profileSize = CColorProfile(image.GetColorProfile()).GetSize();
  if (profileSize > CJPEGFormat::kMaxICCProfileSize) {
    return "The document's colour profile of " + std::to_string(profileSize) +
           " bytes is larger than a JPEG file holds (" +
           std::to_string(CJPEGFormat::kMaxICCProfileSize) + " bytes).";
  }
  return std::nullopt;
}

std::vector<uint8_t> EditSession::WriteJPEGFile(const JPEGOptions& options,
                                                LProgressScope& progress) {
  if (const std::optional<std::string> refusal = JPEGFileRefusal()) throw EditError(*refusal);
  const CImage& image = GetImage();
  const CColorProfile profile(image.GetColorProfile());
  // The caption record goes with the file's other resources.
  ImageResourceSet& resources = front_->GetResources();
  WriteCaptionResource(front_->GetWebData(), resources);
  CJPEGFormat jpeg(options);
  jpeg.SetResolution(GetResolution());
  jpeg.SetImageResources(resources);
  if (!profile.IsEmpty()) jpeg.SetICCProfile(profile.ToMemBlock());
  // A band at a time, so that the composite is never whole: its transparency stays here, as the
  // format takes the colours alone.
  std::vector<uint8_t> transparency;
  const auto composite = [&](const GRect& rect, std::span<uint8_t* const, 3> colors) {
    transparency.resize(static_cast<size_t>(rect.Area()));
    const std::array planes{colors[0], colors[1], colors[2], transparency.data()};
    CompositeInto(rect, planes, /*withTransparency=*/true, /*flatten=*/true);
  };
  const MemBlock block = NewMemBlock();
  {
    MemBlockPort port(block, true);
    SWriteStream stream(port);
    const GRect bounds = image.GetBounds();
    const StCompositeCacheBypass bypass(GetImage());
    jpeg.WriteBands(bounds.Width(), bounds.Height(), composite, stream, progress);
    stream.Flush(true);
  }
  exifWarning_ = jpeg.KeptEXIFResolution()
                     ? DescribeKeptEXIF(jpeg.GetWrittenEXIFData(), jpeg.GetDensity())
                     : std::string();
  const StConstMemBlockLock lock(block);
  return {lock.Bytes().begin(), lock.Bytes().end()};
}

void EditSession::CompositeInto(const GRect& area, std::span<uint8_t* const> planes,
                                bool withTransparency, bool flatten) {
  const CImage& image = GetImage();
  Teluvar::ImageTile tile(area, image.GetColorSpace(), withTransparency, planes, area.Width());
  image.GetCompositeTile(tile);
  if (flatten) tile.FlattenAlpha(MatteKind::kWhite);
}

std::optional<host::SRGBConverter> EditSession::NewSRGBConverter(int32_t width,
                                                                 DuotoneView duotone) {
  const CImage& image = GetImage();
  const ImageMode mode = image.GetColorSpace()->GetImageMode();
  if (mode != ImageMode::kRGB && mode != ImageMode::kGray) return std::nullopt;
  const std::vector<uint8_t> profile = CColorProfile(image.GetColorProfile()).GetData();
  const std::vector<HostInk> inks = mode == ImageMode::kGray && duotone == DuotoneView::kInks
                                        ? GetDuotoneInks()
                                        : std::vector<HostInk>();
  host::SRGBConverter converter(
      {.width = width,
       .colorModel = mode == ImageMode::kRGB ? ImageColorModel::kRGB : ImageColorModel::kGray,
       .transparency = host::ImageDescription::Transparency::kStraight,
       .profile = profile,
       .inks = inks});
  profileRefused_ = profileRefused_ || converter.IsProfileRefused();
  return converter;
}

std::string EditSession::GetProfileWarning() const {
  if (profileDropped_) {
    return "The colour engine does not take the file's colour profile for one; the document is "
           "opened without it.";
  }
  return profileRefused_ ? std::string(host::kUnusableProfileWarning) : std::string();
}

std::string EditSession::GetEXIFWarning() const { return exifWarning_; }

std::vector<HostInk> EditSession::GetDuotoneInks() {
  if (front_->GetMode() != ImageMode::kDuotone) return {};
  const Teluvar::GalvorineFormat* layered = GetLayeredReader();
  if (!layered) return {};
  const VMBuffer& data = layered->GetHeader().colorModeData;
  try {
    // The editor has no colour books, and gvf-place's start out empty.
    return HostInksOf(DuotoneInfo::Of(data), front_->GetDuotoneAltColors(), /*books=*/nullptr);
  } catch (const CWException&) {
    const uint32_t needed = DuotoneInfo::GetDataSize(/*withVersion=*/true);
    if (data.GetSize() < needed) {
      throw EditError("The duotone document's inks cannot be read: its colour-mode data has " +
                      std::to_string(data.GetSize()) + " bytes, fewer than the " +
                      std::to_string(needed) + " that hold them.");
    }
    throw EditError("The duotone document's inks cannot be read: its ink count is not 0 to 4.");
  }
}

std::optional<std::string> EditSession::SRGBPictureRefusal() {
  const ImageMode mode = GetImage().GetColorSpace()->GetImageMode();
  if (mode != ImageMode::kRGB && mode != ImageMode::kGray) return kNoSRGBPicture;
  try {
    GetDuotoneInks();
  } catch (const EditError& refusal) {
    return refusal.what();
  }
  return std::nullopt;
}

std::vector<uint8_t> EditSession::WritePNGFile(const std::function<void(Composite& band)>& draw) {
  const GRect bounds = GetImage().GetBounds();
  const ResolutionInfo resolution = GetResolution();
  std::vector<uint8_t> bytes;
  host::PNGEncoder encoder(
      bounds.Width(), bounds.Height(),
      {.horizontal = FixedAsDouble(resolution.horizontal),
       .vertical = FixedAsDouble(resolution.vertical)},
      [&](std::span<const uint8_t> more) { bytes.insert(bytes.end(), more.begin(), more.end()); });
  const StCompositeCacheBypass bypass(GetImage());
  // As the core's tiles lie.
  MakeCompositeBands(kTileSize, [&](Composite& band) {
    if (draw) draw(band);
    encoder.WriteRows(band.rgba);
  });
  encoder.Finish();
  return bytes;
}

void EditSession::MakeCompositeBands(int32_t rows,
                                     const std::function<void(Composite& band)>& take) {
  const GRect bounds = GetImage().GetBounds();
  const int32_t width = bounds.Width();
  std::optional<host::SRGBConverter> converter = NewSRGBConverter(width);
  if (!converter) throw EditError(kNoSRGBPicture);
  const int32_t planeCount = converter->GetPlanesUsed();
  const size_t bandArea = static_cast<size_t>(width) * std::min(rows, bounds.Height());
  std::vector<uint8_t> planes(bandArea * planeCount);
  std::vector<uint8_t*> starts;
  for (int32_t plane = 0; plane < planeCount; ++plane) starts.push_back(&planes[bandArea * plane]);
  std::vector<const uint8_t*> rowStarts(starts.size());
  std::vector<host::SRGBConverter::Pixel> pixels(width);
  Composite band{width, 0, {}};
  for (int32_t top = bounds.top; top < bounds.bottom; top += rows) {
    const GRect area(bounds.left, top, bounds.right, std::min(bounds.bottom, top + rows));
    CompositeInto(area, starts, /*withTransparency=*/true, /*flatten=*/false);
    band.top = area.top - bounds.top;
    band.height = area.Height();
    band.rgba.resize(static_cast<size_t>(area.Area()) * sizeof(host::SRGBConverter::Pixel));
    for (int32_t row = 0; row < band.height; ++row) {
      const size_t rowStart = static_cast<size_t>(row) * width;
      for (size_t plane = 0; plane < starts.size(); ++plane)
        rowStarts[plane] = starts[plane] + rowStart;
      converter->ConvertRow(rowStarts, pixels);
      std::memcpy(&band.rgba[rowStart * sizeof(pixels[0])], pixels.data(),
                  pixels.size() * sizeof(pixels[0]));
    }
    take(band);
  }
}

}  // namespace gvf::edit
