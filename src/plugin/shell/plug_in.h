#pragma once

#include "host/sdk/plug_in.h"

namespace gvf {

// What any plug-in does for the host: it keeps its id and registers its implementations.
class PlugIn : public IPlugIn {
 public:
  QVBool Load(IQVUnknown* host) override;
  QVBool Unload() override;
  QVBool IsPurgeable() const override { return false; }
  QVBool CanUnload() const override { return true; }
  void SetPurgeable(QVBool) override {}
  PlugInID GetPluginID() const override { return id_; }
  void SetPluginID(PlugInID id) override { id_ = id; }
  // The library's own file.
  FLFile GetResourceFile() const override;
  // Registers nothing without a host object.
  void Register(PlugInID id, IQVUnknown* host) override;
  const PlugInResources& GetResources() const override;

 private:
  void RegisterImplementations(PlugInID id) const;
  void RegisterValues(PlugInID id, IRegistrar::ValueList list) const;

  PlugInID id_ = kInvalidPlugin;
  IQVUnknown* host_ = nullptr;  // Not counted: the host outlives its plug-ins.
};

// The import filter, which also needs the host's binder to reach the colour engine.
class GVFilterClientPlugIn final : public PlugIn {
 public:
  // False when the binder lacks something that the filter needs.
  QVBool Load(IQVUnknown* host) override;
  QVBool Unload() override;
};

}  // namespace gvf
