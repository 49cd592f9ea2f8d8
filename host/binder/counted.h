#pragma once

#include <cstddef>

namespace gvf::host {

// Base of the objects that the host lends to plug-ins as opaque handles. A new object has one
// reference. The objects alive are counted per `Family`, so that a leak can be seen.
template <class Family>
class Counted {
 public:
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;

  void AddReference() { ++references_; }
  void Release() {
    if (--references_ == 0) delete this;
  }

  static size_t CountLive() { return live_; }

 protected:
  Counted() { ++live_; }
  virtual ~Counted() { --live_; }

 private:
  static inline size_t live_ = 0;
  size_t references_ = 1;
};

}  // namespace gvf::host
