/*
 * Keeps a pattern's identifier and mode in step with its tiles and name, and lists patterns both
 * in order and by identifier, with a duplicate or empty one turned away.
 */
#include "style/patterns/pattern.h"

namespace gvf::Teluvar {

// The mode is read from tiles_, which must therefore stay declared before mode_.
GVPattern::GVPattern(const ColorSpace* space)
    : tiles_(space), mode_(tiles_.GetColorSpace()->GetImageMode()) {}

void GVPattern::SetName(const UnicodeString& name) {
  name_ = name;
  EnsureID();
}

void GVPattern::SetTiles(const PatternTiles& tiles) {
  tiles_ = tiles;
  mode_ = tiles_.GetColorSpace()->GetImageMode();
  EnsureID();
}

void GVPattern::EnsureID() {
  if (id_ == kNullGuid) id_ = SGuid();
}

bool GVPattern::operator==(const GVPattern& other) const {
  return id_ == other.id_ && name_ == other.name_ && mode_ == other.mode_ &&
         IsEmpty() == other.IsEmpty();
}

bool GVPattern::SamePixels(const GVPattern& other) const {
  // The shortcut avoids comparing pixels. Emptiness is checked too, since an empty pattern may
  // carry the identifier of a full one it stands for.
  if (id_ == other.id_ && IsEmpty() == other.IsEmpty()) return true;
  return mode_ == other.mode_ && tiles_.GetPixels().Equals(other.tiles_.GetPixels());
}

GVPatternRef GVPatternList::FindByID(const SGuid& id) const {
  const auto entry = index_.find(id);
  return entry != index_.end() ? entry->second : nullptr;
}

bool GVPatternList::AddIfAbsent(const GVPatternRef& pattern) {
  if (!pattern || pattern->IsEmpty() || FindByID(pattern->GetID())) return false;
  // Merging allocates nothing, so a lack of memory cannot leave the two out of step.
  Index entry{{pattern->GetID(), pattern}};
  patterns_.push_back(pattern);
  index_.merge(entry);
  return true;
}

}  // namespace gvf::Teluvar
