// Flat lists of web texts kept beside the slices and image maps: the link URLs of slices, image
// maps and layers, and the HTML cell texts of slices. Each entry names its owner by a kind and an
// ID. A pool is collected from the web data when a document is written and applied back to it
// when it is read; entries of kinds that a pool does not manage pass through untouched.

#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "format/resources/resource_id.h"
#include "foundation/text/unicode_string.h"

namespace gvf {

class CImageDocData;
class ImageResourceSet;
class SReadStream;
class SWriteStream;

class StringContainer {
 public:
  struct Entry {
    uint32_t kind = 0;
    int32_t ownerID = 0;
    UnicodeString text;
  };

  StringContainer();
  virtual ~StringContainer();
  StringContainer(const StringContainer&) = delete;
  StringContainer& operator=(const StringContainer&) = delete;

  virtual ResourceID GetResourceID() const = 0;
  virtual std::set<uint32_t> GetManagedKinds() const = 0;
  virtual void CollectFromWebData(const CImageDocData& webData) = 0;
  virtual void ApplyToWebData(CImageDocData& webData) const = 0;

  int32_t Count() const { return static_cast<int32_t>(entries_->size()); }
  // The index must name an entry, else the assertion exception.
  Entry GetEntry(int32_t index) const;
  // Both answer the index of the new last entry.
  int32_t Add(uint32_t kind, int32_t ownerID, const UnicodeString& text);
  int32_t AddEntry(const Entry& entry);

  void Write(SWriteStream& stream) const;
  // Replaces the entries; a count of 0 or less leaves none. Data that ends early throws, and the
  // entries read before it stay.
  void Read(SReadStream& stream);
  // Absent or empty data leaves the pool as it is.
  void ReadFromResources(const ImageResourceSet& resources);
  // Stores the pool as its resource, or removes the resource when the pool is empty.
  void WriteToResources(ImageResourceSet& resources) const;
  void RemoveManagedKinds();
  // The stored entries of other kinds, then those collected from the web data.
  void Rebuild(const CImageDocData& webData);

 protected:
  const std::vector<Entry>& Entries() const { return *entries_; }

 private:
  virtual const char* GetResourceName() const = 0;

  std::unique_ptr<std::vector<Entry>> entries_;
};

// 'slic', 'imap' and 'layr': the URLs of slices, of image maps, and of the image maps fitted to
// layers, by the layer's ID.
class URLContainer final : public StringContainer {
 public:
  URLContainer() = default;
  explicit URLContainer(SReadStream& stream) { Read(stream); }
  explicit URLContainer(const ImageResourceSet& resources) { ReadFromResources(resources); }
  explicit URLContainer(const CImageDocData& webData) { Rebuild(webData); }

  ResourceID GetResourceID() const override { return ResourceID::kURLList; }
  std::set<uint32_t> GetManagedKinds() const override;
  void CollectFromWebData(const CImageDocData& webData) override;
  void ApplyToWebData(CImageDocData& webData) const override;

 private:
  const char* GetResourceName() const override { return "URL List"; }
};

// 'noim': the HTML cell texts of slices.
class HTMLSnippetContainer final : public StringContainer {
 public:
  HTMLSnippetContainer() = default;
  explicit HTMLSnippetContainer(SReadStream& stream) { Read(stream); }
  explicit HTMLSnippetContainer(const ImageResourceSet& resources) { ReadFromResources(resources); }
  explicit HTMLSnippetContainer(const CImageDocData& webData) { Rebuild(webData); }

  ResourceID GetResourceID() const override { return ResourceID::kHTMLSnippets; }
  std::set<uint32_t> GetManagedKinds() const override;
  // Starts again from the stored resource, without its cell texts.
  void CollectFromWebData(const CImageDocData& webData) override;
  void ApplyToWebData(CImageDocData& webData) const override;

 private:
  const char* GetResourceName() const override { return "HTML Snippets"; }
};

// The two pools of the web data as resources 1054 and 1056. A pool that cannot be read is
// dropped, and its resource removed; the other pool and the rest of the web data stay.
void WriteWebTextPools(const CImageDocData& webData, ImageResourceSet& resources);
void ReadWebTextPools(ImageResourceSet& resources, CImageDocData& webData);

}  // namespace gvf
