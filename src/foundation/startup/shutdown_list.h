// For embedding code that must hear of the core's last stop.

#pragma once

#include <vector>

namespace gvf {

class ShutdownClient {
 public:
  virtual void Shutdown() = 0;
  virtual void Unload() = 0;

 protected:
  ~ShutdownClient() = default;
};

// Null when there is no list: none was created, or this call has destroyed it.
std::vector<ShutdownClient*>* GetShutdownList(bool create, bool destroy);

// The client must live until the list has run.
void AddToShutdownList(ShutdownClient* client);
bool IsInShutdownList(const ShutdownClient* client);

// Shuts each client down, in the order of their adding, and forgets them.
void RunShutdownList();

// The same, unloading each first. Runs by itself when the library is unloaded.
void UnloadShutdownList();

}  // namespace gvf
