#pragma once

#include <cstdint>

#include "format/library/plane_read_request.h"

namespace gvf {

// What a band read does about colours that have been flattened against white.
enum class AlphaHandling : int32_t {
  // Convert them to the form that is asked for.
  kConvert = 0,
  // A stored composite stays matted, and a computed one straight.
  kAsSource = 1,
};

// An image file that is read or written band by band.
class CWImageFormat {
 public:
  virtual ~CWImageFormat() = default;

  // `matted` asks for colours flattened against white, rather than straight ones.
  virtual void ReadPlanes(const PlaneReadRequest& request, bool matted,
                          AlphaHandling alphaHandling) = 0;
  // Takes the next band of whatever is being written.
  virtual void ReadNextPlanes(const PlaneReadRequest& request) = 0;

  // False when there is no profile.
  virtual bool ReadICCProfile(void* /*buffer*/, uint32_t /*count*/) { return false; }
  virtual uint32_t GetICCProfileSize() { return 0; }
};

}  // namespace gvf
