// Paths from the illustration program's PostScript files.
#pragma once

#include <string_view>

#include "foundation/geometry/double_rect.h"
#include "paths/model/path_operation.h"
#include "paths/model/path_ref.h"

namespace gvf {

class SReadStream;

struct ImportedPath {
  GVPathRef path;  // Mirrored inside `bounds`, so that v grows downward as in a document.
  DoubleRect bounds;
  bool hasCropMarks = false;
};

// Reads the stream's whole port. A malformed file fails an assertion; a box without width or height
// throws the "source empty" support error.
ImportedPath ReadPathFile(SReadStream& in);

// Whether the file has the marker of the image editor's own path files. Text that is no PostScript
// at all fails an assertion.
bool IsPathFile(SReadStream& in);

// Reads a note such as "<< /operation /subtract /defaultFill true >>". What it does not name stays
// as it is. A keyword matches whatever follows it.
void ParseNoteDictionary(std::string_view note, PathOperation& operation, bool& defaultFill);

}  // namespace gvf
