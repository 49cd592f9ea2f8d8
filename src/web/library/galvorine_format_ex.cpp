/*
 * Keeps a document's web data beside the format library's own document and moves it in and out of
 * the image resources. The getters load the whole document and fill webData_ from its resources,
 * whereas the two FromFile reads parse the resources separately, keep them in webResources_ and
 * fill the caller's list. On writing, the web data is first put into the document's resource set,
 * and then the base class writes the document.
 */
#include "web/library/galvorine_format_ex.h"

#include "format/document/galvorine_format.h"
#include "format/layers/layer_channel_data.h"
#include "format/resources/document_resources.h"
#include "format/resources/thumbnail_service.h"
#include "foundation/progress/progress_scope.h"
#include "paths/model/path_bands.h"
#include "streams/read_stream.h"
#include "web/data/doc_slice_name_helper.h"
#include "web/data/document_web_data.h"
#include "web/data/image_doc_data.h"
#include "web/settings/settings_resources.h"

namespace gvf {
namespace {

constexpr uint32_t kWebResourceBufferSize = 4096;
constexpr double kThumbnailProgress = 0.5;

// Nested slices count.
bool HasMoreThanOneSlice(const CImageDocData& webData) {
  return webData.GetSliceList().CountSlices(SliceCount::kAllOpened) > 1;
}

// The web data's reads end quietly on any failure.
template <class Read>
void Quietly(Read read) {
  // Loading the document is inside the guarded calls too, so its failure ends just as quietly as
  // that of a damaged resource.
  try {
    read();
  } catch (...) {
  }
}

}  // namespace

CWGalvorineFormatEx::CWGalvorineFormatEx(FilePort& stream, bool fastComposite)
    : CWGalvorineFormat(stream, fastComposite),
      webData_(std::make_unique<CImageDocData>()),
      stream_(stream) {}

CWGalvorineFormatEx::CWGalvorineFormatEx(FilePort& stream, int32_t rows, int32_t columns,
                                         int32_t resolution, ImageMode mode)
    : CWGalvorineFormat(stream, rows, columns, resolution, mode),
      webData_(std::make_unique<CImageDocData>()),
      stream_(stream) {}

// Defined here, where CImageDocData is complete; the header only declares it, and the unique_ptr
// needs the full type to delete it.
CWGalvorineFormatEx::~CWGalvorineFormatEx() = default;

void CWGalvorineFormatEx::EnsureSlices() {
  // A list that already holds more than the automatic slice is kept, so slices that were set are
  // not overwritten by the file's.
  if (IsBitmap() || HasMoreThanOneSlice(*webData_)) return;
  Quietly([&] {
    LProgressScope progress;
    EnsureDocument(progress);
    ReadSlicesResource(GetResources(), *webData_);
  });
}

void CWGalvorineFormatEx::EnsureImageMaps() {
  if (IsBitmap() || webData_->GetImageMapList().GetCount() > 0) return;
  Quietly([&] {
    LProgressScope progress;
    // Comes first, since the resources and the image used in the next line are those of the loaded
    // document.
    EnsureDocument(progress);
    ReadImageMapsResource(GetResources(), *webData_, *GetImage());
  });
}

const SliceList& CWGalvorineFormatEx::GetSliceList() {
  EnsureSlices();
  return webData_->GetSliceList();
}

void CWGalvorineFormatEx::SetSliceList(const SliceList& list) {
  webData_->SetSliceList(list, /*update=*/true);
}

const CImageMapList& CWGalvorineFormatEx::GetImageMapList() {
  EnsureImageMaps();
  return webData_->GetImageMapList();
}

void CWGalvorineFormatEx::SetImageMapList(const CImageMapList& list) {
  webData_->SetImageMapList(list, /*broadcast=*/true);
}

bool CWGalvorineFormatEx::HasSlices() {
  // Tested here as well as in EnsureSlices, because SetSliceList can fill the web data of a bitmap
  // too, and the answer must still be false.
  if (IsBitmap()) return false;
  EnsureSlices();
  return HasMoreThanOneSlice(*webData_);
}

bool CWGalvorineFormatEx::HasImageMaps() {
  if (IsBitmap()) return false;
  EnsureImageMaps();
  return webData_->GetImageMapList().GetCount() > 0;
}

const ImageResourceSet& CWGalvorineFormatEx::EnsureWebResources() {
  if (!webResources_) {
    // Built in a local and stored only once the header has been read. If the reader throws,
    // webResources_ stays empty and the next call reads again; after a success the same set is
    // returned each time.
    auto resources = std::make_unique<ImageResourceSet>();
    SReadStream stream(stream_, ByteOrder::kBigEndian, kWebResourceBufferSize);
    Teluvar::GalvorineFormat reader(*resources);
    reader.SetStreamAndReadHeader(stream);
    webResources_ = std::move(resources);
  }
  return *webResources_;
}

void CWGalvorineFormatEx::ReadSlicesFromFile(SliceList& list) {
  if (IsBitmap()) return;
  Quietly([&] {
    // The reader may drop a resource that disagrees with the older one, so it works on a copy.
    ImageResourceSet resources = EnsureWebResources();
    // Fills the caller's list directly and leaves webData_ as it was.
    ReadSliceResource(resources, list);
  });
}

void CWGalvorineFormatEx::ReadImageMapsFromFile(CImageMapList& list) {
  if (IsBitmap()) return;
  // The assignment happens only after a successful read, so a failure leaves the caller's list
  // unchanged.
  Quietly([&] { list = ReadImageMapListResource(EnsureWebResources()); });
}

std::u16string CWGalvorineFormatEx::GetSliceName(const Slice& slice) {
  Dellmot::ImageDocDataSliceNameHelper namer(*webData_);
  return std::u16string(namer.GetSliceName(slice).UTF16View());
}

void CWGalvorineFormatEx::WriteDocumentTo(LProgressScope& progress, FilePort& port) {
  webData_->SetImageResources(GetResources());
  CImage* image = GetImage();
  // Checked before the image is dereferenced below; a missing image is a failure of the write and
  // is not swallowed as in the reads.
  RequireNonNull(image);
  // The thumbnail and the document draw the same vector masks.
  const StPathBands bands(GetVectorMaskReadArea(*image), RowWalks::kAgain);
  {
    LProgressScope webProgress(&progress, kThumbnailProgress);
    WriteWebResources(*image, webProgress);
  }
  // Has to come after the web resources, which reach the file as part of the document's resource
  // set.
  CWGalvorineFormat::WriteDocumentTo(progress, port);
}

bool CWGalvorineFormatEx::WritesThumbnail() { return GetThumbnailService() != nullptr; }

// Brings the resource set into line with webData_: each list is either stored or has its stored
// form removed, while the optimization settings are written every time. Without the removal, a
// document cut back to one slice would show its old slices again when next opened.
void CWGalvorineFormatEx::WriteWebResources(CImage& image, LProgressScope& progress) {
  ImageResourceSet& resources = GetResources();
  if (WritesThumbnail()) {
    const std::unique_ptr<CFileFormat> jpeg = GetThumbnailService()->NewThumbnailFormat();
    WriteThumbnailResource(image, /*withThumbnail=*/true, resources, *jpeg, progress);
  }
  // The slices stored follow the layers of the document as it is written.
  if (webData_->GetTiedDocument() == &image) webData_->SetImage(image);
  // A list that no longer needs storing leaves no stored one behind, to be read in its place.
  if (HasMoreThanOneSlice(*webData_)) {
    WriteSliceResource(resources, webData_->GetSliceList());
  } else {
    RemoveSliceResources(resources);
  }
  WriteOptimizationResource(resources, webData_->GetOptimizationSettings());
  if (webData_->GetImageMapList().GetCount() > 0) {
    WriteImageMapListResource(resources, webData_->GetImageMapList());
  } else {
    RemoveImageMapListResources(resources);
  }
  RemoveLayerIDsResource(resources);
}

}  // namespace gvf
