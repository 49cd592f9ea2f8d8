/*
 * Carries out the host's calls on one placed file. Open checks the header, builds the plane layout
 * and the band reader, and keeps them together with the file's port. Before reading the first
 * band, the host's choice of comp or visibilities is applied to the document; later bands rely on
 * that. The layer and comp calls fill the host's objects and copy the result into this object's
 * own, which the next Open consults. Work runs inside a guard that answers false on failure, so
 * that exceptions do not reach the host.
 */
#include "plugin/read_format/image_read_format.h"

#include "plugin/attributes/image_attributes.h"
#include "plugin/facade/ports.h"
#include "plugin/inks/ink_name_checker.h"
#include "plugin/layers/layer_views.h"
#include "plugin/read_format/band_reader.h"
#include "plugin/shell/host_boundary.h"
#include "plugin/shell/identifiers.h"

namespace gvf {
namespace {

// What the header alone tells, fetched once on construction. The flags start as false, and the
// mode counts for something just when modeOk is set.
struct HeaderSummary {
  explicit HeaderSummary(TXQ::GVFFormat& format) {
    format.GetHeaderSummary(&signatureOk, &modeOk, &depthOk, nullptr, &mode);
  }

  // Multichannel is a valid mode, but such files are not placed.
  bool HasPlaceableMode() const { return modeOk && mode != ImageMode::kMultichannel; }

  bool signatureOk = false;
  bool modeOk = false;
  bool depthOk = false;
  ImageMode mode = ImageMode::kRGB;
};

// The answer is false, so that a refusal can end a return expression, as in CheckHeader.
bool Refuse(HostErrorCode code) {
  ErrorUtils::QVSetGlobalErrorCode(code);
  return false;
}

bool CheckHeader(TXQ::GVFFormat& format) {
  const HeaderSummary summary(format);
  // A wrong signature is turned down without setting a code here, unlike an unsupported depth or
  // mode.
  if (!summary.signatureOk) return false;
  // The depth is judged just for a valid mode; otherwise the refusal names the mode.
  if (summary.modeOk && !summary.depthOk) return Refuse(kErrorUnsupportedDepth);
  return summary.HasPlaceableMode() || Refuse(kErrorUnsupportedMode);
}

std::vector<ChannelDisplayRecord> DisplayRecordsOf(TXQ::GVFFormat& format) {
  if (format.GetExtraChannelCount() == 0) return {};
  return ParseChannelDisplayRecords(format.GetResourceBytes(ResourceID::kChannelDisplayInfo));
}

// One checker sees the duotone inks first and the spot channels after them. The first failure ends
// the check.
bool CheckInkNames(TXQ::GVFFormat& format, std::span<const ChannelDisplayRecord> records) {
  InkNameChecker checker;
  const bool isDuotone = format.GetMode() == ImageMode::kDuotone;
  if (isDuotone && !checker.CheckDuotoneInks(DuotoneInfo::Of(format))) return false;
  if (records.empty()) return true;
  const std::vector<uint8_t> names = format.GetResourceBytes(ResourceID::kChannelNames);
  return checker.CheckSpotChannels(records, ParseChannelNames(names, records.size()));
}

}  // namespace

// The order of the members matters. The format uses the port, and the band reader holds references
// to the format and the layout, so destruction in reverse order takes the users away first. For
// the same reason the object is kept on the heap and not moved.
struct GVImageReadFormat::OpenFile {
  OpenFile(IQVStream& stream, bool storedComposite) : port(stream), format(port, storedComposite) {}

