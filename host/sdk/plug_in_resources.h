// The tables through which a plug-in describes itself. Only the host reads them.

#pragma once

#include <span>
#include <string>
#include <string_view>

#include "host/sdk/basics.h"

namespace gvf {

struct InterfaceBinding {
  InterfaceID interface;
  ImplementationID implementation;
};

struct ClassTableEntry {
  enum class Kind : int16_t { kOwnClass = 1, kAddedToHostClass = 2 };

  Kind kind;
  HostClassID id;
  std::span<const InterfaceBinding> bindings;
};

struct ErrorTableRow {
  int32_t row;
  std::string_view key;
};

struct Translation {
  std::string_view key;
  std::string_view text;
};

struct StringTable {
  int32_t id;
  std::span<const Translation> translations;
};

struct HostLocale {
  uint16_t group;
  uint16_t code;

  bool operator==(const HostLocale&) const = default;
};

// Its table is consulted for whatever another locale's table lacks.
inline constexpr HostLocale kDefaultHostLocale = {0xff00, 1};

struct StringTableChoice {
  HostLocale locale;
  int32_t tableID;
};

struct PlugInResources {
  PlugInID id;
  std::string_view version;
  std::span<const ImplementationID> implementations;
  std::span<const ClassTableEntry> classes;
  int32_t errorTableID;
  std::span<const ErrorTableRow> errorTable;
  std::span<const StringTableChoice> stringTableIndex;
  std::span<const StringTable> stringTables;
};

struct FLFile {
  std::string path;
};

class IResourceAccess {
 public:
  virtual ~IResourceAccess() = default;
  virtual const FLFile& GetResourceFile() const = 0;
};

// Reaches the library file that a plug-in's resources are in.
class WBaseResourceAccess : public IResourceAccess {
 public:
  struct ResourceFileInfo {
    FLFile file;
  };

  explicit WBaseResourceAccess(const ResourceFileInfo& info) : info_(info) {}
  const FLFile& GetResourceFile() const override { return info_.file; }

 private:
  const ResourceFileInfo& info_;
};

}  // namespace gvf
