#include "foundation/startup/shutdown_list.h"

#include <algorithm>
#include <optional>

namespace gvf {
namespace {

struct ShutdownList {
  ~ShutdownList() { UnloadShutdownList(); }

  std::optional<std::vector<ShutdownClient*>> clients;
};

constinit ShutdownList list;

void ShutDownClients(bool unload) {
  // By index, because a client may add another.
  for (size_t i = 0; list.clients && i < list.clients->size(); ++i) {
    ShutdownClient* client = (*list.clients)[i];
    if (unload) client->Unload();
    client->Shutdown();
  }
  list.clients.reset();
}

}  // namespace

std::vector<ShutdownClient*>* GetShutdownList(bool create, bool destroy) {
  if (create && !list.clients) list.clients.emplace();
  if (destroy) list.clients.reset();
  return list.clients ? &*list.clients : nullptr;
}

void AddToShutdownList(ShutdownClient* client) { GetShutdownList(true, false)->push_back(client); }

bool IsInShutdownList(const ShutdownClient* client) {
  return list.clients && std::count(list.clients->begin(), list.clients->end(), client) > 0;
}

void RunShutdownList() { ShutDownClients(false); }

void UnloadShutdownList() { ShutDownClients(true); }

}  // namespace gvf
