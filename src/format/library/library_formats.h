// How the format library reaches a document's reader, its writer and its image resources.

#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "format/document/galvorine_format.h"

namespace gvf {

// The layered format as the library uses it: standard version, packed rows, a real composite.
class CWExportGalvorineFormat final : public Teluvar::GalvorineFormat {
 public:
  using GalvorineFormat::GalvorineFormat;
};

namespace Carrowdeane {

// A document format and its resources. This base has none: it finds nothing and stores nothing.
class LFileFormat {
 public:
  explicit LFileFormat(std::unique_ptr<CFileFormat> format,
                       ByteOrder byteOrder = ByteOrder::kBigEndian)
      : format_(std::move(format)), byteOrder_(byteOrder) {}
  virtual ~LFileFormat() = default;

  CFileFormat& GetFormat() const { return *format_; }
  ByteOrder GetByteOrder() const { return byteOrder_; }

  // --- The editor's own resources, and those of plug-ins, whose indexes count from 1
  //
  // One that is absent is empty, is not read, and has the size -1. Reading fills `buffer` with the
  // first `size` bytes or, if that is null, sets `size` to the number that there are.

  virtual void SetResource(ResourceID, std::span<const uint8_t> /*data*/) {}
  VMBuffer GetResource(ResourceID id) const;
  bool ReadResource(ResourceID id, void* buffer, uint32_t& size) const;
  int32_t GetResourceSize(ResourceID id) const;

  virtual void SetPluginResource(uint32_t /*key*/, int32_t /*index*/,
                                 std::span<const uint8_t> /*data*/) {}
  VMBuffer GetPluginResource(uint32_t key, int32_t index) const;
  bool ReadPluginResource(uint32_t key, int32_t index, void* buffer, uint32_t& size) const;

  // Dots per inch, 16.16; 72 unless one was stored.
  virtual void SetResolution(int32_t /*horizontal*/, int32_t /*vertical*/) {}
  void GetResolution(int32_t& horizontal, int32_t& vertical) const;

  void WriteDocument(CImage& image, SWriteStream& stream, LProgressScope& progress) {
    format_->Write(image, stream, progress);
  }

 private:
  // Null for one that is absent.
  virtual const ImageResourceData* Find(ResourceID) const { return nullptr; }
  virtual const ImageResourceData* Find(uint32_t /*key*/, int32_t /*index*/) const {
    return nullptr;
  }

  std::unique_ptr<CFileFormat> format_;
  ByteOrder byteOrder_;
};

class LGalvorineFormat final : public LFileFormat {
 public:
  // The reader fills the set, which must outlive this object.
  explicit LGalvorineFormat(ImageResourceSet& resources)
      : LFileFormat(std::make_unique<CWExportGalvorineFormat>(resources)), resources_(resources) {}

  CWExportGalvorineFormat& GetFormat() const {
    return static_cast<CWExportGalvorineFormat&>(LFileFormat::GetFormat());
  }

  void SetResource(ResourceID id, std::span<const uint8_t> data) override;
  void SetPluginResource(uint32_t key, int32_t index, std::span<const uint8_t> data) override;
  void SetResolution(int32_t horizontal, int32_t vertical) override;

 private:
  const ImageResourceData* Find(ResourceID id) const override;
  const ImageResourceData* Find(uint32_t key, int32_t index) const override;

  ImageResourceSet& resources_;
};

}  // namespace Carrowdeane
}  // namespace gvf
