// The front's writing operations.

#include "document/image/image.h"
#include "document/layers/section_divider_layer.h"
#include "format/library/cw_document.h"
#include "format/library/cw_galvorine_format.h"
#include "format/streaming/fast_galvorine_writer.h"

namespace gvf {
namespace {

void WriteEachPlane(CWFastGalvorineWriter& writer,
                    void (CWFastGalvorineWriter::*pass)(const PlaneReadRequest&),
                    const PlaneReadRequest& request) {
  // A request for all planes names one more than its pixels hold.
  const bool allPlanes = request.firstPlane == 0 && request.lastPlane == request.columnBytes;
  // Otherwise lastPlane is included. With columnBytes 3, a request from 0 to 3 covers planes 0, 1
  // and 2, and one from 1 to 1 covers plane 1 alone.
  const int32_t end = allPlanes ? request.lastPlane : request.lastPlane + 1;
  for (int32_t plane = request.firstPlane; plane < end; ++plane) {
    (writer.*pass)(PlaneReadRequest::ForPlane(request, plane));
  }
}

}  // namespace

// Throws unless a streamed write has begun, so the operations that come through here cannot serve
// a document write.
CWFastGalvorineWriter& CWGalvorineFormat::StreamingWriter() {
  if (!streamingWriter_) throw CWException(CWError::kNullPointer);
  return *streamingWriter_;
}

// The current layer is an index and layersAdded_ a count: after one layer is added, 0 passes and 1
// throws.
void CWGalvorineFormat::RequireCurrentLayerAdded() const {
  if (currentLayer_ >= layersAdded_) throw CWException(CWError::kLayerNotAdded);
}

void CWGalvorineFormat::BeginWrite(bool useDocument, std::span<const uint8_t> profile) {
  if (!useDocument) return BeginStreamedWrite(profile);

  // AddLayer, EndLayer and WriteDocumentTo choose their route by whether this writer exists, so
  // one left from an earlier write has to go.
  streamingWriter_.reset();
  document_ = std::make_unique<CWDocument>(GetColumns(), GetRows(), resources_, GetMode(), 8);
  layersAdded_ = currentLayer_ = 0;
  document_->SetResolution(GetHorizontalResolution(), GetVerticalResolution());
  // The profile is stored as a resource before it is applied. An empty one leaves the document
  // without either step.
  if (!profile.empty()) {
    document_->SetResource(ResourceID::kICCProfile, profile);
    document_->ApplyProfileResource(resources_);
  }
  planeOperation_ = PlaneOperation::kDocumentLayer;
}

// In a streamed write only the name is used, and kNoLayerID is returned because no document layer
// is made.
LayerID CWGalvorineFormat::AddLayer(const GRect& rect, const SStringPair& name, LayerType type) {
  if (streamingWriter_) {
    AddStreamedLayer(name.GetKey());
    return kNoLayerID;
  }
  const LayerID id = Document().AddLayer(rect, name, type);
  // Counted after the document has accepted the layer, so a failed add does not raise the count.
  ++layersAdded_;
  planeOperation_ = PlaneOperation::kDocumentLayer;
  return id;
}

LayerID CWGalvorineFormat::AddLayer(const GRect& rect, std::string_view name, LayerType type) {
  return AddLayer(rect, SStringPair(std::string(name)), type);
}

void CWGalvorineFormat::AppendLayer(std::unique_ptr<CLayer> layer) {
  Document().AppendLayer(std::move(layer));
  ++layersAdded_;
  planeOperation_ = PlaneOperation::kDocumentLayer;
}

void CWGalvorineFormat::AddSectionDivider(const GRect& rect, const SStringPair& name,
                                          SectionType type) {
  const CImage& image = WholeImage();
  CLayer& layer = image.GetLayerByID(AddLayer(rect, name, LayerType::kSectionDivider));
  // The cast relies on the layer having just been added with kSectionDivider.
  static_cast<Teluvar::SectionDividerLayer&>(layer).SetSectionType(type);
  // A divider takes no pixels, so it is passed over at once and needs no EndLayer. If it was layer
  // 0, the next layer's pixels go to layer 1.
  ++currentLayer_;
}

void CWGalvorineFormat::BeginGroup(const GRect& rect, const SStringPair& name, bool closed) {
  AddSectionDivider(rect, name, closed ? SectionType::kClosedGroup : SectionType::kOpenGroup);
}

void CWGalvorineFormat::EndGroup(const GRect& rect) {
  AddSectionDivider(rect, SStringPair("</Layer Set>"), SectionType::kBoundingDivider);
}

// The mask goes to the current layer, and false means there is none at that position. Later planes
// go to the mask until another layer is added, so the layer's own pixels must be written first.
bool CWGalvorineFormat::AddLayerMask(const GRect& rect, uint8_t defaultColor) {
  const LayerID id = GetLayerIDAt(currentLayer_);
  if (id == kNoLayerID) return false;
  WholeImage().AddLayerMask(id, defaultColor, rect);
  planeOperation_ = PlaneOperation::kLayerMask;
  return true;
}

void CWGalvorineFormat::SetLayerMaskLinked(bool linked) {
  GetCurrentLayer().SetLayerMaskLinked(linked);
}

void CWGalvorineFormat::SetLayerMaskAsGlobalMask(bool isGlobal) {
  CLayer& layer = GetCurrentLayer();
  // The settings are a copy, so the change takes effect only when they are set back.
  LayerSettings settings = layer.GetSettings();
  settings.SetLayerMaskAsGlobalMask(isGlobal);
  layer.SetSettings(settings);
}

// Does nothing in a streamed write, whose writer was given its own stream at the start.
void CWGalvorineFormat::WriteDocumentTo(LProgressScope& progress, FilePort& port) {
  if (!streamingWriter_) Document().WriteDocument(progress, port);
}

void CWGalvorineFormat::BeginStreamedWrite(std::span<const uint8_t> profile) {
  streamingWriter_ = std::make_unique<CWFastGalvorineWriter>(
      stream_, GetRows(), GetColumns(), GetHorizontalResolution(), GetMode(), header_.channels);
  layersAdded_ = currentLayer_ = 0;
  streamingWriter_->BeginWrite(profile);
  SelectMergedPlaneWriter();
}

void CWGalvorineFormat::AddStreamedLayer(std::string_view name) {
  // Passes one channel more than the header, 4 for a header of 3, and the same count as
  // BeginLayerPixels.
  StreamingWriter().AddLayerRecord(name, header_.channels + 1);
  ++layersAdded_;
}

void CWGalvorineFormat::BeginLayerPixels(const GRect& rect, std::string_view name) {
  StreamingWriter().BeginLayerPixels(rect, name, header_.channels + 1);
  // Planes that follow are measured first, not written.
  planeOperation_ = PlaneOperation::kMeasureLayer;
}

// The check comes first, so a call without an added layer throws before the writer or the index
// moves on.
void CWGalvorineFormat::EndLayer() {
  RequireCurrentLayerAdded();
  if (streamingWriter_) streamingWriter_->EndLayer();
  ++currentLayer_;
}

void CWGalvorineFormat::BeginMergedImage() {
  StreamingWriter().BeginMergedImage();
  planeOperation_ = PlaneOperation::kMeasureMerged;
}

void CWGalvorineFormat::EndMergedImage() { StreamingWriter().EndMergedImage(); }

// What a request means depends on planeOperation_, which the begin and add calls set beforehand. A
// document layer takes the request whole, while the streaming writer gets it plane by plane.
void CWGalvorineFormat::ReadNextPlanes(const PlaneReadRequest& request) {
  using Writer = CWFastGalvorineWriter;
  switch (planeOperation_) {
    case PlaneOperation::kNone:
      throw CWException(CWError::kAssertionFailed);
    case PlaneOperation::kDocumentLayer:
      RequireCurrentLayerAdded();
      return Document().WriteLayerPixels(currentLayer_, request.area, request.buffer,
                                         request.rowBytes, request.alphaFlag);
    // No check for an added layer is made here, since AddLayerMask selects this operation only
    // after finding the current layer.
    case PlaneOperation::kLayerMask:
      return WriteLayerMask(request);
    case PlaneOperation::kMeasureLayer:
      RequireCurrentLayerAdded();
      return WriteEachPlane(StreamingWriter(), &Writer::MeasureLayerPlane, request);
    case PlaneOperation::kWriteLayer:
      RequireCurrentLayerAdded();
      return WriteEachPlane(StreamingWriter(), &Writer::WriteLayerPlane, request);
    // Merged planes belong to no layer, so the layer count does not matter.
    case PlaneOperation::kMeasureMerged:
      return WriteEachPlane(StreamingWriter(), &Writer::MeasureMergedPlane, request);
    case PlaneOperation::kWriteMerged:
      return WriteEachPlane(StreamingWriter(), &Writer::WriteMergedPlane, request);
  }
}

}  // namespace gvf
