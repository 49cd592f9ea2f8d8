/*
 * Keeps a document's resources in two maps behind one shared Rep and converts them to and from the
 * stored section. Reading takes one block at a time, and IsPluginBlock decides which map it joins;
 * writing walks both maps through ForEachBlock, once to measure and once to write. Lookups read
 * the Rep directly, while changes go through MakeUnique first, so that other sets sharing it keep
 * their contents.
 */
#include "format/resources/image_resource_set.h"

#include <optional>

#include "format/format_errors.h"
#include "format/resources/resource_block.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "streams/write_stream.h"

namespace gvf {
namespace {

constexpr uint32_t kPluginKeySize = 4;

// A block too short to hold the key counts as a regular resource even when its id is in the
// plug-in range, so its bytes are kept under that id.
bool IsPluginBlock(const ResourceBlockHeader& header) {
  return header.signature == kEditorSignature && header.id >= ResourceID::kFirstPlugin &&
         header.id <= ResourceID::kLastPlugin && header.dataSize >= kPluginKeySize;
}

}  // namespace

ImageResourceSet::ImageResourceSet() : rep_(Quellmark::MakeRef<Rep>()) {}

ImageResourceSet::ImageResourceSet(uint32_t length, SReadStream& stream, LProgressScope* progress)
    : ImageResourceSet() {
  ReadSection(length, stream, progress);
}

const ImageResourceSet::Resource* ImageResourceSet::Find(ResourceID id, uint32_t signature) const {
  const auto found = rep_->regular.find({signature, id});
  return found == rep_->regular.end() ? nullptr : &found->second;
}

bool ImageResourceSet::HasResource(ResourceID id, uint32_t signature) const {
  return Find(id, signature) != nullptr;
}

const ImageResourceData& ImageResourceSet::GetResource(ResourceID id, uint32_t signature) const {
  Require(HasResource(id, signature));
  return GetResourceOrEmpty(id, signature);
}

const ImageResourceData& ImageResourceSet::GetResourceOrEmpty(ResourceID id,
                                                              uint32_t signature) const {
  const Resource* resource = Find(id, signature);
  return resource ? resource->data : ImageResourceData::Empty();
}

const ImageResourceData& ImageResourceSet::GetResourceWithName(ResourceID id, uint32_t signature,
                                                               std::string& name) const {
  Require(HasResource(id, signature));
  return GetResourceWithNameOrEmpty(id, signature, name);
}

const ImageResourceData& ImageResourceSet::GetResourceWithNameOrEmpty(ResourceID id,
                                                                      uint32_t signature,
                                                                      std::string& name) const {
  const Resource* resource = Find(id, signature);
  if (!resource) return ImageResourceData::Empty();
  name = resource->name;
  return resource->data;
}

void ImageResourceSet::SetResource(ResourceID id, uint32_t signature, std::string_view name,
                                   const ImageResourceData& data) {
  // The copy is complete before the map changes, so `data` and `name` may refer into this same
  // set.
  Resource resource{data, std::string(name.substr(0, kMaxPascalStringLength))};
  rep_.MakeUnique().regular.insert_or_assign({signature, id}, std::move(resource));
}

void ImageResourceSet::RemoveResource(ResourceID id, uint32_t signature) {
  // Looking first avoids splitting off a private Rep when there is nothing to remove.
  if (HasResource(id, signature)) rep_.MakeUnique().regular.erase({signature, id});
}

bool ImageResourceSet::HasPluginResource(uint32_t key, int32_t index) const {
  // An absent key counts 0 entries, so no index passes for it. Callers rely on this when they use
  // at(key) and index - 1 unchecked.
  return index >= 1 && index <= CountPluginResources(key);
}

int32_t ImageResourceSet::CountPluginResources(uint32_t key) const {
  const auto found = rep_->plugin.find(key);
  return found == rep_->plugin.end() ? 0 : static_cast<int32_t>(found->second.size());
}

const ImageResourceData& ImageResourceSet::GetPluginResource(uint32_t key, int32_t index) const {
  Require(HasPluginResource(key, index));
  return rep_->plugin.at(key)[index - 1];
}

const ImageResourceData& ImageResourceSet::GetPluginResourceOrEmpty(uint32_t key,
                                                                    int32_t index) const {
  return HasPluginResource(key, index) ? GetPluginResource(key, index) : ImageResourceData::Empty();
}

void ImageResourceSet::AddPluginResource(uint32_t key, const ImageResourceData& data) {
  // The first entry has to create the list, because at(key) below throws for a key that is not
  // there.
  if (CountPluginResources(key) == 0) return ReplacePluginResources(key, data);
  rep_.MakeUnique().plugin.at(key).push_back(data);
}

void ImageResourceSet::SetPluginResource(uint32_t key, const ImageResourceData& data,
                                         int32_t index) {
  // With two entries, index 3 appends and index 4 fails the check below. For a new key only index
  // 1 is accepted.
  if (index == CountPluginResources(key) + 1) return AddPluginResource(key, data);
  Require(HasPluginResource(key, index));
  rep_.MakeUnique().plugin.at(key)[index - 1] = data;
}

void ImageResourceSet::ReplacePluginResources(uint32_t key, const ImageResourceData& data) {
  rep_.MakeUnique().plugin.insert_or_assign(key, std::vector{data});
}

void ImageResourceSet::RemovePluginResource(uint32_t key, int32_t index) {
  if (!HasPluginResource(key, index)) return;
  auto& lists = rep_.MakeUnique().plugin;
  auto& entries = lists.at(key);
  // Later entries move down by one, so the old index 2 becomes 1. When the last entry goes, its
  // key must go too, or an empty list would remain.
  entries.erase(entries.begin() + (index - 1));
  if (entries.empty()) lists.erase(key);
}

void ImageResourceSet::ReadResource(SReadStream& stream) {
  const auto header = ResourceBlockHeader::Read(stream);
  // The stored size is unsigned, so one from 0x80000000 up turns negative here: 0xFFFFFFF4 becomes
  // -12 and is refused.
  const auto size = static_cast<int32_t>(header.dataSize);
  if (size < 0) ThrowBadGalvorineType();
  if (!stream.CanRead(size)) ThrowBadGalvorineFile();

  if (IsPluginBlock(header)) {
    const uint32_t key = stream.ReadOSType();
    // The stored size includes the 4-byte key: a block of 7 leaves 3 bytes of data and a pad.
    // Taking off an even number does not change whether a pad follows. The block's own id is not
    // kept, since writing numbers plug-in blocks anew.
    AddPluginResource(key, ImageResourceData(stream, size - kPluginKeySize, true));
  } else {
    SetResource(header.id, header.signature, header.name, ImageResourceData(stream, size, true));
  }
}

void ImageResourceSet::ReadSection(uint32_t length, SReadStream& stream, LProgressScope* progress) {
  const int64_t start = stream.GetPosition();
  // Progress through the section is taken from the stream position, which counts headers and pads
  // as well as data. A zero length never enters the loop, so the division by `length` cannot meet
  // zero.
  for (int64_t consumed = 0; consumed < length; consumed = stream.GetPosition() - start) {
    if (progress) progress->SetProgress(static_cast<double>(consumed) / length);
    ReadResource(stream);
  }
  if (progress) progress->SetProgress(1.0);
}

// Calls visit(header, plug-in key if any, data) for each block in the order of the stored form.
template <class Visit>
void ImageResourceSet::ForEachBlock(Visit visit) const {
  // Ids compare as signed numbers within a signature, so 0x8000 comes before 7.
  for (const auto& [key, resource] : rep_->regular) {
    visit(ResourceBlockHeader{key.first, key.second, resource.name, resource.data.GetSize()},
          std::nullopt, resource.data);
  }
  // One counter runs across all keys. If keyA has one entry and keyB two, they get the first id,
  // then the second and third.
  auto nextID = static_cast<int16_t>(ResourceID::kFirstPlugin);
  for (const auto& [key, entries] : rep_->plugin) {
    for (const ImageResourceData& data : entries) {
      const ResourceID id{nextID++};
      // Since WriteSection measures before it writes, running out of ids fails here while the
      // stream is still untouched.
      Require(id <= ResourceID::kLastPlugin);
      // The header's size covers the key, which is not part of `data`: 3 bytes of data are stated
      // as 7.
      visit(ResourceBlockHeader{kEditorSignature, id, {}, data.GetSize() + kPluginKeySize}, key,
            data);
    }
  }
}

void ImageResourceSet::WriteSection(SWriteStream& stream, LProgressScope& progress) const {
  int32_t count = 0;
  int64_t length = 0;
  // The total length precedes the blocks, so a first pass has to add it up. Both passes use the
  // same walk, and the sum must match what the second one writes, because ReadSection stops by
  // that length.
  ForEachBlock([&](const ResourceBlockHeader& header, auto, const auto&) {
    ++count;
    length += header.BlockSize();
  });
  Require(length <= INT32_MAX);
  if (count > 0) stream.WriteInt32(static_cast<int32_t>(length));

  int32_t written = 0;
  ForEachBlock([&](const ResourceBlockHeader& header, std::optional<uint32_t> pluginKey,
                   const ImageResourceData& data) {
    // An empty set never gets here, so `count` is not zero. With 4 blocks this reports 0, 0.25,
    // 0.5 and 0.75, and the call after the walk completes it.
    progress.SetProgress(static_cast<double>(written++) / count);
    header.Write(stream);
    if (pluginKey) stream.WriteOSType(*pluginKey);
    data.WritePadded(stream);
  });
  progress.SetProgress(1.0);
}

}  // namespace gvf
