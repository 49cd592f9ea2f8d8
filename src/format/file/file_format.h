#pragma once

#include <cstdint>

#include "format/resources/image_resource_set.h"
#include "streams/memory/mem_block.h"

namespace gvf {

class CImage;

namespace Teluvar {
class ColorSpace;
class ImageTileArray;
}  // namespace Teluvar

// A kind of document file. An object serves one read or one write, and never owns its stream.
class CFileFormat {
 public:
  CFileFormat(const CFileFormat&) = delete;
  CFileFormat& operator=(const CFileFormat&) = delete;
  virtual ~CFileFormat() = default;

  // How every read starts. The stream must last until the read is done.
  void SetStreamAndReadHeader(SReadStream& stream);

  // Learns the depth, the size and the colour space.
  virtual void ReadHeader() = 0;
  // Only a format of flat images can deliver bare pixels; the others do nothing.
  virtual void ReadImageTiles(Teluvar::ImageTileArray& /*tiles*/, LProgressScope& /*progress*/) {}
  virtual void ReadImage(CImage& document, LProgressScope& progress) = 0;
  // The layers without their pixels, or everything in a format that cannot tell them apart.
  virtual void ReadLayerStructure(CImage& document, LProgressScope& progress);
  virtual void Write(CImage& document, SWriteStream& stream, LProgressScope& progress) = 0;

  // What a format may carry beside the document; the first block is its ICC profile. Getting what
  // it does not have throws AssertionFailedException, and setting it does nothing.
  virtual bool HasFirstBlock() const { return false; }
  virtual MemBlock GetFirstBlock() const;
  virtual void SetFirstBlock(const MemBlock&) {}
  virtual bool HasSecondBlock() const { return false; }
  virtual MemBlock GetSecondBlock() const;
  virtual void SetSecondBlock(const MemBlock&) {}
  virtual bool HasImageResources() const { return false; }
  virtual ImageResourceSet GetImageResources() const;
  virtual void SetImageResources(const ImageResourceSet&) {}

  uint16_t GetDepth() const { return depth_; }
  int32_t GetRows() const { return rows_; }
  int32_t GetColumns() const { return columns_; }
  // RGB until a header says otherwise.
  const Teluvar::ColorSpace* GetColorSpace() const { return colorSpace_; }
  void SetColorSpace(const Teluvar::ColorSpace* space) { colorSpace_ = space; }

 protected:
  CFileFormat();

  // Throws NullPointerException before a read has started.
  SReadStream& Stream() const;
  void SetDimensions(int32_t rows, int32_t columns, uint16_t depth);

 private:
  SReadStream* stream_ = nullptr;
  uint16_t depth_ = 0;
  int32_t rows_ = 0;
  int32_t columns_ = 0;
  const Teluvar::ColorSpace* colorSpace_;
};

// Write zeros, or skip, until the distance from `start` is a multiple of 4.
void PadToMultipleOf4(SWriteStream& stream, int64_t start);
void SkipToMultipleOf4(SReadStream& stream, int64_t start);

}  // namespace gvf
