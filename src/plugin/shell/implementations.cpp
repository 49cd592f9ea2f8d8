/*
 * Builds the constant table that pairs each implementation id with the routines to construct,
 * destroy and measure its object, plus a streaming routine for the layer comp information.
 * PlugIn::Register walks the table and hands each record to the host's registrar.
 */
#include "plugin/shell/implementations.h"

#include <memory>
#include <new>

#include "plugin/layers/layer_comp_info.h"
#include "plugin/read_format/image_read_format.h"
#include "plugin/services/error_string_service.h"
#include "plugin/services/read_format_info.h"
#include "plugin/services/read_format_service.h"
#include "plugin/shell/host_boundary.h"
#include "plugin/shell/identifiers.h"

namespace gvf {
namespace {

template <class Implementation>
IQVUnknown* Construct(void* memory, IQVUnknown* owner) {
  // The caller supplies the memory. Null memory and a throwing constructor both give null, so no
  // exception leaves the routine.
  try {
    return memory ? new (memory) Implementation(owner) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

template <class Implementation>
constexpr ImplementationRecord RecordOf(
    ImplementationID id, decltype(ImplementationRoutines::readWrite) readWrite = nullptr) {
  // The destroy routine runs the destructor only, as the memory belongs to whoever passed it to
  // Construct.
  return {id,
          {Construct<Implementation>,
           [](IQVUnknown* object) { std::destroy_at(static_cast<Implementation*>(object)); },
           [] { return sizeof(Implementation); }, readWrite}};
}

QVBool ReadWriteCompInfo(IQVUnknown* object, IQVStream& stream, ImplementationID) {
  return FalseOnFailure([&] { return static_cast<GVFLayerCompInfo*>(object)->ReadWrite(stream); });
}

// The same five ids stand in kImplementations in the resource tables, so a new implementation
// needs an entry in both.
constexpr ImplementationRecord kRecords[] = {
    RecordOf<GVImageReadFormatService>(kReadFormatServiceImpl),
    RecordOf<GVImageReadFormatInfo>(kReadFormatInfoImpl),
    RecordOf<GVImageReadFormat>(kReadFormatImpl),
    RecordOf<GVErrorStringService>(kErrorStringServiceImpl),
    RecordOf<GVFLayerCompInfo>(kLayerCompInfoImpl, ReadWriteCompInfo),
};

}  // namespace

std::span<const ImplementationRecord> ImplementationRecords() { return kRecords; }

}  // namespace gvf
