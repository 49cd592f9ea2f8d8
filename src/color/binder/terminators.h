// Holders of binder and graphics-manager objects, which must let go of them before the binder
// client stops.

#pragma once

#include <array>
#include <list>
#include <memory>
#include <span>
#include <vector>

namespace gvf::QDX_NT_NMT {

class LazyTerminate {
 public:
  LazyTerminate() = default;
  LazyTerminate(const LazyTerminate&) = delete;
  LazyTerminate& operator=(const LazyTerminate&) = delete;
  virtual ~LazyTerminate() = default;

  // Runs while the client starts; answering false fails the start.
  virtual bool Initialize() = 0;
  // Releases what is held.
  virtual void Terminate() = 0;
  // Drops what is held without releasing it, for when the binder is already gone.
  virtual void Forget() = 0;
};

// Owns the client-side objects of one class until the client stops.
class ObjectListTerminate : public LazyTerminate {
 public:
  struct Object {
    virtual ~Object() = default;
  };

  void Add(std::unique_ptr<Object> object) { objects_.push_back(std::move(object)); }

  bool Initialize() override { return true; }
  void Terminate() override;
  void Forget() override;

 private:
  std::list<std::unique_ptr<Object>> objects_;
};

class CQXZGStatePortTerminate : public ObjectListTerminate {};
class CQXZVirtualImageProducerTerminate : public ObjectListTerminate {};
class CQXZVirtualImageIteratorTerminate : public ObjectListTerminate {};
class CQXZVirtualImageTileTerminate : public ObjectListTerminate {};
class CQXZPortTerminate : public ObjectListTerminate {};
class CQXZEPSClientTerminate : public ObjectListTerminate {};
class CQXZPrintDeviceControllerTerminate : public ObjectListTerminate {};
class CQXZPrintPSResInfoClientTerminate : public ObjectListTerminate {};
class CQDXSimpleStreamTerminate : public ObjectListTerminate {};
class CQDXRewindableStreamTerminate : public ObjectListTerminate {};
class CQDXPositionableStreamTerminate : public ObjectListTerminate {};
class CQDXObjectListTerminate : public ObjectListTerminate {};
class CQDXValidatorListTerminate : public ObjectListTerminate {};

// The string atoms of the graphics manager's colour-conversion option keys.
class QXZ_CCO_keys : public LazyTerminate {
 public:
  bool Initialize() override;
  void Terminate() override;
  void Forget() override { keys_ = {}; }

 private:
  struct Key {
    void* atom;
    const char* text;
  };

  std::array<Key, 17> keys_{};
};

// Every terminator, in the order in which they are initialised and terminated.
std::span<LazyTerminate* const> TerminateList();

// Holders that are also terminated whenever the binder's cache purges. They must be added before
// the client starts; while there are none, the cache suite is not needed.
std::vector<LazyTerminate*>& PurgeList();

}  // namespace gvf::QDX_NT_NMT
