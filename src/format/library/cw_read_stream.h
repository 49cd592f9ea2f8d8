#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "format/file/file_header.h"
#include "format/resources/alt_colors.h"
#include "format/resources/resolution_info.h"
#include "format/resources/resource_id.h"
#include "streams/read_stream.h"

namespace gvf {

class CWReadStream;

inline constexpr uint32_t kCWStreamBufferSize = 32768;

// What is called for each block when a file's image resources are enumerated.
class CWResourceFunc {
 public:
  virtual ~CWResourceFunc() = default;

  // The stream stands at the block's data, all `size` bytes of which are in the file, and may be
  // left anywhere. False stops the enumeration.
  virtual bool Visit(CWReadStream& stream, uint32_t signature, ResourceID id, std::string_view name,
                     uint32_t size) = 0;
};

// Stops at the first block with an id, whatever its signature. Both outputs are optional.
class CFindResource final : public CWResourceFunc {
 public:
  CFindResource(ResourceID wantedID, uint32_t* sizeOut, std::string* nameOut)
      : wantedID_(wantedID), sizeOut_(sizeOut), nameOut_(nameOut) {}

  bool Found() const { return found_; }
  bool Visit(CWReadStream& stream, uint32_t signature, ResourceID id, std::string_view name,
             uint32_t size) override;

 private:
  ResourceID wantedID_;
  uint32_t* sizeOut_;
  std::string* nameOut_;
  bool found_ = false;
};

// A stream over a whole layered file that finds the header and the image resources in place,
// without loading them. A length that leaves its section or the file throws CWException; the
// failures of the stream pass as they are.
class CWReadStream : public SReadStream {
 public:
  struct Section {
    int64_t End() const { return offset + length; }

    int64_t offset = 0;
    uint32_t length = 0;
  };

  explicit CWReadStream(FilePort& port)
      : SReadStream(port, ByteOrder::kBigEndian, kCWStreamBufferSize) {}

  // From the start of the file. A depth above 8 is given as 8, which is how its pixels are served.
  FileHeader ReadHeader();
  // As the last ReadHeader found it.
  uint16_t GetStoredDepth() const { return storedDepth_; }

  // The section whose length is next in the stream, which is left at its first byte.
  Section EnterSection();
  // The blocks, without the section's length. The first call moves the stream.
  Section LocateImageResources();

  // Restores the position, unless the callback stops it.
  void EnumerateImageResources(CWResourceFunc& callback);
  // Leaves the stream at the data of the first resource with that id, if there is one.
  bool FindResource(ResourceID id, uint32_t* sizeOut = nullptr, std::string* nameOut = nullptr);

  // At the current position, of a resource of `size` bytes.
  ResolutionInfo ReadResolutionInfo(uint32_t size = ResolutionInfo::kSize) {
    return ResolutionInfo::Read(*this, size);
  }
  DuotoneAltColors ReadDuotoneAltColors(uint32_t size) {
    return DuotoneAltColors::Read(*this, size);
  }

  // These find their resource. Without one the resolution is 72 dpi.
  ResolutionInfo GetResolution();
  std::optional<DuotoneAltColors> ReadDuotoneAltColorsResource();
  SpotAltColorArray ReadSpotAltColors();

 private:
  std::optional<Section> resources_;
  uint16_t storedDepth_ = 0;
};

// A CWReadStream that takes its buffer only when it is first needed.
class LazyBufferedReader {
 public:
  explicit LazyBufferedReader(FilePort& port) : port_(port) {}

  CWReadStream& Ensure() { return stream_ ? *stream_ : stream_.emplace(port_); }
  SReadStream& GetStream() { return Ensure(); }

 private:
  FilePort& port_;
  std::optional<CWReadStream> stream_;
};

}  // namespace gvf
