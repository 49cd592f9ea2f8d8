/*
 * Answers for providers of one service through their own GetServiceID, and fetches error strings
 * from the host.
 */
#include "host/sdk/services.h"

#include "host/sdk/host_application.h"

namespace gvf {

QVBool CServiceProvider::HasMultipleIDs() const { return false; }

void CServiceProvider::GetServiceIDs(std::vector<int32_t>& ids) const {
  // The derived class fills in the element just appended.
  GetServiceID(ids.emplace_back());
}

QVString CErrorStringService::GetUserErrorString(HostErrorCode code, IQVUnknown*) const {
  return IHostApplication::Current().GetErrorRow(plugIn_, tableID_, code);
}

}  // namespace gvf
