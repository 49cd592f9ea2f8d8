// Scopes through which one image resource is written as a stream. Nothing reaches the set before
// Commit, so a failure halfway leaves it as it was.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "format/resources/image_resource_set.h"
#include "streams/write_stream.h"

namespace gvf {

class StWriteImageResourceBase {
 public:
  virtual ~StWriteImageResourceBase() = default;

  SWriteStream& Stream() { return stream_; }

  void Commit() {
    stream_.Flush();
    Store(set_, ImageResourceData(buffer_));
  }

 protected:
  StWriteImageResourceBase(ImageResourceSet& set, ByteOrder order)
      : set_(set), port_(&buffer_, true), stream_(port_, order) {}

 private:
  virtual void Store(ImageResourceSet& set, const ImageResourceData& data) const = 0;

  ImageResourceSet& set_;
  VMBuffer buffer_;
  VMBufferPort port_;
  SWriteStream stream_;
};

// The data becomes the only entry of a plug-in key.
class StWritePluginImageResource final : public StWriteImageResourceBase {
 public:
  StWritePluginImageResource(ImageResourceSet& set, uint32_t key,
                             ByteOrder order = ByteOrder::kBigEndian)
      : StWriteImageResourceBase(set, order), key_(key) {}

 private:
  void Store(ImageResourceSet& set, const ImageResourceData& data) const override {
    set.ReplacePluginResources(key_, data);
  }

  uint32_t key_;
};

// A regular resource without a name.
class StWriteImageResource : public StWriteImageResourceBase {
 public:
  StWriteImageResource(ImageResourceSet& set, uint32_t signature, ResourceID id,
                       ByteOrder order = ByteOrder::kBigEndian)
      : StWriteImageResourceBase(set, order), signature_(signature), id_(id) {}

 private:
  void Store(ImageResourceSet& set, const ImageResourceData& data) const override {
    set.SetResource(id_, signature_, data);
  }

  uint32_t signature_;
  ResourceID id_;
};

// One of the editor's own resources, without a name.
class StWriteImageResourceGV final : public StWriteImageResource {
 public:
  StWriteImageResourceGV(ImageResourceSet& set, ResourceID id,
                         ByteOrder order = ByteOrder::kBigEndian)
      : StWriteImageResource(set, kEditorSignature, id, order) {}
};

// The same scope around `write(SWriteStream&)`.
template <class Write>
void WriteResource(ImageResourceSet& set, ResourceID id, Write write) {
  StWriteImageResourceGV resource(set, id);
  write(resource.Stream());
  resource.Commit();
}

class StWriteImageResourceGVWithName final : public StWriteImageResourceBase {
 public:
  StWriteImageResourceGVWithName(ImageResourceSet& set, ResourceID id, std::string_view name,
                                 ByteOrder order = ByteOrder::kBigEndian)
      : StWriteImageResourceBase(set, order), id_(id), name_(name) {}

 private:
  void Store(ImageResourceSet& set, const ImageResourceData& data) const override {
    set.SetResource(id_, kEditorSignature, name_, data);
  }

  ResourceID id_;
  std::string name_;
};

}  // namespace gvf
