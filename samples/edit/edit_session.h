// One layered document opened with the core for editing: its resources, its model and its web data.

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "format/document/galvorine_format.h"
#include "format/resources/image_resource_set.h"
#include "format/resources/resolution_info.h"
#include "foundation/progress/progress_scope.h"
#include "foundation/text/string_key.h"
#include "host/cli/srgb_converter.h"
#include "jpeg/format/jpeg_format.h"
#include "streams/memory/mem_block.h"
#include "streams/ports/mem_block_port.h"
#include "web/data/image_doc_data.h"
#include "web/imagemaps/image_map_list.h"
#include "web/library/galvorine_format_ex.h"
#include "web/slices/slice_list.h"

namespace gvf::edit {

// An edit that cannot be made as asked; it names what is wrong with the operation's argument.
class EditError : public std::runtime_error {
 public:
  using runtime_error::runtime_error;
};

// The editor's colour engine, which the core reaches by name through the binder, as it reaches the
// host's: documents keep their colour profiles through it. Handles must go before it does.
class EditorColorEngine {
 public:
  EditorColorEngine();
  EditorColorEngine(const EditorColorEngine&) = delete;
  EditorColorEngine& operator=(const EditorColorEngine&) = delete;
  ~EditorColorEngine();
};

class EditSession {
 public:
  // Reads the whole document, layered or JPEG, with its web data. The core must be started.
  // Slices that cannot be read are left out, and the document keeps the rest.
  EditSession(const std::vector<uint8_t>& fileBytes, LProgressScope& progress);

  // The file's slices could not be read: the document has its automatic slice alone.
  bool SlicesWereDropped() const { return slicesDropped_; }
  bool FramesWereDropped() const { return framesDropped_; }
  // The core's words on what its reading could not do justice to in the file, such as deep samples
  // narrowed to 8 bits; empty when it has none, and for a JPEG file.
  Quellmark::StringKey GetReadingWarning() const;

  // What to say of the colour profile, once the work is done: that the engine did not take a JPEG
  // file's for a profile at all, or that a picture made so far could not be converted through the
  // document's. Empty when there is nothing to say.
  std::string GetProfileWarning() const;
  // What to say of the EXIF data of a JPEG file written whose resolution entries could not state
  // the document's resolution, so that they state what they were read with: what the file then
  // states in each segment. Empty otherwise.
  std::string GetEXIFWarning() const;

  // Whether the file is read as a JPEG file, as gvf-jpeg reads it: every file that does not begin
  // as a layered one is.
  static bool IsJPEGFile(const std::vector<uint8_t>& fileBytes);

  CImage& GetImage();
  // With the document as it now is, for what names slices after layers or checks them against
  // the layers.
  // A change of the canvas reaches the slices here: those that it leaves wholly outside go, and
  // the consistency pass follows, as after any edit of the slices.
  CImageDocData& GetWebData();
  const SliceList& GetSlices() { return GetWebData().GetSliceList(); }
  // With the document as it now is: the maps that follow a layer are fitted to it again.
  CImageMapList& GetImageMaps() { return GetWebData().GetMutableImageMapList(); }
  const ImageResourceSet& GetResources() const;
  // Dots per inch, 16.16, as its resource holds them; 72 without one.
  ResolutionInfo GetResolution() const;
  // The scope that the operations report their progress to.
  LProgressScope& GetProgress() { return progress_; }

  // The layer that the pixel transforms change, and how they resample: set by the options that
  // come before them.
  int32_t GetTransformLayer() const { return transformLayer_; }
  void SetTransformLayer(int32_t index) { transformLayer_ = index; }
  int32_t GetInterpolation() const { return interpolation_; }
  void SetInterpolation(int32_t kind) { interpolation_ = kind; }

  // Through the format front, as the editor writes: the web data and the document's state that
  // the front does not store itself go into its resources first; the front adds a thumbnail, when
  // the core has a thumbnail service, the slices, the optimisation settings and the image maps.
  // The file goes straight into `port`, a layer's pixels at a time, and is never held whole.
  void WriteLayeredFile(FilePort& port, LProgressScope& progress);
  // What `written`, a layered file of the document, holds otherwise than the layered file that was
  // opened, where the reading warning does not say it: a sentence for each.
  std::vector<std::string> DescribeNarrowing(FilePort& written) const;