  IQVStreamFilePort port;
  TXQ::GVFFormat format;
  // Both are made once the header has been accepted.
  std::optional<PlaneLayout> layout;
  std::optional<BandReader> bands;
  bool firstBandDone = false;
};

GVImageReadFormat::GVImageReadFormat(IQVUnknown* owner) : CQVUnknown(owner) {}

GVImageReadFormat::~GVImageReadFormat() = default;

// Without a list, comp info or a present list there is no choice to honour, so the stored
// composite will do. It also does when no visibility was changed and the chosen comp is none or
// the last-applied one: with 5 applied, choosing 5 keeps it, while choosing 7 has the layers
// composited.
bool GVImageReadFormat::WantsStoredComposite() {
  const InterfacePtr<ILayerList> list(this);
  const InterfacePtr<IGVFLayerCompInfo> comps(this);
  if (!list || !comps || !list->IsPresent()) return true;
  const int32_t chosen = comps->GetChosenComp();
  return !list->IsVisibilityChanged() && (chosen < 0 || chosen == comps->GetLastAppliedComp());
}

QVBool GVImageReadFormat::CanRead(IQVStream* stream) {
  if (!stream) return false;
  return FalseOnFailure([&] {
    const int64_t position = stream->Seek(0, SeekMode::kFromCurrent);
    // This inner guard ends before the seek back, so that a file that cannot be parsed still
    // leaves the stream where the host had it.
    const QVBool readable = FalseOnFailure([&] {
      OpenFile file(*stream, WantsStoredComposite());
      return HeaderSummary(file.format).HasPlaceableMode();
    });
    stream->Seek(position, SeekMode::kFromStart);
    return readable;
  });
}

QVBool GVImageReadFormat::Open(IQVStream* stream) {
  // The earlier file goes first, so that a failed Open does not leave it in place.
  file_.reset();
  const QVBool opened = FalseOnFailure([&] {
    try {
      return stream ? OpenOrReport(*stream) : Refuse(kErrorInternal);
    } catch (...) {
      // An exception is reported as an internal error, while a plain refusal keeps the code that
      // it set.
      return Refuse(kErrorInternal);
    }
  });
  AcquireProgress();
  return opened;
}

bool GVImageReadFormat::OpenOrReport(IQVStream& stream) {
  auto file = std::make_unique<OpenFile>(stream, WantsStoredComposite());
  if (!CheckHeader(file->format)) return false;
  const std::vector<ChannelDisplayRecord> records = DisplayRecordsOf(file->format);
  // The reader keeps a reference to the layout that emplace has just built in place. Moving the
  // pointer below does not move either of them.
  file->bands.emplace(file->format, file->layout.emplace(file->format, records));
  // A file that is refused only for its inks stays open, and can still be asked about.
  file_ = std::move(file);
  return CheckInkNames(file_->format, records);
}

void GVImageReadFormat::AcquireProgress() {
  if (progress_) return;
  // Without a progress object the file can still be placed, if not cancelled.
  FalseOnFailure([&] {
    const auto utils = HostUtils::QueryUtils<IProgressUtils>();
    if (!utils) return false;
    InterfacePtr<IProgress> progress = utils->CreateProgress();
    const InterfacePtr<IProgressState> state(progress.Get());
    // A progress object that cannot tell its state is accepted; one that reports itself unusable
    // is dropped.
    if (state && state->GetState() != IProgressState::kUsable) return false;
    progress_ = std::move(progress);
    return true;
  });
}

QVBool GVImageReadFormat::Close() {
  // The file and the progress object are let go before the host's list is touched, so a failure
  // there cannot keep them.
  file_.reset();
  progress_ = {};
  return FalseOnFailure([&] {
    if (const InterfacePtr<ILayerList> list{this}) {
      // With its list no longer present, this object starts the next Open from the stored
      // composite unless the host fills the list again.
      list->Clear();
      list->SetPresent(false);
    }
    return true;
  });
}

bool GVImageReadFormat::IsOpenOrReport() const { return file_ || Refuse(kErrorInternal); }

QVBool GVImageReadFormat::GetOption(ReadFormatOption option, int32_t& value) {
  if (!file_) return false;
  if (option != ReadFormatOption::kResolution) {
    return option == ReadFormatOption::kSubsampling && value == 0;
  }
  // The value goes both ways: 0 on entry asks for a preview, which GetImageAttributes takes into
  // account later, and on return it holds the resolution.
  previewOnly_ = value == 0;
  // The whole number is in the upper 16 bits, so 4718592 gives 72. A fraction is dropped, not
  // rounded.
  value = file_->format.GetHorizontalResolution() >> 16;
  return true;
}

QVBool GVImageReadFormat::GetImageAttributes(IImageAttributes* attributes) {
  return FalseOnFailure([&] {
    if (!IsOpenOrReport() || !attributes) return false;
    DescribeImage(file_->format, *file_->layout, previewOnly_, *attributes);
    return true;
  });
}

QVBool GVImageReadFormat::ReadBand(const BandRequest& band) {
  return FalseOnFailure([&] {
    if (!IsOpenOrReport() || !file_->bands->IsValid(band)) return false;
    TXQ::GVFFormat& format = file_->format;
    MyScope scope(progress_.Get());
    if (format.IsCompositeComputed() && band.plane < file_->layout->GetCompositePlanes()) {
      // Loading here, under the scope that asks about cancelling, spares ApplyHostView from doing
      // it under the one that cannot be cancelled.
      format.EnsureDocument(scope);
    }
    scope.CheckCancel();
    if (!file_->firstBandDone) {
      const InterfacePtr<ILayerList> list(this);
      if (list) ApplyHostView(format, *list, progressScope_);
      // Set after the view has been applied, so that if applying it throws, the next band tries
      // again.
      file_->firstBandDone = true;
    }
    // Lives until the read is over and asks the host at each 64th tick. It is made after the view
    // has been applied, as that work is not to be cancelled.
    const StCancelAtTicks cancellable(scope);
    return file_->bands->Read(band, scope);
  });
}

QVBool GVImageReadFormat::GetLayerList(ILayerList* list) {
  if (!file_ || !list) return false;
  return FalseOnFailure([&] {
    ListLayers(file_->format, *list, progressScope_);
    const InterfacePtr<ILayerList> own(this);
    // The host may pass this object's own list, which must not be copied onto itself.
    if (own && own.Get() != list) own->CopyFrom(*list);
    return true;
  });
}

QVBool GVImageReadFormat::GetLayerComps(IGVFLayerCompInfo* comps) {
  if (!file_ || !comps) return false;
  return FalseOnFailure([&] {
    ListComps(file_->format, *comps, progressScope_);
    // No such test is needed here, because GVFLayerCompInfo::CopyFrom returns at once when handed
    // itself.
    if (const InterfacePtr<IGVFLayerCompInfo> own{this}) own->CopyFrom(comps);
    return true;
  });
}

QVBool GVImageReadFormat::FillLayerAndCompInfo(ILayerList* list) {
  if (!GetLayerList(list)) return false;
  return FalseOnFailure([&] {
    const InterfacePtr<IGVFLayerCompInfo> comps(list);
    // The entries were filled in just above, so a count of 0 means that there are no layers for a
    // comp to show. That and a list without comp info count as success.
    return list->GetEntryCount() == 0 || !comps || GetLayerComps(comps.Get());
  });
}

}  // namespace gvf
