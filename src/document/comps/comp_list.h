// A layer comp is a named look of a document. The list only describes the comps: the layers' states
// in them are kept by the document's animation, under the comps' IDs.

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "document/extensions/doc_data_item.h"
#include "document/extensions/doc_data_store.h"
#include "foundation/identity/keyed_index.h"
#include "foundation/memory/auto_ref.h"
#include "foundation/text/unicode_string.h"

namespace gvf {

class SReadStream;
class SWriteStream;
class TActionDescriptor;

namespace Korr {

inline constexpr int32_t kNoCompID = -1;

struct Comp {
  UnicodeString name = {};
  UnicodeString comment = {};
  // The aspects of the layers' states that the comp stands for; see layer_aspects.h.
  uint32_t capturedInfo = 0;
  int32_t id = kNoCompID;
  bool hasWarning = false;
  bool expand = false;

  bool HasCapturedInfo(uint32_t aspects) const { return (capturedInfo & aspects) != 0; }
  bool operator==(const Comp&) const = default;
};

// Copies share their comps until one of them changes; references into a list last until it next
// does. An index or an ID that names no comp throws AssertionFailedException.
class CompList final : public Dellmot::DocDataItem {
 public:
  CompList();
  explicit CompList(const TActionDescriptor& descriptor);
  explicit CompList(SReadStream& stream);

  // There are no moves, so a handle is never without a list.
  CompList(const CompList&) = default;
  CompList& operator=(const CompList&) = default;

  std::unique_ptr<DocDataItem> Clone() const override;

  // Neither the marks nor the last applied comp count.
  bool operator==(const CompList& other) const { return rep_->comps == other.rep_->comps; }

  int32_t GetCount() const { return static_cast<int32_t>(rep_->comps.size()); }
  const Comp& GetComp(int32_t index) const { return rep_->comps[Checked(index)]; }
  const Comp& GetCompByID(int32_t id) const { return GetComp(FindIndexByID(id)); }

  // The first that matches, or -1.
  int32_t FindIndexByID(int32_t id) const;
  int32_t FindIndexByName(const UnicodeString& name) const;
  bool ContainsID(int32_t id) const { return FindIndexByID(id) >= 0; }

  // The ID need not be that of a comp; HasLastApplied tells whether it is.
  int32_t GetLastAppliedID() const { return rep_->lastAppliedID; }
  void SetLastAppliedID(int32_t id);
  bool HasLastApplied() const;

  // An index of -1, or one beyond the last comp, appends.
  void InsertComp(Comp comp, int32_t index);
  void ReplaceComp(int32_t index, Comp comp);
  void ReplaceCompByID(int32_t id, const Comp& comp) { ReplaceComp(FindIndexByID(id), comp); }
  void RemoveComp(int32_t index);
  // Puts the comp in front of the one that is now at `to`, or last.
  void MoveComp(int32_t from, int32_t to);

  // Marks are for the list's user. They keep the order in which they were set, and are not stored.
  void MarkComp(int32_t id, bool marked);
  bool IsMarked(int32_t id) const;
  int32_t GetMarkedCount() const { return static_cast<int32_t>(rep_->markedIDs.size()); }
  int32_t GetMarkedID(int32_t index) const;
  void ClearMarks() { rep_.MakeUnique().markedIDs.clear(); }

  TActionDescriptor ToDescriptor() const;
  // The marks stay. A failure changes nothing.
  void ReadDescriptor(const TActionDescriptor& descriptor);
  void Write(SWriteStream& stream) const;

 private:
  struct Rep {
    std::vector<Comp> comps;
    std::vector<int32_t> markedIDs;
    int32_t lastAppliedID = kNoCompID;
    // The index of the first comp of each ID, found by a binary search whatever the IDs are. Made
    // when it is first asked for; an edit of the comps drops it.
    mutable std::optional<KeyedIndex<int32_t, int32_t>> indexByID;
  };

  int32_t Checked(int32_t index) const;
  // The list's own record, for an edit of its comps.
  Rep& EditComps();

  Quellmark::auto_ref<Rep> rep_;
};

// The comps that a document's data keeps, or an empty list when it keeps none.
CompList GetCompList(const Dellmot::DocDataStore& docData);
void SetCompList(Dellmot::DocDataStore& docData, const CompList& comps);

}  // namespace Korr
}  // namespace gvf
