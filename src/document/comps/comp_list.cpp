/*
 * Keeps an ordered list of comps in a record that copies share, and turns it into a descriptor and
 * back. Changes of the comps go through EditComps, which first gives the list a record of its own
 * and then drops the ID index; marks and the last applied ID leave that index alone. Positions are
 * checked by Checked, which also refuses the -1 of a failed search.
 */
#include "document/comps/comp_list.h"

#include <algorithm>
#include <utility>

#include "foundation/errors/exceptions.h"
#include "streams/descriptors/action_descriptor.h"

namespace gvf::Korr {
namespace {

TActionDescriptor CompToDescriptor(const Comp& comp) {
  TActionDescriptor descriptor(ActionKey("Comp"));
  descriptor.PutString("name", comp.name);
  if (!comp.comment.IsEmpty()) descriptor.PutString("comment", comp.comment);
  descriptor.PutInteger("compID", comp.id);
  // The cast keeps all 32 bits: a set top bit is stored as a negative number and turns back into
  // the same value when read.
  descriptor.PutInteger("capturedInfo", static_cast<int32_t>(comp.capturedInfo));
  descriptor.PutBoolean("expand", comp.expand);
  if (comp.hasWarning) descriptor.PutBoolean("hasWarning", true);
  return descriptor;
}

// The name, the ID and the captured info are read without asking for their keys; the other three
// fall back to empty or false, as CompToDescriptor may leave out two of them.
Comp CompFromDescriptor(const TActionDescriptor& descriptor) {
  const auto isSet = [&](ActionKey key) {
    return descriptor.HasKey(key) && descriptor.GetBoolean(key);
  };
  Comp comp;
  comp.name = descriptor.GetString("name");
  if (descriptor.HasKey("comment")) comp.comment = descriptor.GetString("comment");
  comp.id = descriptor.GetInteger("compID");
  comp.capturedInfo = descriptor.GetInteger("capturedInfo");
  comp.expand = isSet("expand");
  comp.hasWarning = isSet("hasWarning");
  return comp;
}

template <class Field>
int32_t FindIndex(const std::vector<Comp>& comps, Field Comp::*field, const Field& value) {
  const auto found = std::ranges::find(comps, value, field);
  return found == comps.end() ? -1 : static_cast<int32_t>(found - comps.begin());
}

}  // namespace

CompList::CompList() : rep_(Quellmark::MakeRef<Rep>()) {}

// Delegates to the default constructor first, because ReadDescriptor needs a record to edit.
CompList::CompList(const TActionDescriptor& descriptor) : CompList() { ReadDescriptor(descriptor); }

CompList::CompList(SReadStream& stream) : CompList(TActionDescriptor(stream)) {}

std::unique_ptr<Dellmot::DocDataItem> CompList::Clone() const {
  return std::make_unique<CompList>(*this);
}

int32_t CompList::Checked(int32_t index) const {
  Require(index >= 0 && index < GetCount());
  return index;
}

int32_t CompList::FindIndexByID(int32_t id) const {
  // The index sits in the shared record, so a search through one copy serves all that share it.
  std::optional<KeyedIndex<int32_t, int32_t>>& index = rep_->indexByID;
  if (!index) {
    // Made aside, so that a failure leaves no index that lacks comps.
    index = IndexPositions(rep_->comps, &Comp::id);
  }
  const auto found = index->find(id);
  return found == index->end() ? -1 : found->second;
}

int32_t CompList::FindIndexByName(const UnicodeString& name) const {
  return FindIndex(rep_->comps, &Comp::name, name);
}

void CompList::SetLastAppliedID(int32_t id) {
  // Setting the same ID again must not part the list from its copies. The index stays, since the
  // comps don't change.
  if (id != GetLastAppliedID()) rep_.MakeUnique().lastAppliedID = id;
}

bool CompList::HasLastApplied() const {
  // kNoCompID is ruled out first, because a comp that was never given an ID carries that same
  // value and would be found.
  return GetLastAppliedID() != kNoCompID && ContainsID(GetLastAppliedID());
}

// --- Editing

CompList::Rep& CompList::EditComps() {
  Rep& rep = rep_.MakeUnique();
  // Only after MakeUnique, or the copies would lose an index that still fits their comps.
  rep.indexByID.reset();
  return rep;
}

// The comp comes by value, so one taken from this very list survives the shifting of the vector.
void CompList::InsertComp(Comp comp, int32_t index) {
  Require(index >= -1);
  if (index == -1 || index > GetCount()) index = GetCount();
  std::vector<Comp>& comps = EditComps().comps;
  comps.insert(comps.begin() + index, std::move(comp));
}

void CompList::ReplaceComp(int32_t index, Comp comp) {
  EditComps().comps[Checked(index)] = std::move(comp);
}

void CompList::RemoveComp(int32_t index) {
  std::vector<Comp>& comps = EditComps().comps;
  comps.erase(comps.begin() + Checked(index));
}

void CompList::MoveComp(int32_t from, int32_t to) {
  if (from == to) return;
  // Checked before anything is removed; if InsertComp were the first to refuse, the comp would
  // already be gone.
  Require(to >= -1);
  // A copy, since RemoveComp ends the life of what GetComp refers to. A bad `from` throws here.
  Comp comp = GetComp(from);
  RemoveComp(from);
  // Removal shifts later comps down by one. With IDs 1, 2, 3, moving 0 to 2 leaves 2, 3 and
  // inserts at 1, which gives 2, 1, 3. A `to` of -1 passes unchanged and appends.
  InsertComp(std::move(comp), to > from ? to - 1 : to);
}

// --- Marks

void CompList::MarkComp(int32_t id, bool marked) {
  // Keeps each ID in the marks at most once, which GetMarkedCount relies on. The ID need not
  // belong to a comp, and removing a comp leaves its mark.
  if (marked == IsMarked(id)) return;
  std::vector<int32_t>& ids = rep_.MakeUnique().markedIDs;
  if (marked) {
    ids.push_back(id);
  } else {
    std::erase(ids, id);
  }
}

bool CompList::IsMarked(int32_t id) const {
  return std::ranges::find(rep_->markedIDs, id) != rep_->markedIDs.end();
}

int32_t CompList::GetMarkedID(int32_t index) const {
  Require(index >= 0 && index < GetMarkedCount());
  return rep_->markedIDs[index];
}

// --- The stored form

TActionDescriptor CompList::ToDescriptor() const {
  TActionList list;
  for (const Comp& comp : rep_->comps) list.AppendDescriptor(CompToDescriptor(comp));

  TActionDescriptor descriptor(ActionKey("CompList"));
  descriptor.PutList("list", list);
  if (HasLastApplied()) descriptor.PutInteger("lastAppliedComp", GetLastAppliedID());
  return descriptor;
}

void CompList::ReadDescriptor(const TActionDescriptor& descriptor) {
  std::vector<Comp> comps;
  for (const TActionValue& item : descriptor.GetList("list")) {
    comps.push_back(CompFromDescriptor(item.GetDescriptor()));
  }
  const int32_t lastAppliedID =
      descriptor.HasKey("lastAppliedComp") ? descriptor.GetInteger("lastAppliedComp") : kNoCompID;

  // Everything has been read by now, so a descriptor that throws midway leaves the old comps in
  // place.
  Rep& rep = EditComps();
  rep.comps = std::move(comps);
  rep.lastAppliedID = lastAppliedID;
}

void CompList::Write(SWriteStream& stream) const { ToDescriptor().Write(stream); }

CompList GetCompList(const Dellmot::DocDataStore& docData) {
  const ActionKey key("CompList");
  if (!docData.HasDocDataItem(key)) return {};
  // Another class of item under this key throws std::bad_cast. The result is a copy: changes to it
  // reach the document only through SetCompList.
  return dynamic_cast<const CompList&>(docData.GetDocDataItem(key));
}

void SetCompList(Dellmot::DocDataStore& docData, const CompList& comps) {
  docData.SetDocDataItem("CompList", comps);
}

}  // namespace gvf::Korr
