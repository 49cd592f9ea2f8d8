// Stored effects only name their patterns; the pixels are looked up in the document afterwards.

#pragma once

#include <map>

#include "foundation/identity/guid.h"
#include "style/patterns/pattern.h"

namespace gvf {

// From an identifier as a file has it to the one to use.
using PatternIDMap = std::map<SGuid, SGuid>;

// The identifier itself when the map lacks it.
SGuid TranslatePatternID(const PatternIDMap& idMap, const SGuid& id);

// A null handle when the list has no such pattern. The map may be null.
Teluvar::GVPatternRef FindPattern(const SGuid& id, const Teluvar::GVPatternList& list,
                                  const PatternIDMap* idMap);

// Whether the pattern has an identifier but no pixels yet.
bool IsUnresolvedReference(const Teluvar::GVPattern& pattern);

}  // namespace gvf
