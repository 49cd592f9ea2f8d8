/*
 * Finds the patterns that effects name, translating identifiers in one step: a mapped identifier
 * is not looked up in the map again.
 */
#include "style/effects/effect_patterns.h"

namespace gvf {

SGuid TranslatePatternID(const PatternIDMap& idMap, const SGuid& id) {
  const auto entry = idMap.find(id);
  return entry != idMap.end() ? entry->second : id;
}

Teluvar::GVPatternRef FindPattern(const SGuid& id, const Teluvar::GVPatternList& list,
                                  const PatternIDMap* idMap) {
  return list.FindByID(idMap ? TranslatePatternID(*idMap, id) : id);
}

// A null identifier names nothing, so there is nothing to resolve.
bool IsUnresolvedReference(const Teluvar::GVPattern& pattern) {
  return pattern.GetID() != kNullGuid && pattern.IsEmpty();
}

}  // namespace gvf
