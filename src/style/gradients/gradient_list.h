#pragma once

#include <string>
#include <vector>

#include "style/gradients/gradient.h"

namespace gvf::Teluvar {

// A gradient of a list file. The name is in the file's bytes; the gradient's own is empty.
struct GradientListEntry {
  std::string name;
  Gradient gradient;
};

using GradientList = std::vector<GradientListEntry>;

// Appends the gradients of an "8BGR" file.
void ReadGradientList(SReadStream& stream, GradientList& list);

}  // namespace gvf::Teluvar
