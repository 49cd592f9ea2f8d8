// The stand-in for the host's interface binder: a directory of procedures, found by interface name,
// selector and procedure name. It always offers its own base procedures and suites; other
// components, such as the colour engine, register theirs.

#pragma once

#include <cstddef>
#include <string_view>

namespace gvf::host {

// A procedure of any signature; whoever looks it up knows the real one.
using Procedure = void (*)();

// The procedure-lookup entry that the host hands to plug-ins. Null when nothing matches all three.
Procedure LookUpProcedure(const char* interface, const char* selector, const char* name);

// Adds a procedure, or replaces the one registered under the same three names.
void RegisterProcedure(std::string_view interface, std::string_view selector, std::string_view name,
                       Procedure procedure);

template <class Result, class... Arguments>
Procedure AsProcedure(Result (*function)(Arguments...)) {
  return reinterpret_cast<Procedure>(function);
}

// Withdraws every procedure of an interface and raises the unregister counter, which tells clients
// to look their tables up again.
void UnregisterInterface(std::string_view interface);

// Error objects, string atoms and memory blocks that clients have not released yet.
size_t CountLiveBinderObjects();

}  // namespace gvf::host
