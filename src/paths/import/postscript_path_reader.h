// Reads the PostScript files in which the illustration program exchanges paths: a header of
// comments with a bounding box, then operators of one or two letters. This is no interpreter: it
// understands the operators that draw, and passes over everything else.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/geometry/double_rect.h"

namespace gvf::VLPaths {

class DataSource {
 public:
  virtual ~DataSource() = default;
  virtual int64_t Size() const = 0;
  virtual void Read(char* buffer, int64_t offset, int64_t count) = 0;
};

// Receives a file's geometry in the file's own units, where y grows upward.
class Accumulator {
 public:
  virtual ~Accumulator() = default;

  virtual void EndComponent(bool evenOdd) = 0;
  virtual void MoveTo(double x, double y) = 0;
  virtual void LineTo(double x, double y) = 0;
  virtual void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3,
                       bool linked) = 0;
  // The first control point is the current point.
  virtual void CurveToFromCurrent(double x2, double y2, double x3, double y3, bool linked) = 0;
  // The second control point is the end point.
  virtual void CurveToEnd(double x1, double y1, double x3, double y3) = 0;
  virtual void ClosePath() = 0;

  // The text of a note comment, which lasts for the call.
  virtual void Note(std::string_view text) = 0;

  // Asked before every line.
  virtual bool ShouldStop() const = 0;
};

// Told what is wrong with a file. It must throw.
using ErrorRoutine = void (*)(const char* message);

struct FileBox {
  // Upper y, left, lower y and right, so normally upside down. Crop marks win over a
  // high-resolution box, and that over a plain one.
  DoubleRect bounds;
  bool hasCropMarks = false;
};

FileBox ReadPostScriptPath(DataSource& source, Accumulator& accumulator, ErrorRoutine error);

// Whether a line of the header, or the first line after it, begins with `marker`.
bool FindHeaderMarker(DataSource& source, std::string_view marker, ErrorRoutine error);

}  // namespace gvf::VLPaths
