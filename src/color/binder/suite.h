// Suites: tables of procedures that the host's binder hands out by name.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace gvf {

// A procedure of any signature; its slot knows the real one.
using QDXProcedure = void (*)();

// The host's procedure-lookup entry. Answers null for a procedure that it does not have.
using QDXLookupEntry = QDXProcedure (*)(const char* interface, const char* selector,
                                        const char* name);

struct QDXProcedureName {
  const char* selector;
  const char* name;
};

// The place and the signature of one procedure in its suite. A selector that the suite lacks does
// not compile.
template <class Signature>
struct QDXSlot {
  consteval QDXSlot(std::span<const QDXProcedureName> suite, std::string_view selector) {
    while (suite[index].selector != selector) ++index;
  }

  Signature* In(std::span<const QDXProcedure> table) const {
    return reinterpret_cast<Signature*>(table[index]);
  }

  size_t index = 0;
};

// The link to the binder, which exists from a successful start of the client to its stop.
struct QDXConnection {
  QDXLookupEntry lookup = nullptr;
  // The binder raises this counter whenever it unregisters an interface.
  const int32_t* unregisterCount = nullptr;
  // Tells one start from the next: tables of an earlier start may be another binder's.
  uint32_t serial = 0;
};

inline constinit QDXConnection qdxConnection;

// Fills `table` from the last procedure to the first. Stops and answers false at the first one that
// is missing.
bool QDXLoadSuite(std::span<const QDXProcedureName> procedures, const char* interface,
                  std::span<QDXProcedure> table);

template <size_t kCount>
class QDXSuite {
 public:
  constexpr QDXSuite(const char* interface, const QDXProcedureName (&procedures)[kCount])
      : interface_(interface), procedures_(procedures) {}

  // Answers whether the suite is usable. It is looked up on first use, and again when the binder
  // has unregistered an interface since.
  bool Ensure() {
    if (!qdxConnection.lookup) return false;
    const Version current{qdxConnection.serial, *qdxConnection.unregisterCount};
    if (loaded_ == current) return true;
    loaded_.reset();
    if (QDXLoadSuite(procedures_, interface_, table_)) loaded_ = current;
    return loaded_.has_value();
  }

  // Only to be called after Ensure() has answered true.
  template <class Signature>
  Signature* operator[](QDXSlot<Signature> slot) const {
    return slot.In(table_);
  }

 private:
  struct Version {
    uint32_t serial;
    int32_t unregisterCount;
    bool operator==(const Version&) const = default;
  };

  const char* interface_;
  std::span<const QDXProcedureName> procedures_;
  std::array<QDXProcedure, kCount> table_{};
  std::optional<Version> loaded_;
};

}  // namespace gvf
