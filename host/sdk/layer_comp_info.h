#pragma once

#include <vector>

#include "host/sdk/qv_string.h"
#include "host/sdk/unknown.h"

namespace gvf {

struct CompLayerVisibility {
  int32_t layerIndex = 0;
  QVBool visible = false;

  bool operator==(const CompLayerVisibility&) const = default;
};
using CompVisibility = std::vector<CompLayerVisibility>;

// The layer comps of a placed document and the user's choice among them. The plug-in implements it,
// and adds it to every object that has a layer list. Each change marks the object for saving.
class IGVFLayerCompInfo : public IQVUnknown {
 public:
  static constexpr InterfaceID kID = 0x9201;
  static constexpr int32_t kNoComp = -1;

  virtual void ClearComps() = 0;
  // Does nothing for null or for this object.
  virtual void CopyFrom(const IGVFLayerCompInfo* other) = 0;
  virtual void ReserveComps(int32_t count) = 0;
  // Appends the comp, in place of any with that id. The flag has no effect.
  virtual void SetComp(const QVString& name, const QVString& comment, int32_t id,
                       const CompVisibility& visibility) = 0;
  virtual void SetComp(const QVString& name, const QVString& comment, int32_t id,
                       const CompVisibility& visibility, QVBool flag) = 0;
  virtual void RemoveComp(int32_t id) = 0;

  virtual QVBool ContainsChosenCompOf(const IGVFLayerCompInfo* other) const = 0;
  // Whether the chosen id is above 0 and not the last-applied one.
  virtual QVBool IsOtherCompChosen() const = 0;
  virtual void SetLastAppliedComp(int32_t id) = 0;
  // Choosing the last-applied comp is recorded as kNoComp.
  virtual void SetChosenComp(int32_t id) = 0;

  // An unknown id or index gives an empty answer.
  virtual int32_t GetCompCount() const = 0;
  virtual QVString GetCompNameByID(int32_t id) const = 0;
  virtual QVString GetCompName(int32_t index) const = 0;
  virtual QVString GetCompCommentByID(int32_t id) const = 0;
  virtual QVString GetCompComment(int32_t index) const = 0;
  virtual CompVisibility GetCompVisibilityByID(int32_t id) const = 0;
  virtual CompVisibility GetCompVisibility(int32_t index) const = 0;
  // The index, or -1.
  virtual int32_t FindComp(int32_t id) const = 0;
  // 0 for an unknown index.
  virtual int32_t GetCompID(int32_t index) const = 0;

  virtual int32_t GetLastAppliedComp() const = 0;
  virtual int32_t GetChosenComp() const = 0;
};

}  // namespace gvf
