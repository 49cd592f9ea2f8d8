/*
 * Edits an ordered list of image maps that share their storage with other lists. A typical edit
 * finds a position by ID, returns early if nothing would change, calls MakeUnique, changes the
 * vector and ends with Renumber. Edits that replace or remove maps also call ForgetIDs, while
 * insertion keeps the ID index current through NoteInsertedID. New IDs come from one seed common
 * to all lists and are checked against that index.
 */
#include "web/imagemaps/image_map_list.h"

#include <algorithm>
#include <map>

#include "foundation/errors/exceptions.h"
#include "foundation/math/park_miller.h"
#include "foundation/progress/progress_scope.h"

namespace gvf {
namespace {

// Shared by every list, so that maps copied between documents keep apart.
int32_t idSeed = 0;

}  // namespace

// --- The record

int32_t CImageMapList::Rep::IndexOf(int32_t id) const {
  for (size_t i = 0; i < maps.size(); ++i) {
    if (maps[i]->GetID() == id) return static_cast<int32_t>(i);
  }
  return -1;
}

bool CImageMapList::Rep::HoldsID(int32_t id) const {
  // Three things make the index stale: it was forgotten, an ID was changed somewhere, or the
  // number of maps differs. The change count belongs to the class, not to a list, so a change to a
  // map elsewhere also costs a rebuild.
  if (!idsKnown_ || idsChangeCount_ != CImageMap::CountIDChanges() || idsMapCount_ != maps.size()) {
    ids_.clear();
    for (const ImageMapRef& map : maps) ids_.insert(map->GetID());
    idsKnown_ = true;
    idsChangeCount_ = CImageMap::CountIDChanges();
    // The vector's size is kept, not the set's, because maps with equal IDs make the set smaller.
    idsMapCount_ = maps.size();
  }
  return ids_.contains(id);
}

void CImageMapList::Rep::NoteInsertedID(int32_t id, int32_t formerID) {
  // A map that the list already held, given again, took its new ID away from the index.
  if (!idsKnown_ || ids_.contains(formerID)) {
    // Another map may merely share the former ID; forgetting the index then costs one rebuild and
    // gives no wrong answer.
    idsKnown_ = false;
    return;
  }
  ids_.insert(id);
  // The one change since the index was current is the ID given to the inserted map.
  idsChangeCount_ = CImageMap::CountIDChanges();
  // Without the new size, the next HoldsID would build the index again, once for every map added.
  idsMapCount_ = maps.size();
}

// Needs a unique record, since it may store clones in the vector. A pointer taken from GetMap
// before an edit may therefore point to a map that the list no longer holds.
void CImageMapList::Rep::Renumber(size_t from) {
  for (size_t i = from; i < maps.size(); ++i) {
    const auto order = static_cast<int32_t>(i + 1);
    if (maps[i]->GetOrder() == order) continue;
    // Other holders keep the map as they knew it.
    if (!maps[i].IsUnique()) maps[i] = ImageMapRef(maps[i]->Clone());
    maps[i]->SetOrder(order);
  }
}

void CImageMapList::Rep::Arrange(const std::vector<int32_t>& ids, int32_t code) {
  if (maps.empty()) return;
  // Each position is looked up afresh, since the move before may have shifted it. With A B C D and
  // the IDs of B and C sent to the front, C goes first, giving C A B D, then B, giving B C A D.
  for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
    const int32_t index = IndexOf(*id);
    if (index < 0) continue;
    const auto at = maps.begin() + index;
    const bool last = index + 1 == static_cast<int32_t>(maps.size());
    switch (static_cast<EImageMapArrangement>(code)) {
      case EImageMapArrangement::kToBack:
        // The back is the end of the vector: moving B in A B C D gives A C D B.
        if (!last) std::rotate(at, at + 1, maps.end());
        break;
      case EImageMapArrangement::kForward:
        if (!last) std::iter_swap(at, at + 1);
        break;
      case EImageMapArrangement::kBackward:
        if (index > 0) std::iter_swap(at, at - 1);
        break;
      case EImageMapArrangement::kToFront:
        if (index > 0) std::rotate(maps.begin(), at, at + 1);
        break;
      default:
        break;
    }
  }
  Renumber();
}

// --- The handle

CImageMapList::CImageMapList() : rep_(Quellmark::MakeRef<Rep>()) {}

// Positions found before this call still hold after it, as a copied record has the same order.
// Iterators and references into the maps must be taken after it.
void CImageMapList::MakeUnique() { rep_.MakeUnique(); }

// The map may be shared with other lists, so a change made through this pointer shows in them too.
CImageMap* CImageMapList::GetMap(int32_t id) const {
  const int32_t index = rep_->IndexOf(id);
  return index < 0 ? nullptr : rep_->maps[index].get();
}

// Null for an unknown ID as well as for a map of another class.
CLayerBasedImageMap* CImageMapList::GetLayerBasedMap(int32_t id) const {
  return dynamic_cast<CLayerBasedImageMap*>(GetMap(id));
}

bool CImageMapList::operator==(const CImageMapList& other) const {
  return rep_ == other.rep_ || rep_->maps == other.rep_->maps;
}

