#pragma once

#include <map>
#include <vector>

#include "host/sdk/layer_comp_info.h"
#include "host/sdk/stream.h"

namespace gvf {

class GVFLayerCompInfo final : public CQVUnknown<IGVFLayerCompInfo> {
 public:
  using CQVUnknown::CQVUnknown;

  // Saves the state with the host's document, or loads it. Loading appends to the comps and does
  // not count as a change; when the data is cut short it answers false and changes nothing.
  QVBool ReadWrite(IQVStream& stream);

  void ClearComps() override;
  void CopyFrom(const IGVFLayerCompInfo* other) override;
  void ReserveComps(int32_t count) override;
  void SetComp(const QVString& name, const QVString& comment, int32_t id,
               const CompVisibility& visibility) override;
  void SetComp(const QVString& name, const QVString& comment, int32_t id,
               const CompVisibility& visibility, QVBool) override {
    SetComp(name, comment, id, visibility);
  }
  void RemoveComp(int32_t id) override;

  QVBool ContainsChosenCompOf(const IGVFLayerCompInfo* other) const override;
  QVBool IsOtherCompChosen() const override { return chosen_ > 0 && chosen_ != lastApplied_; }
  void SetLastAppliedComp(int32_t id) override { Change(lastApplied_, id); }
  void SetChosenComp(int32_t id) override { Change(chosen_, id == lastApplied_ ? kNoComp : id); }

  int32_t GetCompCount() const override { return static_cast<int32_t>(comps_.size()); }
  QVString GetCompNameByID(int32_t id) const override { return GetCompName(FindComp(id)); }
  QVString GetCompName(int32_t index) const override { return FieldAt(index, &Comp::name); }
  QVString GetCompCommentByID(int32_t id) const override { return GetCompComment(FindComp(id)); }
  QVString GetCompComment(int32_t index) const override { return FieldAt(index, &Comp::comment); }
  CompVisibility GetCompVisibilityByID(int32_t id) const override {
    return GetCompVisibility(FindComp(id));
  }
  CompVisibility GetCompVisibility(int32_t index) const override {
    return FieldAt(index, &Comp::visibility);
  }
  int32_t FindComp(int32_t id) const override;
  int32_t GetCompID(int32_t index) const override { return FieldAt(index, &Comp::id); }

  int32_t GetLastAppliedComp() const override { return lastApplied_; }
  int32_t GetChosenComp() const override { return chosen_; }

 private:
  struct Comp {
    QVString name;
    QVString comment;
    int32_t id = 0;
    CompVisibility visibility;
  };

  template <class Field>
  Field FieldAt(int32_t index, Field Comp::*field) const {
    return index >= 0 && index < GetCompCount() ? comps_[index].*field : Field();
  }

  void Change(int32_t& field, int32_t value);
  void MarkChanged();
  // How many of the comps have each ID.
  static std::map<int32_t, int32_t> CountIDs(const std::vector<Comp>& comps);

  int32_t lastApplied_ = kNoComp;
  int32_t chosen_ = kNoComp;
  std::vector<Comp> comps_;
  // How many of the comps have each ID, so that a new ID is told without a search.
  std::map<int32_t, int32_t> idCounts_;
};

}  // namespace gvf
