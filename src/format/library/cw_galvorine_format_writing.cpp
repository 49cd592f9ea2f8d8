// The front's writing operations.

#include "format/library/cw_galvorine_format.h"
#include "format/streaming/fast_galvorine_writer.h"

namespace gvf {
namespace {

void WriteEachPlane(CWFastGalvorineWriter& writer,
                    void (CWFastGalvorineWriter::*pass)(const PlaneReadRequest&),
                    const PlaneReadRequest& request) {
  // A request for all planes names one more than its pixels hold.
  const bool allPlanes = request.firstPlane == 0 && request.lastPlane == request.columnBytes;
  const int32_t end = allPlanes ? request.lastPlane : request.lastPlane + 1;
  for (int32_t plane = request.firstPlane; plane < end; ++plane) {
    (writer.*pass)(PlaneReadRequest::ForPlane(request, plane));
  }
}

}  // namespace

CWFastGalvorineWriter& CWGalvorineFormat::StreamingWriter() {
  if (!streamingWriter_) throw CWException(CWError::kNullPointer);
  return *streamingWriter_;
}

void CWGalvorineFormat::RequireCurrentLayerAdded() const {
  if (currentLayer_ >= layersAdded_) throw CWException(CWError::kLayerNotAdded);
}

void CWGalvorineFormat::BeginStreamedWrite(std::span<const uint8_t> profile) {
  streamingWriter_ = std::make_unique<CWFastGalvorineWriter>(
      stream_, GetRows(), GetColumns(), GetHorizontalResolution(), GetMode(), header_.channels);
  layersAdded_ = currentLayer_ = 0;
  streamingWriter_->BeginWrite(profile);
  SelectMergedPlaneWriter();
}

void CWGalvorineFormat::AddStreamedLayer(std::string_view name) {
  StreamingWriter().AddLayerRecord(name, header_.channels + 1);
  ++layersAdded_;
}

void CWGalvorineFormat::BeginLayerPixels(const GRect& rect, std::string_view name) {
  StreamingWriter().BeginLayerPixels(rect, name, header_.channels + 1);
  planeOperation_ = PlaneOperation::kMeasureLayer;
}

void CWGalvorineFormat::EndLayer() {
  RequireCurrentLayerAdded();
  StreamingWriter().EndLayer();
  ++currentLayer_;
}

void CWGalvorineFormat::BeginMergedImage() {
  StreamingWriter().BeginMergedImage();
  planeOperation_ = PlaneOperation::kMeasureMerged;
}

void CWGalvorineFormat::EndMergedImage() { StreamingWriter().EndMergedImage(); }

void CWGalvorineFormat::ReadNextPlanes(const PlaneReadRequest& request) {
  using Writer = CWFastGalvorineWriter;
  switch (planeOperation_) {
    case PlaneOperation::kNone:
      throw CWException(CWError::kAssertionFailed);
    case PlaneOperation::kMeasureLayer:
      RequireCurrentLayerAdded();
      return WriteEachPlane(StreamingWriter(), &Writer::MeasureLayerPlane, request);
    case PlaneOperation::kWriteLayer:
      RequireCurrentLayerAdded();
      return WriteEachPlane(StreamingWriter(), &Writer::WriteLayerPlane, request);
    case PlaneOperation::kMeasureMerged:
      return WriteEachPlane(StreamingWriter(), &Writer::MeasureMergedPlane, request);
    case PlaneOperation::kWriteMerged:
      return WriteEachPlane(StreamingWriter(), &Writer::WriteMergedPlane, request);
  }
}

}  // namespace gvf
