// How the frames' stored form hands the rollovers of slices and image maps, which it carries but
// does not know, to those who do.

#pragma once

#include <cstdint>

namespace gvf {

class SReadStream;
class SWriteStream;

class CWriteRolloversProc {
 public:
  virtual ~CWriteRolloversProc() = default;

  // At the stream's position.
  virtual void Write(SWriteStream& stream) = 0;
};

class CReadRolloversProc {
 public:
  virtual ~CReadRolloversProc() = default;

  // Reads no more than `budget` bytes; answers how many it has read.
  virtual int32_t Read(SReadStream& stream, int32_t budget) = 0;
};

}  // namespace gvf
