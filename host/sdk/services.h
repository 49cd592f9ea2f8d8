// How a plug-in's classes tell the host what they are for.

#pragma once

#include <vector>

#include "host/sdk/qv_string.h"
#include "host/sdk/unknown.h"

namespace gvf {

class IZ9ServiceProvider : public IQVUnknown {
 public:
  static constexpr InterfaceID kID = 0x124;

  virtual void GetName(QVString& name) const = 0;
  virtual void GetServiceID(int32_t& id) const = 0;
  virtual QVBool IsDefaultProvider() const = 0;
  virtual QVBool IsInstantiatedPerUse() const = 0;
  virtual QVBool HasMultipleIDs() const = 0;
  // Appends.
  virtual void GetServiceIDs(std::vector<int32_t>& ids) const = 0;
};

// A provider of one service.
class QV_API CServiceProvider : public CQVUnknown<IZ9ServiceProvider> {
 public:
  using CQVUnknown::CQVUnknown;

  QVBool HasMultipleIDs() const override;
  void GetServiceIDs(std::vector<int32_t>& ids) const override;
};

class IErrorStringService : public IQVUnknown {
 public:
  static constexpr InterfaceID kID = 0x14b;

  // A key of the plug-in's string tables; empty for an unknown code.
  virtual QVString GetUserErrorString(HostErrorCode code, IQVUnknown* context) const = 0;
};

// Answers with the row that the code numbers in one of the plug-in's error tables.
class QV_API CErrorStringService : public CQVUnknown<IErrorStringService> {
 public:
  CErrorStringService(IQVUnknown* owner, PlugInID plugIn, int32_t tableID)
      : CQVUnknown(owner), plugIn_(plugIn), tableID_(tableID) {}

  QVString GetUserErrorString(HostErrorCode code, IQVUnknown* context) const override;

 private:
  const PlugInID plugIn_;
  const int32_t tableID_;
};

}  // namespace gvf
