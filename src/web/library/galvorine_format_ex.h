// The format library's front with the document's web data: it answers and replaces the slices and
// image maps of a layered file and, when it writes the document, stores a JPEG thumbnail and the
// web data beside it.

#pragma once

#include <memory>
#include <string>

#include "format/library/cw_galvorine_format.h"
#include "web/imagemaps/image_map_list.h"
#include "web/slices/slice_list.h"

namespace gvf {

class CImageDocData;

// A bitmap file has no web data. The reads of the web data fail quietly: a file whose slices or
// image maps cannot be read behaves as one without them. Writing passes its failures on.
class CWGalvorineFormatEx : public CWGalvorineFormat {
 public:
  CWGalvorineFormatEx(FilePort& stream, bool fastComposite);
  CWGalvorineFormatEx(FilePort& stream, int32_t rows, int32_t columns, int32_t resolution,
                      ImageMode mode);
  ~CWGalvorineFormatEx() override;

  // The whole document is loaded the first time, and again for as long as the list holds no more
  // than the automatic slice.
  const SliceList& GetSliceList();
  // The layer slices follow, and the change is announced.
  void SetSliceList(const SliceList& list);
  const CImageMapList& GetImageMapList();
  void SetImageMapList(const CImageMapList& list);

  // More than the automatic slice.
  bool HasSlices();
  bool HasImageMaps();

  // From the file's resources alone, without loading the document.
  void ReadSlicesFromFile(SliceList& list);
  void ReadImageMapsFromFile(CImageMapList& list);

  // All that the front stores of the web data when it writes. An editor that reads the rest of a
  // document's web data and state keeps them here, beside the slices and image maps.
  CImageDocData& GetWebData() { return *webData_; }
  const CImageDocData& GetWebData() const { return *webData_; }

  // As the web data names it.
  std::u16string GetSliceName(const Slice& slice);

  // Stores the thumbnail, when the core has a thumbnail service, and the web data, then writes.
  void WriteDocumentTo(LProgressScope& progress, FilePort& port) override;
  // Whether the documents that it writes carry a thumbnail.
  static bool WritesThumbnail();
  void WriteDocument(LProgressScope& progress) override { WriteDocumentTo(progress, stream_); }

 private:
  bool IsBitmap() const { return GetHostMode() == ImageMode::kBitmap; }
  void EnsureSlices();
  void EnsureImageMaps();
  const ImageResourceSet& EnsureWebResources();
  void WriteWebResources(CImage& image, LProgressScope& progress);

  std::unique_ptr<CImageDocData> webData_;
  FilePort& stream_;
  std::unique_ptr<ImageResourceSet> webResources_;
};

}  // namespace gvf
