#pragma once

#include "host/sdk/image_read_format.h"

namespace gvf {

// Tells the host which files the plug-in reads, and carries the user's choice of layers to and from
// the host's document.
class GVImageReadFormatInfo final : public CQVUnknown<IImageReadFormatInfo> {
 public:
  using CQVUnknown::CQVUnknown;

  void GetFileTypes(std::vector<uint32_t>& types) const override;
  void GetExtensions(std::vector<QVString>& extensions) const override;
  void GetFormatName(QVString& name) const override;
  void GetMIMETypes(std::vector<QVString>&) const override {}
  QVBool IsFileType(uint32_t type) const override;
  QVBool IsExtension(const QVString& extension) const override;
  QVBool IsMIMEType(const QVString&) const override { return false; }
  void StoreLayerList(IObjectStore* target, IObjectStore::Key key) override;
  void GetClassID(HostClassID& id) const override;
  void LoadLayerList(IObjectStore* source, IObjectStore::Key key) override;
  void ResetPreferences(IObjectStore*, IObjectStore::Key) override {}
};

}  // namespace gvf
