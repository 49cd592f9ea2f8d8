#pragma once

#include "host/sdk/image_read_format.h"
#include "host/sdk/services.h"

namespace gvf {

// Lets the host find the read format among its image-import services.
class GVImageReadFormatService final : public CServiceProvider {
 public:
  using CServiceProvider::CServiceProvider;

  void GetName(QVString& name) const override { name = QVString("GVImageReadFormatService"); }
  void GetServiceID(int32_t& id) const override { id = kImageReadFormatService; }
  QVBool IsDefaultProvider() const override { return false; }
  QVBool IsInstantiatedPerUse() const override { return true; }
};

}  // namespace gvf