int32_t CImageMapList::DrawID(const std::function<bool(int32_t)>& taken) {
  // The seed never falls back to the clock: at 5000 with the ticks at 4200, drawing goes on from
  // 5000.
  idSeed = std::max(idSeed, static_cast<int32_t>(GetTicks()));
  for (;;) {
    const int32_t value = idSeed;
    // Added as unsigned, so that the step past the largest int32_t wraps instead of being signed
    // overflow. The seed moves on before the test, so a refused ID is not drawn again from the
    // same value.
    idSeed = static_cast<int32_t>(static_cast<uint32_t>(idSeed) + 1);
    const int32_t id = ParkMillerStep(value);
    if (id != kNoImageMapID && id != 0 && !taken(id)) return id;
  }
}

int32_t CImageMapList::NewID() const {
  return DrawID([this](int32_t id) { return rep_->HoldsID(id); });
}

void CImageMapList::Insert(size_t position, const ImageMapRef& map, int32_t formerID) {
  // Read before the insertion: `map` may be a handle of this list, which growing it moves.
  const int32_t id = map->GetID();
  MakeUnique();
  // Inserting a single element by reference is valid even if it lies in this same vector.
  rep_->maps.insert(rep_->maps.begin() + static_cast<ptrdiff_t>(position), map);
  rep_->NoteInsertedID(id, formerID);
  // Every edit leaves the list numbered, so only the maps from the new one on can move.
  rep_->Renumber(position);
}

// The caller's map receives the ID, but the list keeps a clone, so later changes to the caller's
// object stay out of the list.
int32_t CImageMapList::Add(CImageMap& map) {
  const int32_t id = NewID();
  map.SetID(id);
  Insert(rep_->maps.size(), ImageMapRef(map.Clone()), kNoImageMapID);
  return id;
}

int32_t CImageMapList::AddShared(const ImageMapRef& map) {
  if (!map) ThrowNullPointer();
  // Must be read before SetID overwrites it; NoteInsertedID uses it to see whether the index has
  // lost an entry.
  const int32_t formerID = map->GetID();
  const int32_t id = NewID();
  map->SetID(id);
  // If the caller still holds the map and its order number has to change, Renumber stores a clone,
  // so the ID is the sure way to reach the stored map.
  Insert(rep_->maps.size(), map, formerID);
  return id;
}

int32_t CImageMapList::AddRectangle(const GRect& rect) {
  return AddShared(Quellmark::MakeRef<CImageMap>(rect));
}
int32_t CImageMapList::AddCircle(const GEllipse& ellipse) {
  return AddShared(Quellmark::MakeRef<CImageMap>(ellipse));
}
int32_t CImageMapList::AddPolygon(const GPolygon& polygon) {
  return AddShared(Quellmark::MakeRef<CImageMap>(polygon));
}

int32_t CImageMapList::InsertBefore(const ImageMapRef& map, int32_t beforeID) {
  // Both checks come before the ID is drawn, so a failure leaves the given map unchanged. The new
  // map takes the target's position: before a map at index 2, it lands there with order 3 and the
  // target gets order 4.
  const int32_t index = rep_->IndexOf(beforeID);
  if (index < 0) ThrowAssertionFailed("image map to insert before");
  if (!map) ThrowNullPointer();
  const int32_t formerID = map->GetID();
  const int32_t id = NewID();
  map->SetID(id);
  Insert(static_cast<size_t>(index), map, formerID);
  return id;
}

void CImageMapList::Replace(const CImageMap& map) {
  const int32_t index = rep_->IndexOf(map.GetID());
  if (index < 0) ThrowAssertionFailed("image map to replace");
  // Returning before MakeUnique keeps the record shared when nothing changes.
  if (*rep_->maps[index] == map) return;
  ImageMapRef copy(map.Clone());
  MakeUnique();
  rep_->maps[index] = copy;
  rep_->ForgetIDs();
  rep_->Renumber();
}

void CImageMapList::ReplaceEach(std::span<const CImageMap* const> maps) {
  if (maps.empty()) return;
  // All IDs are resolved before any map is replaced, so a missing one throws with the list
  // untouched.
  const KeyedIndex<int32_t, int32_t> positions = IndexByID();
  std::vector<int32_t> at;
  at.reserve(maps.size());
  for (const CImageMap* map : maps) {
    const auto found = positions.find(map->GetID());
    if (found == positions.end()) ThrowAssertionFailed("image map to replace");
    at.push_back(found->second);
  }
  // Each map as the replacements before it leave it, so that a map given twice is compared with
  // the first one's copy, as Replace in turn would.
  std::vector<ImageMapRef> replaced = rep_->maps;
  bool any = false;
  for (size_t k = 0; k < maps.size(); ++k) {
    ImageMapRef& current = replaced[at[k]];
    if (*current == *maps[k]) continue;
    current = ImageMapRef(maps[k]->Clone());
    any = true;
  }
  if (!any) return;
  MakeUnique();
  rep_->maps = std::move(replaced);
  rep_->ForgetIDs();
  rep_->Renumber();
}

