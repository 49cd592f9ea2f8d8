// The document's slices among its image resources: '8BIM' 1050 "Slices", or the older plug-in
// resources 'mslc' (the same body) and 'mslm' (links from slices to layers).

#include "format/resources/image_resource_data.h"
#include "format/resources/resource_writers.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/errors/exceptions.h"
#include "streams/descriptors/descriptor_io.h"
#include "streams/read_stream.h"
#include "streams/write_stream.h"
#include "web/slices/slice_list.h"

namespace gvf {
namespace {

// Moves a slice list between memory and the image resource set. A body starts with a version
// number, which decides whether binary records, a descriptor or both follow; the writing and
// reading methods must agree on that order. The free functions choose the resource, and reading
// fills a local list, adds layer links, then hands it over.
constexpr uint32_t kOldSlicesKey = FourCC("mslc");
constexpr uint32_t kOldLayerLinksKey = FourCC("mslm");
constexpr int32_t kOldResourceIndex = 1;
constexpr char kSlicesResourceName[] = "Slices";

constexpr char kUnsupportedVersion[] =
    "$$$/Err/Slices/UnsupportedVersion=The slices were in an unsupported format.";

}  // namespace

void SliceList::WriteResourceBody(SWriteStream& stream) const {
  if (GetNestingDepth() > kMaxSliceNesting) ThrowSlicesNestedTooDeeply();
  const int32_t version = RequiredVersion();
  stream.WriteInt32(version);
  // Lists of a lower version get binary records first and the descriptor after them, so a plain
  // version 6 list is stored twice.
  if (version < kSliceDescriptorVersion) WriteBinary(stream);
  MakeDescriptor(version).Write(stream);
}

void SliceList::ReadResourceBody(SReadStream& stream) {
  const int32_t version = stream.ReadInt32();
  switch (version) {
    case kSliceDescriptorVersion:
    case kSliceFullVersion:
      ReadDescriptor(ReadActionDescriptorValue(stream).GetDescriptor());
      return;
    case kSliceOldBinaryVersion:
    case kSliceBinaryVersion:
      // The records must be read even when a descriptor follows, since that is what moves the
      // stream to it.
      ReadBinary(stream, version);
      if (stream.BytesLeft() > 0) {
        const TActionDescriptor descriptor = ReadActionDescriptorValue(stream).GetDescriptor();
        SliceList list;
        // The descriptor replaces all that the records gave; nothing is merged.
        list.ReadDescriptor(descriptor);
        *this = list;
      } else {
        // With records alone, as in a version 5 body, the default slice and the automatic slices
        // are made here.
        EnsureDefaultSlice();
        Update();
      }
      return;
    default:
      ThrowOperationFailed(kUnsupportedVersion);
  }
}

void WriteSliceResource(ImageResourceSet& resources, const SliceList& list) {
  // What the reader would refuse is refused before the set changes.
  if (list.GetNestingDepth() > kMaxSliceNesting) ThrowSlicesNestedTooDeeply();
  resources.RemovePluginResource(kOldSlicesKey, kOldResourceIndex);
  StWriteImageResourceGVWithName resource(resources, ResourceID::kSlices, kSlicesResourceName);
  list.WriteResourceBody(resource.Stream());
  resource.Commit();
}

void RemoveSliceResources(ImageResourceSet& resources) {
  resources.RemoveResource(ResourceID::kSlices);
  resources.RemovePluginResource(kOldSlicesKey, kOldResourceIndex);
  // Links left behind would be applied by the next read, even to a list without stored slices.
  resources.RemovePluginResource(kOldLayerLinksKey, kOldResourceIndex);
}

void ReadSliceResource(ImageResourceSet& resources, SliceList& out) {
  SliceList list;
  // The older resource wins, and the newer one goes so that it cannot disagree with what is read.
  ImageResourceData data = resources.GetPluginResourceOrEmpty(kOldSlicesKey, kOldResourceIndex);
  // An empty resource counts as absent.
  if (data.GetSize() == 0) {
    data = resources.GetResourceOrEmpty(ResourceID::kSlices);
  } else if (resources.GetResourceOrEmpty(ResourceID::kSlices).GetSize() != 0) {
    resources.RemoveResource(ResourceID::kSlices);
  }
  if (data.GetSize() != 0) {
    StReadImageResource reader(data);
    list.ReadResourceBody(reader.Stream());
  }
  const ImageResourceData links =
      resources.GetPluginResourceOrEmpty(kOldLayerLinksKey, kOldResourceIndex);
  if (links.GetSize() != 0) {
    StReadImageResource reader(links);
    // Links come after the slices because they find them by ID: the pair 77, 12 ties slice 77 to
    // layer 12.
    list.ReadLayerLinks(reader.Stream());
  }
  // Assigned last, so a read that throws leaves the caller's list as it was.
  out = list;
}

}  // namespace gvf
