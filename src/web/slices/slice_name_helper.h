// What a slice asks for the names that are generated for it when the user gave none.

#pragma once

#include <cstdint>

#include "foundation/text/unicode_string.h"

namespace gvf {

class FileNameComponents;
class Slice;
class SliceFileNameComponents;

namespace Dellmot {

class SliceNameHelper {
 public:
  virtual ~SliceNameHelper() = default;

  virtual UnicodeString GetSliceName(const Slice& slice) = 0;
  // The slice file-name components that names are built from.
  virtual const FileNameComponents& GetFileNameComponents() = 0;
  virtual bool HasLayerName(int32_t /*layerID*/) { return false; }
  virtual UnicodeString GetLayerName(int32_t /*layerID*/) { return {}; }
};

// Names from the slice's base name, number and type alone, as if it had no layer. The components
// must outlive the helper.
class SimpleSliceNameHelper final : public SliceNameHelper {
 public:
  explicit SimpleSliceNameHelper(const SliceFileNameComponents& components)
      : components_(&components) {}

  UnicodeString GetSliceName(const Slice& slice) override;
  const FileNameComponents& GetFileNameComponents() override;

 private:
  const SliceFileNameComponents* components_;
};

}  // namespace Dellmot
}  // namespace gvf