  // The composite, flattened over white wherever it is not opaque, through the JPEG format a band
  // of rows at a time, so that it is never held whole; an RGB document only. The document's colour
  // profile goes with it, and a JPEG file that was read keeps its resources in the one written; the
  // caption record is the document's own. The JFIF segment states the document's resolution in
  // dots per inch, whatever the options say, and so does EXIF data that states another, where its
  // entries can (GetEXIFWarning).
  std::vector<uint8_t> WriteJPEGFile(const JPEGOptions& options, LProgressScope& progress);
  // Why WriteJPEGFile refuses the document before it draws anything, in its words; nothing when it
  // does not. No operation changes the answer.
  std::optional<std::string> JPEGFileRefusal();

  // Straight red, green, blue and opacity, row after row: rows `top` on of the picture.
  struct Composite {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
    int32_t top = 0;
  };
  // The composite as a PNG file, in sRGB, from the document's colours through its colour profile
  // as gvf-place converts them, at the document's resolution; an RGB or gray document only. It is
  // made a few rows at a time, so that it is never held whole, and `draw`, when given, may change
  // each band before it is coded.
  std::vector<uint8_t> WritePNGFile(const std::function<void(Composite& band)>& draw = {});
  // Why WritePNGFile, and so the sheets, refuse the document before they draw anything, in their
  // words; nothing when they do not. No operation changes the answer.
  std::optional<std::string> SRGBPictureRefusal();

  // What a converter makes of a duotone document's grays: the inks that print them, as gvf-place
  // shows the document, or the grays themselves, which its thumbnail holds.
  enum class DuotoneView { kInks, kGrays };
  // Turns `width` pixels of the document's own colours into sRGB through its colour profile, as
  // gvf-place does: the rows are red, green and blue for an RGB document, gray for a gray one,
  // then the opacity. None for a document of another mode. A duotone document's inks are taken
  // as the plug-in hands them to the host; throws EditError when they cannot be read, where
  // gvf-place refuses the file. A profile that the converter cannot use is remembered for
  // GetProfileWarning.
  std::optional<host::SRGBConverter> NewSRGBConverter(int32_t width,
                                                      DuotoneView duotone = DuotoneView::kInks);

 private:
  // Into a front made for writing, which holds the document from the start. The file's colour
  // profile becomes the document's, and so does the resolution that its JFIF segment states, or
  // else its EXIF data.
  void ReadJPEGFile(LProgressScope& progress);
  void TakeProfile(const CJPEGFormat& jpeg);
  // The core's reader of the layered file that was opened; null for a JPEG file.
  const Teluvar::GalvorineFormat* GetLayeredReader() const;
  // Those of a duotone document, from its colour-mode data as the core read it; none for another
  // document. Throws EditError when they cannot be read.
  std::vector<HostInk> GetDuotoneInks();
  // Bands of `rows` rows from the top; each is handed to `take`, which may change it, before the
  // next is made.
  void MakeCompositeBands(int32_t rows, const std::function<void(Composite& band)>& take);
  // The planes one after the other, each with rows as wide as the area.
  void CompositeInto(const GRect& area, std::span<uint8_t* const> planes, bool withTransparency,
                     bool flatten);

  // First, so that it outlasts every profile of the document.
  EditorColorEngine colorEngine_;
  MemBlock bytes_;
  MemBlockPort port_;
  // It holds the document, its resources and its web data.
  std::unique_ptr<CWGalvorineFormatEx> front_;
  LProgressScope& progress_;
  int32_t transformLayer_ = -1;
  int32_t interpolation_ = 2;
  bool slicesDropped_ = false;
  bool framesDropped_ = false;
  bool isJPEG_ = false;
  bool profileDropped_ = false;
  bool profileRefused_ = false;
  std::string exifWarning_;
};

}  // namespace gvf::edit