KeyedIndex<int32_t, int32_t> CImageMapList::IndexByID() const {
  return IndexPositions(rep_->maps, [](const ImageMapRef& map) { return map->GetID(); });
}

void CImageMapList::SetURLsAt(std::span<const std::pair<int32_t, const UnicodeString*>> urls) {
  // The URL that each map changed ends with. A URL the same as the map's at that moment changes
  // nothing, as Replace with an equal map does not.
  std::vector<const UnicodeString*> changed(rep_->maps.size(), nullptr);
  bool any = false;
  for (const auto& [position, url] : urls) {
    // A position outside the list makes at() throw while the list is still unchanged.
    const UnicodeString* current = changed.at(position);
    if (current ? CImageMap::SameText(*current, *url)
                : CImageMap::SameText(rep_->maps[position]->GetURL(), *url)) {
      continue;
    }
    // Only the last change counts. For a map with URL "a", the entries "b" and then "a" are both
    // recorded, and the map gets one clone with "a".
    changed[position] = url;
    any = true;
  }
  if (!any) return;
  MakeUnique();
  for (size_t position = 0; position < changed.size(); ++position) {
    if (!changed[position]) continue;
    std::unique_ptr<CImageMap> copy = rep_->maps[position]->Clone();
    copy->SetURL(*changed[position]);
    rep_->maps[position] = ImageMapRef(std::move(copy));
  }
  rep_->ForgetIDs();
  rep_->Renumber();
}

int32_t CImageMapList::ReplaceWith(const CImageMap& oldMap, const CImageMap& newMap) {
  const int32_t index = rep_->IndexOf(oldMap.GetID());
  if (index < 0) ThrowAssertionFailed("image map to replace");
  if (*rep_->maps[index] == newMap) return kNoImageMapID;
  ImageMapRef copy(newMap.Clone());
  MakeUnique();
  rep_->maps[index] = copy;
  // The new map may bring another ID while the list keeps its size, which the size test in HoldsID
  // cannot notice.
  rep_->ForgetIDs();
  rep_->Renumber();
  return newMap.GetID();
}

void CImageMapList::Remove(int32_t id) {
  const int32_t index = rep_->IndexOf(id);
  if (index < 0) return;
  MakeUnique();
  rep_->maps.erase(rep_->maps.begin() + index);
  rep_->ForgetIDs();
  rep_->Renumber();
}

void CImageMapList::RemoveEach(std::span<const int32_t> ids) {
  // How many maps of each ID are still to go; the first ones of the ID go.
  std::map<int32_t, size_t> toGo;
  for (const int32_t id : ids) ++toGo[id];
  const auto first = std::ranges::find_if(
      rep_->maps, [&](const ImageMapRef& map) { return toGo.contains(map->GetID()); });
  if (first == rep_->maps.end()) return;
  // Kept as a number because MakeUnique may replace the record that the iterator points into.
  const auto from = static_cast<size_t>(first - rep_->maps.begin());
  MakeUnique();
  std::vector<ImageMapRef>& maps = rep_->maps;
  size_t kept = from;
  for (size_t index = from; index < maps.size(); ++index) {
    const auto found = toGo.find(maps[index]->GetID());
    // Removing 5 and 9 from the IDs 5 7 5 9 drops the first 5, keeps 7, keeps the second 5 because
    // its count is used up, and drops 9.
    if (found != toGo.end() && found->second > 0) {
      --found->second;
    } else {
      // The test keeps a handle from being moved onto itself.
      if (kept != index) maps[kept] = std::move(maps[index]);
      ++kept;
    }
  }
  maps.resize(kept);
  rep_->ForgetIDs();
  rep_->Renumber(from);
}

void CImageMapList::Clear() {
  if (rep_->maps.empty()) return;
  MakeUnique();
  rep_->maps.clear();
  rep_->ForgetIDs();
}

void CImageMapList::MoveNextTo(int32_t id, int32_t targetID, bool after) {
  const int32_t from = rep_->IndexOf(id);
  const int32_t target = rep_->IndexOf(targetID);
  if (from < 0 || target < 0 || from == target) return;
  MakeUnique();
  std::vector<ImageMapRef>& maps = rep_->maps;
  ImageMapRef moved = maps[from];
  maps.erase(maps.begin() + from);
  // Taking out an earlier map shifts the target down by one. Moving A after C in A B C D leaves B
  // C D with C at 1, so A goes in at 2: B C A D.
  const int32_t targetNow = target > from ? target - 1 : target;
  maps.insert(maps.begin() + targetNow + (after ? 1 : 0), moved);
  rep_->Renumber();
}

void CImageMapList::MoveAfter(int32_t id, int32_t targetID) { MoveNextTo(id, targetID, true); }
void CImageMapList::MoveBefore(int32_t id, int32_t targetID) { MoveNextTo(id, targetID, false); }

void CImageMapList::Arrange(const std::vector<int32_t>& ids, EImageMapArrangement code) {
  if (rep_->maps.empty()) return;
  MakeUnique();
  // Reordering changes neither the IDs nor their number, so the index stays good without
  // ForgetIDs, as in MoveNextTo.
  rep_->Arrange(ids, static_cast<int32_t>(code));
}

}  // namespace gvf
