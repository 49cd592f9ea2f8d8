#pragma once

#include <memory>

#include "core/core_library.h"
#include "foundation/progress/progress_scope.h"
#include "host/sdk/image_read_format.h"
#include "host/sdk/progress.h"

namespace gvf {

// The object through which the host reads a placed document. The document core runs for as long as
// any of these lives.
//
// Whether the pixels come from the file's stored composite or are computed from its layers is
// settled by Open, from the choice that the host has put into the object's own layer list and comp
// info. The first band applies that choice.
class GVImageReadFormat final : public CQVUnknown<IImageReadFormat> {
 public:
  explicit GVImageReadFormat(IQVUnknown* owner);
  ~GVImageReadFormat() override;

  QVBool Open(IQVStream* stream) override;
  QVBool GetImageAttributes(IImageAttributes* attributes) override;
  QVBool FillLayerAndCompInfo(ILayerList* list) override;
  QVBool Close() override;
  // By signature and mode alone.
  QVBool CanRead(IQVStream* stream) override;
  QVBool GetOption(ReadFormatOption option, int32_t& value) override;
  QVBool ReadBand(const BandRequest& band) override;
  QVBool GetLayerList(ILayerList* list) override;
  QVBool GetLayerComps(IGVFLayerCompInfo* comps) override;

 private:
  struct OpenFile;

  bool WantsStoredComposite();
  bool OpenOrReport(IQVStream& stream);
  void AcquireProgress();
  bool IsOpenOrReport() const;

  StCoreLibrary core_;
  // All that is known of the open file, so that nothing of it can outlast it. Null when closed.
  std::unique_ptr<OpenFile> file_;
  bool previewOnly_ = false;
  // For the work that the user cannot cancel.
  LProgressScope progressScope_;
  InterfacePtr<IProgress> progress_;
};

}  // namespace gvf
