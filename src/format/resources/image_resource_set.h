#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "format/resources/image_resource_data.h"
#include "format/resources/resource_id.h"
#include "foundation/memory/auto_ref.h"

namespace gvf {

class LProgressScope;

// The tagged byte blobs that travel with a document, whatever they mean. Copies share them until
// one of the sets changes; references into a set last until it next changes.
//
// A regular resource is known by its id and signature. Plug-in resources are lists under a
// four-character key, and are indexed from 1. Asking for one that is absent throws
// AssertionFailedException, except through the OrEmpty lookups.
class ImageResourceSet {
 public:
  ImageResourceSet();
  // As ReadSection.
  ImageResourceSet(uint32_t length, SReadStream& stream, LProgressScope* progress);

  // Declared so that a move copies, and leaves a usable set behind.
  ImageResourceSet(const ImageResourceSet&) = default;
  ImageResourceSet& operator=(const ImageResourceSet&) = default;

  void MakeUnique() { rep_.MakeUnique(); }

  // --- Regular resources

  bool HasResource(ResourceID id, uint32_t signature = kEditorSignature) const;
  const ImageResourceData& GetResource(ResourceID id, uint32_t signature = kEditorSignature) const;
  const ImageResourceData& GetResourceOrEmpty(ResourceID id,
                                              uint32_t signature = kEditorSignature) const;
  const ImageResourceData& GetResourceWithName(ResourceID id, uint32_t signature,
                                               std::string& name) const;
  // Leaves `name` alone when the resource is absent.
  const ImageResourceData& GetResourceWithNameOrEmpty(ResourceID id, uint32_t signature,
                                                      std::string& name) const;

  // Inserts or replaces. The name is cut to 255 bytes.
  void SetResource(ResourceID id, uint32_t signature, std::string_view name,
                   const ImageResourceData& data);
  void SetResource(ResourceID id, uint32_t signature, const ImageResourceData& data) {
    SetResource(id, signature, {}, data);
  }
  void RemoveResource(ResourceID id, uint32_t signature = kEditorSignature);

  // --- Plug-in resources

  bool HasPluginResource(uint32_t key, int32_t index) const;
  int32_t CountPluginResources(uint32_t key) const;
  const ImageResourceData& GetPluginResource(uint32_t key, int32_t index) const;
  const ImageResourceData& GetPluginResourceOrEmpty(uint32_t key, int32_t index) const;

  void AddPluginResource(uint32_t key, const ImageResourceData& data);
  // Replaces an entry, or appends when `index` is one past the last.
  void SetPluginResource(uint32_t key, const ImageResourceData& data, int32_t index);
  // Makes `data` the key's only entry.
  void ReplacePluginResources(uint32_t key, const ImageResourceData& data);
  // Does nothing when there is no such entry.
  void RemovePluginResource(uint32_t key, int32_t index);

  // --- The stored form

  // Adds one block, which replaces a regular resource of the same id and signature. A size that is
  // negative or reaches beyond the stream throws OperationFailedException.
  void ReadResource(SReadStream& stream);
  // Adds blocks until `length` bytes are consumed; the last may reach further. Those read before a
  // failure stay.
  void ReadSection(uint32_t length, SReadStream& stream, LProgressScope* progress);
  // The length and the blocks; for an empty set not even the length. More than 1000 plug-in entries
  // have no ids, and throw AssertionFailedException before anything is written.
  void WriteSection(SWriteStream& stream, LProgressScope& progress) const;

 private:
  struct Resource {
    ImageResourceData data;
    std::string name;
  };

  struct Rep {
    // By signature, then by signed id: the order in which they are written.
    std::map<std::pair<uint32_t, ResourceID>, Resource> regular;
    // No list is empty.
    std::map<uint32_t, std::vector<ImageResourceData>> plugin;
  };

  const Resource* Find(ResourceID id, uint32_t signature) const;
  template <class Visit>
  void ForEachBlock(Visit visit) const;

  Quellmark::auto_ref<Rep> rep_;
};

}  // namespace gvf
