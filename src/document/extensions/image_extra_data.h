#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "document/extensions/image_extension.h"
#include "streams/memory/vm_buffer.h"

namespace gvf {
namespace Teluvar {

// Keeps the annotations of a document, unread, so that they are written back as they came. An index
// out of range throws AssertionFailedException.
class ImageExtraData final : public ImageExtension {
 public:
  // Stored as a length that counts all three, the key and the data.
  struct Entry {
    uint32_t key = 0;
    VMBuffer data;

    void Write(SWriteStream& stream) const;
    // Throws ReadOffEndException unless the entry ends by the stream position `end`.
    void Read(SReadStream& stream, int64_t end);
  };

  using ImageExtension::ImageExtension;

  std::unique_ptr<ImageExtension> Clone(CImage& image) const override;
  void CopyFrom(const ImageExtension& other) override;

  const std::vector<Entry>& GetEntries() const { return entries_; }
  void SetEntries(std::vector<Entry> entries) { entries_ = std::move(entries); }
  int32_t GetEntryCount() const { return static_cast<int32_t>(entries_.size()); }
  const Entry& GetEntry(int32_t index) const { return entries_[Checked(index)]; }
  void SetEntry(int32_t index, const Entry& entry) { entries_[Checked(index)] = entry; }
  void EraseEntry(int32_t index) { entries_.erase(entries_.begin() + Checked(index)); }

  // The data of the global block 'Anno'. A failure to read `length` bytes of it changes nothing.
  int64_t GetStreamSize() const;
  void Write(SWriteStream& stream) const;
  void Read(SReadStream& stream, int64_t length);

 private:
  int32_t Checked(int32_t index) const;

  std::vector<Entry> entries_;
};

}  // namespace Teluvar

using ImageExtraDataAdder =
    TExtensionAdder<CImage, Teluvar::ImageExtension, Teluvar::ImageExtraData>;

// Throws AssertionFailedException for a document that has none.
Teluvar::ImageExtraData& GetImageExtraData(const CImage& image);

}  // namespace gvf
